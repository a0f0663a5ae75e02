/*
 * Drives the resource update from the launcher's panel. The constructor finds the progress
 * widgets, hooks this object to the update manager and starts the update; Update then advances the
 * manager each time it is called and shows its download progress. The manager reports back through
 * StateChanged, which sets the tip text and finally starts resource loading, and through
 * OnAutoUpdateError, which offers a retry.
 */
#include "startup/TavrixHotUpdater.h"

#include "foundation/TimerMgr.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"
#include "resources/ResourceMgr.h"
#include "startup/AutoUpdateMgr.h"

namespace TavrixStatic {

namespace {

using AutoUpdate::AutoUpdateMgr;
using AutoUpdate::AutoUpdateState;

// Gives null when the panel, the child or the component is missing, so callers test each widget
// before use.
template <class T>
Engine::Ptr<T> ChildComponent(const Engine::Ptr<Engine::WorldObject>& panel, std::string_view name) {
    const Engine::Ptr<Engine::Transform> child = panel ? panel->GetTransform()->Find(name) : nullptr;
    return child ? child->GetWorldObject()->GetComponent<T>() : nullptr;
}

}  // namespace

TavrixHotUpdater::TavrixHotUpdater(Launcher selector, Engine::Ptr<Engine::WorldObject> obj, std::string url)
    : m_obj(std::move(obj)), m_selector(std::move(selector)), m_url(std::move(url)) {
    // The slider stays hidden until StateChanged reports that files are being downloaded.
    m_updateSlider = ChildComponent<Engine::Slider>(m_obj, "Slider");
    if (m_updateSlider) {
        m_updateSlider->GetWorldObject()->SetActive(false);
    }
    m_sizeText = ChildComponent<Engine::Text>(m_obj, "TotalText");
    if (m_sizeText) {
        m_sizeText->SetText(std::string());
    }
    AutoUpdateMgr& manager = AutoUpdateMgr::Instance();
    // Both handlers are attached before the start, so a state change or error raised during
    // StartAutoUpdate already arrives here. They hold this object's address, so it must outlive
    // their use by the manager.
    manager.OnStateChanged = AutoUpdateMgr::StateChangedHandler(this, &TavrixHotUpdater::StateChanged);
    manager.OnError = AutoUpdateMgr::ErrorHandler(this, &TavrixHotUpdater::OnAutoUpdateError);
    manager.StartAutoUpdate(m_url, cConnectTimeOut, cFileBufSize);
    if (m_obj) {
        m_obj->SetActive(true);
    }
}

void TavrixHotUpdater::Update() {
    if (hotfix_Update) {
        return hotfix_Update.Invoke<void>(this);
    }
    const Engine::Time& time = Engine::Application::Current()->GetTime();
    // The timers are ticked from here, the first with scaled and the second with unscaled frame
    // time.
    TimerMgr::Instance().ScaleTick(time.DeltaTime());
    TimerMgr::Instance().UnScaleTick(time.UnscaledDeltaTime());
    AutoUpdateMgr& manager = AutoUpdateMgr::Instance();
    // Runs before the sizes are read, so the widgets show this frame's progress.
    manager.Update();
    const double total = manager.TotalDownM();
    const double current = manager.CurDownM();
    float value = 0;
    // The threshold avoids a division by zero. With 5 of 20 megabytes the value is 0.25; with no
    // total size but some reported progress the bar is shown full.
    if (total > AutoUpdate::cSizeEpsilon) {
        value = static_cast<float>(current / total);
    } else if (manager.DownProcess() > AutoUpdate::cSizeEpsilon) {
        value = 1;
    }
    if (m_updateSlider) {
        m_updateSlider->SetValue(value);
    }
    // The text appears only once the download state was reached and something has arrived, for
    // example "5.00M/20.00M".
    if (value > 0 && current > 0 && m_showProcess && m_sizeText) {
        m_sizeText->SetText(Runtime::Format("{0:F2}M/{1:F2}M", current, total));
    }
}

// Without a tip widget the text is dropped.
void TavrixHotUpdater::SetTip(const std::string& text) const {
    if (m_selector.m_tipText) {
        m_selector.m_tipText->SetText(text);
    }
}

// Logs each state it is given and reacts to those listed; several early states share one tip.
void TavrixHotUpdater::StateChanged(AutoUpdateState state) {
    if (hotfix_StateChanged) {
        return hotfix_StateChanged.Invoke<void>(this, state);
    }
    Engine::Debug::Log(Runtime::Format("AutoUpdate ChangeState: {0:D}", static_cast<int>(state)));
    switch (state) {
        case AutoUpdateState::auPrepare:
        case AutoUpdateState::auCheckVersionReq:
            SetTip("检查版本信息中");
            break;
        case AutoUpdateState::auGetZipVerReq:
            SetTip("获取资源信息中");
            break;
        case AutoUpdateState::auGetResZipReq:
        case AutoUpdateState::auGetResListReq:
        case AutoUpdateState::auUnZipRes:
            SetTip("检查资源列表中");
            break;
        case AutoUpdateState::auUpdateFileProcess:
            if (m_updateSlider) {
                m_updateSlider->GetWorldObject()->SetActive(true);
            }
            SetTip("下载更新文件中...");
            m_showProcess = true;
            break;
        case AutoUpdateState::auFinished:
            NsLib::ResMgr::ResourceMgr::Instance().AutoUpdateClear();
            break;
        case AutoUpdateState::auEnd:
            if (m_obj) {
                m_obj->SetActive(false);
            }
            // The panel is hidden and LoadConfigs is called before the launcher is told to load
            // resources.
            NsLib::ResMgr::ResourceMgr::Instance().LoadConfigs({}, nullptr, false);
            if (m_selector.StartLoadRes) {
                m_selector.StartLoadRes();
            }
            break;
    }
}

// Logs the error and, if there is a message panel, shows a box whose callback starts the update
// again with the same address and limits. The handlers set in the constructor are still attached,
// so the retry does not set them again. The callback captures this object, which must still exist
// when the box is answered.
void TavrixHotUpdater::OnAutoUpdateError(AutoUpdate::AutoUpdateErrorType type, int status) {
    if (hotfix_OnAutoUpdateError) {
        return hotfix_OnAutoUpdateError.Invoke<void>(this, type, status);
    }
    Engine::Debug::LogError(
        Runtime::Format("更新错误: [{0}] {1}", status, AutoUpdate::AutoUpdateErrorTypeName(type)));
    if (m_selector.m_messagePanel) {
        m_selector.m_messagePanel->ShowMessageBox("更新资源发生错误, 请检查网络后重试。", [this] {
            AutoUpdateMgr::Instance().StartAutoUpdate(m_url, cConnectTimeOut, cFileBufSize);
        });
    }
}

}  // namespace TavrixStatic
