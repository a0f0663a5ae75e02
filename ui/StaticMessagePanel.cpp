#include "ui/StaticMessagePanel.h"

#include <utility>

void StaticMessagePanel::ShowMessageBox(const std::string& str, Callback action) {
    if (hotfix_ShowMessageBox) {
        return hotfix_ShowMessageBox.Invoke<void>(this, str, action);
    }
    GetWorldObject()->SetActive(true);
    if (m_contentText) {
        m_contentText->SetText(str);
    }
    m_clickCallback = std::move(action);
}

void StaticMessagePanel::OkCallback() {
    if (hotfix_OkCallback) {
        return hotfix_OkCallback.Invoke<void>(this);
    }
    GetWorldObject()->SetActive(false);
    // Taken first: the callback may show the panel again with a callback of its own.
    const Callback callback = std::exchange(m_clickCallback, Callback());
    if (callback) {
        callback();
    }
}
