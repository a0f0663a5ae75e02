/*
 * Shows a message and holds one pending callback until OkCallback takes it. The factory entry only
 * records the path of the text object; OnAfterDeserialize turns it into m_contentText by searching
 * from the panel's own transform. A clone gets the path and not the found text, so it looks up one
 * of its own.
 */
#include "ui/StaticMessagePanel.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Log.h"

void StaticMessagePanel::ShowMessageBox(const std::string& str, Callback action) {
    if (hotfix_ShowMessageBox) {
        return hotfix_ShowMessageBox.Invoke<void>(this, str, action);
    }
    GetWorldObject()->SetActive(true);
    // Without a text the panel still opens and still takes the callback.
    if (m_contentText) {
        m_contentText->SetText(str);
    }
    m_clickCallback = std::move(action);
}

void StaticMessagePanel::OkCallback() {
    if (hotfix_OkCallback) {
        return hotfix_OkCallback.Invoke<void>(this);
    }
    // Hidden before the callback runs, so that a callback which shows the panel again is not
    // undone.
    GetWorldObject()->SetActive(false);
    // Taken first: the callback may show the panel again with a callback of its own.
    const Callback callback = std::exchange(m_clickCallback, Callback());
    if (callback) {
        callback();
    }
}

void StaticMessagePanel::Register() {
    Engine::ComponentFactory::Register(
        "StaticMessagePanel", [](const nlohmann::json& fields) -> std::shared_ptr<Engine::Component> {
            if (!fields.is_object()) {
                return nullptr;
            }
            auto panel = std::make_shared<StaticMessagePanel>();
            for (const auto& [key, value] : fields.items()) {
                if (key == "contentText" && value.is_string()) {
                    panel->m_contentTextPath = value.get<std::string>();
                } else if (key != "type") {
                    // An unknown key, or a "contentText" that is not a string, rejects the whole
                    // component.
                    return nullptr;
                }
            }
            return panel;
        });
}

std::shared_ptr<Engine::Component> StaticMessagePanel::CloneComponent() const {
    auto copy = std::make_shared<StaticMessagePanel>();
    copy->m_contentTextPath = m_contentTextPath;
    return copy;
}

void StaticMessagePanel::OnAfterDeserialize() {
    // Without a path m_contentText stays as it is.
    if (!m_contentTextPath) {
        return;
    }
    const Engine::Ptr<Engine::Transform> object =
        m_contentTextPath->empty() ? GetTransform() : GetTransform()->Find(*m_contentTextPath);
    m_contentText = object ? object->GetWorldObject()->GetComponent<Engine::Text>() : nullptr;
    // A failed search is logged and leaves the panel usable, as ShowMessageBox skips a null text.
    if (!m_contentText) {
        Engine::Debug::LogError("StaticMessagePanel: no text at \"" + *m_contentTextPath + "\"");
    }
}
