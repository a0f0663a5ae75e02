#pragma once

#include <memory>
#include <optional>
#include <string>

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ICloneableComponent.h"
#include "platform/engine/ISerializationCallbackReceiver.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/Text.h"
#include "platform/runtime/Delegate.h"

// A message box with one button: it shows a text and calls back once when the button is pressed.
class StaticMessagePanel : public Engine::Behaviour,
                           public Engine::ICloneableComponent,
                           public Engine::ISerializationCallbackReceiver {
public:
    using Callback = Runtime::Delegate<void()>;

    // The scene kind "StaticMessagePanel": "contentText" names the object below the panel's own whose
    // text shows the message ("" for the panel's own object).
    static void Register();

    // Shows the panel with `str`; `action` replaces any callback still pending.
    void ShowMessageBox(const std::string& str, Callback action);
    // The button's handler: hides the panel and runs the pending callback, if any, once.
    void OkCallback();

    Engine::Ptr<Engine::Text> m_contentText;
    Callback m_clickCallback;

    std::shared_ptr<Engine::Component> CloneComponent() const override;
    void OnBeforeSerialize() override {}
    // Finds the content text the scene names, once the whole copy exists.
    void OnAfterDeserialize() override;

private:
    // Empty when the scene names no content text.
    std::optional<std::string> m_contentTextPath;

    TAVRIX_HOOKABLE(StaticMessagePanel, "StaticMessagePanel", Engine::Behaviour);
    TAVRIX_HOTFIX(ShowMessageBox);
    TAVRIX_HOTFIX(OkCallback);
};
