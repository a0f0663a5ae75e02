/*
 * Steps the start-up scene until "Main" is active and turns the outcome into two report sections.
 * Run registers the scene kinds, takes a snapshot of the installed files, hands over to Road and
 * then reports against that snapshot, whether or not Road succeeded. Road hangs a callback on the
 * launcher's static s_initHotUpdate; when it is called, it gives the log sink back and loads the
 * assembly, and the two flags it sets steer the frame loop from then on.
 */
#include "app/LauncherRoad.h"

#include <chrono>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "battle/world/PathArea.h"
#include "battle/world/SpawnerData.h"
#include "game/GameInitializer.h"
#include "hotupdate/components/ScriptComponent.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Slider.h"
#include "platform/engine/Text.h"
#include "platform/runtime/Format.h"
#include "startup/AutoUpdateMgr.h"
#include "startup/ResListFile.h"
#include "startup/SDKHandler.h"
#include "startup/TavrixServerSelector.h"
#include "ui/StaticMessagePanel.h"

namespace {

using TavrixStatic::TavrixServerSelector;

// The engine's lines, kept out of the report's streams from its start until Release gives the previous
// sink back.
class KeptLines {
public:
    KeptLines() : m_previous(Engine::Debug::SetSink(m_lines)) {}
    ~KeptLines() { Release(); }
    KeptLines(const KeptLines&) = delete;
    KeptLines& operator=(const KeptLines&) = delete;

    // Takes effect once. Road's callback may release before the destructor does, and without
    // m_kept the second call would put m_previous back over a sink installed in between.
    void Release() {
        if (m_kept) {
            Engine::Debug::SetSink(m_previous);
            m_kept = false;
        }
    }
    // The last warning or error, for the report when the road stops.
    std::string LastError() const {
        const std::vector<Engine::LogEntry> entries = m_lines->Entries();
        // Searched from the newest entry back: after a warning, an error and a plain line, the
        // error is returned. With nothing but plain lines the result is an empty string.
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
            if (entry->type != Engine::LogType::Log) {
                return entry->line;
            }
        }
        return {};
    }

private:
    // Must stay declared before m_previous: members are initialised in declaration order, and the
    // constructor passes m_lines to SetSink while initialising m_previous.
    std::shared_ptr<Engine::CapturingLogSink> m_lines = std::make_shared<Engine::CapturingLogSink>();
    std::shared_ptr<Engine::ILogSink> m_previous;
    bool m_kept = true;
};

bool InMain() {
    return Engine::SceneManager::GetActiveScene().name == "Main";
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        // The separator depends on the text so far: "a" and "b" give "a, b", and an empty list
        // gives an empty string.
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

}  // namespace

LauncherRoad::LauncherRoad(Engine::Application& application, ClientReport& report, std::string configUrl,
                           std::function<bool()> loadAssembly)
    : m_application(application), m_report(report), m_loadAssembly(std::move(loadAssembly)) {
    if (!configUrl.empty()) {
        // Each environment gets the URL, so it holds whichever one the launcher runs in. The map
        // is static, so the change outlasts this object.
        for (auto& [environment, data] : TavrixServerSelector::s_envMap) {
            data.m_baseUrl = configUrl;
        }
    }
}

void LauncherRoad::RegisterKinds() {
    Engine::Text::Register();
    Engine::Slider::Register();
    StaticMessagePanel::Register();
    SDKHandler::Register();
    TavrixServerSelector::Register();
    Manager::GameInitializer::Register();
    PathArea::Register();
    SpawnerData::Register();
    qorm::ScriptComponent::Register();
}

LauncherRoad::FileList LauncherRoad::Installed() const {
    ResListFile list;
    FileList files;
    // A list that does not load gives an empty map, not an error. As the snapshot taken before the
    // update, an empty map makes each file listed afterwards count as installed.
    if (list.LoadFromFile(
            (m_application.PersistentDataPath() / AutoUpdate::AutoUpdateMgr::_cFileListTxt).string())) {
        for (const ResListFile::ResDiffInfo& info : list.AllToDiffInfos()) {
            files[info.fileName] = info.fileContentMd5;
        }
    }
    return files;
}

