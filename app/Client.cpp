/*
 * Runs the headless client from finding its data to its exit status. The public Run checks the
 * inputs, builds the engine and its guards, and starts the launcher, whose callback loads the
 * manifest and the assembly and creates the GameFlow. The private Run then steps the engine
 * through the battle and the frames after it. Teardown rests on the reverse destruction of local
 * objects, so their order in the public Run matters. Failures are gathered in one ClientReport,
 * which is written just before returning.
 */
#include "app/Client.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/ClientReport.h"
#include "app/DataFolder.h"
#include "app/GameFlow.h"
#include "app/HotfixEntry.h"
#include "app/LauncherRoad.h"
#include "app/ResourceBootstrap.h"
#include "battle/world/PathArea.h"
#include "game/GameInitializer.h"
#include "hotupdate/components/ScriptComponent.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "startup/WebRequest.h"

namespace {

// The step is fixed and not measured, so 180 frames stand for 3 s of game time however fast the
// machine is.
constexpr float kFrameTime = 1.0f / 60.0f;

// Reports the cost map the main scene's path area built and the script component it hosts.
bool ReportMain(Engine::Application& application, ClientReport& report) {
    // A missing path area fails the run before the battle begins, while a missing script component
    // further down is only reported.
    if (!PathArea::Instance()) {
        report.Error("the main scene \"Main\" has no path area");
        return false;
    }
    const PathArea& area = *PathArea::Instance();
    report.AddSection("path area")
        .Summary(Runtime::Format("{0} x {1} cells over {2} x {3} units, {4} walkable",
                                 area.m_pathArea.gridSize.x, area.m_pathArea.gridSize.y,
                                 area.m_pathArea.realScale.x, area.m_pathArea.realScale.y,
                                 area.m_validMap.Count()))
        .Line(Runtime::Format("{0} obstacle cells, {1} collision rectangles, collider grid {2} x {3}",
                              area.m_obstacleMap.Count(), area.m_obstacleList.Length(),
                              area.m_colliderArea.gridSize.x, area.m_colliderArea.gridSize.y));
    const Engine::Ptr<qorm::ScriptComponent> hosted = application.FindObjectOfType<qorm::ScriptComponent>();
    const std::string fields = hosted ? hosted->DescribeFields() : std::string();
    // The text is empty both when no component was found and when the one found describes no
    // fields.
    report.AddSection("scene script component").Summary(fields.empty() ? "none restored" : fields);
    return true;
}

// The scene's objects go before the domain whose objects they host, and before the resources.
// The quit notifications' progress lines are the system's own; only what went wrong reaches the client's
// error stream.
struct EngineShutdown {
    Engine::Application& application;
    ~EngineShutdown() {
        std::vector<Engine::LogEntry> lines;
        {
            // The capture ends with this block, after its entries are copied out. Otherwise the
            // lines logged again below would be captured as well.
            const Engine::LogCapture log;
            application.Shutdown();
            lines = log->Entries();
        }
        for (const Engine::LogEntry& line : lines) {
            // Warnings stay warnings, plain log lines are dropped, and every other type is logged
            // as an error.
            if (line.type == Engine::LogType::Warning) {
                Engine::Debug::LogWarning(line.line);
            } else if (line.type != Engine::LogType::Log) {
                Engine::Debug::LogError(line.line);
            }
        }
    }
};

// Requests verify servers against the given authorities, in place of the system's, while the client runs.
struct CaFile {
    explicit CaFile(const std::filesystem::path& file) {
        // With no file given the setting is left alone. The path is made absolute so that it still
        // holds if the working directory changes.
        if (!file.empty()) {
            NsHttpClient::WebRequest::SetCaFile(std::filesystem::absolute(file).string());
        }
    }
    ~CaFile() { NsHttpClient::WebRequest::SetCaFile(""); }
    // A copy's destructor would clear the setting while the first object still relies on it.
    CaFile(const CaFile&) = delete;
    CaFile& operator=(const CaFile&) = delete;
};

}  // namespace

// hardware_concurrency may return 0 when the count is unknown, and the max turns that into one
// worker.
int Client::Workers() const {
    return m_options.workers > 0 ? m_options.workers : int(std::max(1u, std::thread::hardware_concurrency()));
}

