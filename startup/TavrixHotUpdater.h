#pragma once

#include <functional>
#include <string>

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Text.h"
#include "platform/engine/WorldObject.h"
#include "startup/AutoUpdateState.h"
#include "ui/StaticMessagePanel.h"

namespace TavrixStatic {

// The resource update's view and driver on the start-up screen: it ticks the timers and the update
// manager every frame, shows the progress and the state texts, offers a retry for every error and,
// at the end, hands control back to the launcher.
class TavrixHotUpdater {
public:
    // What the screen uses of the launcher: its tip text, its message box and its next step.
    struct Launcher {
        Engine::Ptr<Engine::Text> m_tipText;
        Engine::Ptr<StaticMessagePanel> m_messagePanel;
        std::function<void()> StartLoadRes;
    };

    static constexpr int cFileBufSize = 65536;
    static constexpr float cConnectTimeOut = 5;

    // Starts the update against `url` and shows the panel "HotUpdate".
    TavrixHotUpdater(Launcher selector, Engine::Ptr<Engine::WorldObject> obj, std::string url);

    void Update();
    void StateChanged(AutoUpdate::AutoUpdateState state);
    void OnAutoUpdateError(AutoUpdate::AutoUpdateErrorType type, int status);

private:
    void SetTip(const std::string& text) const;

    TAVRIX_HOOKABLE(TavrixHotUpdater, "TavrixStatic.TavrixHotUpdater");
    TAVRIX_HOTFIX(Update);
    TAVRIX_HOTFIX(StateChanged);
    TAVRIX_HOTFIX(OnAutoUpdateError);

    Engine::Ptr<Engine::WorldObject> m_obj;
    Launcher m_selector;
    std::string m_url;
    Engine::Ptr<Engine::Text> m_sizeText;
    Engine::Ptr<Engine::Slider> m_updateSlider;
    bool m_showProcess = false;
};

}  // namespace TavrixStatic
