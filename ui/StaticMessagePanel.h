#pragma once

#include <string>

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/Text.h"
#include "platform/runtime/Delegate.h"

// A message box with one button: it shows a text and calls back once when the button is pressed.
class StaticMessagePanel : public Engine::Behaviour {
public:
    using Callback = Runtime::Delegate<void()>;

    // Shows the panel with `str`; `action` replaces any callback still pending.
    void ShowMessageBox(const std::string& str, Callback action);
    // The button's handler: hides the panel and runs the pending callback, if any, once.
    void OkCallback();

    Engine::Ptr<Engine::Text> m_contentText;
    Callback m_clickCallback;

private:
    TAVRIX_HOOKABLE(StaticMessagePanel, "StaticMessagePanel", Engine::Behaviour);
    TAVRIX_HOTFIX(ShowMessageBox);
    TAVRIX_HOTFIX(OkCallback);
};