std::string LauncherRoad::InstalledVersion() const {
    std::string res, fileList, zip;
    const std::string file =
        (m_application.PersistentDataPath() / AutoUpdate::AutoUpdateMgr::_cVersionTxt).string();
    // Just the resource version is used; the other two strings are there because the call fills
    // them. A version file that cannot be read gives an empty string.
    return AutoUpdate::AutoUpdateMgr::GetResVerByFileName(file, res, fileList, zip) ? res : std::string();
}

bool LauncherRoad::Run(float frameTime) {
    RegisterKinds();
    // Has to be read before Road, since the update rewrites the list on disk and ReportLauncher
    // needs the earlier state to tell what changed.
    const FileList before = Installed();
    const bool reached = Road(frameTime);
    ReportLauncher(before);
    return reached && m_assemblyStarted;
}

bool LauncherRoad::Road(float frameTime) {
    if (!Engine::SceneManager::LoadScene(cStartupScene, Engine::LoadSceneMode::Single)) {
        m_report.Error(Runtime::Format("the start-up scene \"{0}\" could not be loaded", cStartupScene));
        return false;
    }
    const Engine::Ptr<TavrixServerSelector> launcher = m_application.FindObjectOfType<TavrixServerSelector>();
    // Each link is tested before the next is followed, because the frame loop reads the box's text
    // through m_contentText without a further test.
    if (!launcher || !launcher->m_messagePanel || !launcher->m_messagePanel->m_contentText) {
        m_report.Error(Runtime::Format("the start-up scene \"{0}\" has no launcher with a message panel",
                                       cStartupScene));
        return false;
    }
    const Engine::Ptr<StaticMessagePanel> panel = launcher->m_messagePanel;
    // The launcher's own lines stay out of the report's streams; from the assembly on, the lines are the
    // client's, as when it loads the assembly and "Main" without the launcher.
    KeptLines log;
    // Release comes first so that what m_loadAssembly logs reaches the previous sink.
    // m_assemblyLoaded is set before the load and so means that the launcher got this far, not
    // that the load worked; m_assemblyStarted holds that answer.
    TavrixServerSelector::s_initHotUpdate = [this, &log] {
        log.Release();
        m_assemblyLoaded = true;
        m_assemblyStarted = m_loadAssembly();
    };
    // The callback refers to the local `log`, but the hook is static and would outlive it. Being
    // declared after `log`, `unhook` is destroyed first, so each return from here on clears the
    // hook while `log` still exists.
    struct Unhook {
        ~Unhook() { TavrixServerSelector::s_initHotUpdate = nullptr; }
    } const unhook;

    const Engine::Time& time = m_application.GetTime();
    const double start = time.TimeSinceStart();
    // Frame times are all measured from this one point, not from the frame before. With a
    // frameTime of 0.02, frame 50 starts no earlier than 1 second after it, and after a slow frame
    // the loop catches up without sleeping.
    const auto clock = std::chrono::steady_clock::now();
    int boxes = 0;
    // Engine time at which the current box was first seen; -1 means that no box is being timed.
    double shownAt = -1;
    std::string lastBox;
    int sinceAssembly = 0;
    // Both conditions are needed: an active "Main" does not end the road until the assembly step
    // has run as well.
    for (int frame = 1; !(InMain() && m_assemblyLoaded); ++frame) {
        // The launcher loads "Main" a frame after the assembly; a scene that does not load stops the road.
        if (m_assemblyLoaded && ++sinceAssembly > cFramesToMain) {
            m_report.Error("the main scene \"Main\" could not be loaded");
            return false;
        }
        if (m_application.IsQuitRequested()) {
            // lastBox keeps its text after the box has closed, so a quit that follows a
            // confirmation still names the box that led to it.
            m_report.Error(lastBox.empty()
                               ? std::string("the launcher quit before \"Main\"")
                               : "the launcher quit before \"Main\" after the box \"" + lastBox + "\"",
                           log.LastError());
            return false;
        }
        if (time.TimeSinceStart() - start > cTimeLimit) {
            m_report.Error(Runtime::Format("the launcher did not reach \"Main\" within {0} s", cTimeLimit),
                           log.LastError());
            return false;
        }
        // Requests and the update time out in engine time, which must not run ahead of the server.
        std::this_thread::sleep_until(clock + std::chrono::duration<double>(double(frameTime) * frame));
        m_application.Step(frameTime);
        // The tables or the assembly failed and said why; "Main" would start a battle without them.
        if (m_assemblyLoaded && !m_assemblyStarted) {
            return false;
        }
        // An active panel without a click callback does not count as a box. The panel itself is
        // tested again here because the Step before may have changed the scene.
        const bool shown = panel && panel->GetWorldObject()->ActiveSelf() && panel->m_clickCallback;
        if (!shown) {
            shownAt = -1;
            continue;
        }
        // The first frame that sees a box only notes the time and text; confirming is left to
        // later frames. A box first seen at 5.0 s is confirmed in the first frame at or after 6.0
        // s.
        if (shownAt < 0) {
            shownAt = time.TimeSinceStart();
            lastBox = panel->m_contentText->GetText();
            // Counts boxes over the whole road, whatever their text, and is not reset. With
            // cConfirmations at 3, three boxes are confirmed and the fourth ends the road.
            if (++boxes > cConfirmations) {
                m_report.Error(Runtime::Format("the launcher's message box \"{0}\" came again after {1} "
                                               "confirmations",
                                               lastBox, cConfirmations),
                               log.LastError());
                return false;
            }
        } else if (time.TimeSinceStart() - shownAt >= cConfirmDelay) {
            // A box the confirmation shows again at once is the next box.
            shownAt = -1;
            panel->OkCallback();
        }
    }
    return true;
}