// False means that the scene or the flow could not begin. A quit request ends either loop early
// but still returns true, and the frames really run show in the status.
bool Client::Run(Engine::Application& application, GameFlow& flow, ClientReport& report) const {
    if (!ReportMain(application, report) || !flow.Begin()) {
        return false;
    }
    // No frame limit is set here: the loop relies on the flow to end or on a quit request.
    while (!flow.Ended() && !application.IsQuitRequested()) {
        application.Step(kFrameTime);
    }
    flow.Report();
    const Engine::Time& time = application.GetTime();
    // The counters are noted after the battle, so the status covers only the frames that follow.
    // If the count stands at 900 and 180 more run, it ends at 1080 and 180 is reported.
    const int firstFrame = time.FrameCount();
    const double startTime = time.TimeSinceStart();
    for (int frame = 0; frame < m_options.frames && !application.IsQuitRequested(); ++frame) {
        application.Step(kFrameTime);
    }
    report.SetStatus(
        Runtime::Format("ran {0} frames ({1:0.00} s) of \"{2}\" with {3} systems after the battle",
                        time.FrameCount() - firstFrame, time.TimeSinceStart() - startTime,
                        flow.World().Name(), flow.World().Systems().size()));
    return true;
}

Client::Status Client::Run(const std::vector<std::filesystem::path>& candidates) {
    const DataFolder::Found data = DataFolder::Resolve(m_options.data, candidates);
    ClientReport report(data.folder, m_options.verbose);
    if (data.folder.empty()) {
        report.Error(data.error, data.hint);
        report.Write(stdout, stderr);
        return kFailure;
    }

    std::error_code code;
    // This overload returns false on a file system error instead of throwing, so a path that
    // cannot be examined ends in the same message as a missing one.
    if (!m_options.caFile.empty() && !std::filesystem::is_regular_file(m_options.caFile, code)) {
        report.Error("the certificate authority file " + Runtime::Quote(m_options.caFile.string()) +
                     " is not a readable file");
        report.Write(stdout, stderr);
        return kFailure;
    }
    bool ran = false;
    try {
        Engine::Settings settings = Engine::Settings::Defaults(data.folder);
        settings.streamingAssetsPath = ResourceBootstrap::StreamingAssets(data.folder);
        if (!m_options.persistent.empty()) {
            settings.persistentDataPath = std::filesystem::absolute(m_options.persistent);
        }
        Engine::Application application(settings);
        std::filesystem::create_directories(application.PersistentDataPath());
        const CaFile trusted(m_options.caFile);
        {
            // Its end gives the resources back, before the engine shuts down.
            ResourceBootstrap resources(report);
            HotfixEntry hotfix;
            // Locals are destroyed in reverse: launcher, flow, this shutdown, then the hotfix
            // entry and last the resources. Moving the line changes what is still alive when the
            // scene's objects go.
            const EngineShutdown shutdown{application};
            // The launcher loads the assembly after the update, so the manifest and tables are the
            // updated ones.
            std::optional<GameFlow> flow;
            // The callback uses resources, hotfix and flow by reference, so all three are declared
            // before the launcher and outlive it.
            LauncherRoad launcher(application, report, m_options.configUrl, [&] {
                // The assembly is started only if the manifest loaded. The tables are reported
                // either way, so a failed start still shows how far loading came.
                const bool started = resources.LoadManifest() && hotfix.Start(report);
                resources.ReportTables();
                // Before "Main", whose scene change hands the battle to the entry's "Start".
                if (started) {
                    flow.emplace(application, report, Workers());
                }
                return started;
            });
            // The flow is tested before it is dereferenced, since only the callback creates it,
            // and only after a successful start.
            ran = launcher.Run(kFrameTime) && flow && Run(application, *flow, report);
        }
        // After the domain, whose views keep battle objects of the world.
        Manager::GameInitializer::DisposeWorld();
    } catch (const std::exception& error) {
        report.Error(error.what());
        // The flag may already be true here, when disposing of the world is what threw.
        ran = false;
    }
    // The report is written after failed runs too. If writing fails, the status is a failure even
    // though the battle ran, and the message goes to the error stream directly.
    if (!report.Write(stdout, stderr)) {
        std::fprintf(stderr, "tavrix: the report could not be written to the standard output\n");
        return kFailure;
    }
    return ran ? kSuccess : kFailure;
}