void LauncherRoad::ReportLauncher(const FileList& before) {
    const std::string baseUrl = TavrixServerSelector::GetBaseUrl();
    const std::string environment(TavrixServerSelector::EnvironmentName(TavrixServerSelector::ENV));
    // Both sections are added before the first return, so each way out leaves a summary in both.
    ClientReport::Section& launcher = m_report.AddSection("launcher");
    ClientReport::Section& update = m_report.AddSection("update");
    if (baseUrl.empty()) {
        launcher.Summary("environment " + environment + ", no configuration server");
        update.Summary("no configuration server set; update skipped");
        return;
    }
    launcher.Summary("environment " + environment + ", configuration server " + baseUrl);
    if (const auto& server = TavrixServerSelector::s_serverInfo) {
        launcher.Line(Runtime::Format("server {0}: {1}:{2}, callback port {3}", server->id, server->ip,
                                      server->port, server->cbPort));
    } else if (const auto& config = TavrixServerSelector::s_gameConfig) {
        const auto index = config->find("i_server_index");
        launcher.Line(
            "no server selected: the server list has no server " +
            (index == config->end() ? std::string("(no i_server_index)") : StaticConfig::ToText(*index)));
    } else {
        launcher.Line("no server selected: no game config for " + environment);
    }
    if (!TavrixServerSelector::IsUseHot()) {
        update.Summary("skipped: the environment " + environment + " runs no hot update");
        return;
    }
    // The road stopped before the assembly step, so a list of changed files could describe a
    // half-done update.
    if (!m_assemblyLoaded) {
        update.Summary("not finished");
        return;
    }
    std::vector<std::string> installed;
    for (const auto& [name, md5] : Installed()) {
        const auto found = before.find(name);
        // New names and changed contents both count. With a:1 and b:2 before and a:1, b:3 and c:4
        // now, the report names b and c. Names that have left the list are not mentioned, as the
        // walk covers the present list.
        if (found == before.end() || found->second != md5) {
            installed.push_back(name);
        }
    }
    const std::string version = InstalledVersion();
    if (installed.empty()) {
        update.Summary("up to date (resource version " + version + ")");
    } else {
        update.Summary(Runtime::Format("installed {0} verified {1} (resource version {2}): {3}",
                                       installed.size(), installed.size() == 1 ? "file" : "files", version,
                                       Joined(installed)));
    }
}
