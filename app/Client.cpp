#include "app/Client.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

#include "app/ClientReport.h"
#include "app/DataFolder.h"
#include "app/GameFlow.h"
#include "app/HotfixEntry.h"
#include "app/ResourceBootstrap.h"
#include "battle/world/PathArea.h"
#include "battle/world/SpawnerData.h"
#include "game/GameInitializer.h"
#include "hotupdate/components/ScriptComponent.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "platform/runtime/Format.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;

// Loads the main scene and reports the cost map its path area built and the script component it hosts.
bool LoadMain(Engine::Application& application, ClientReport& report) {
    PathArea::Register();
    SpawnerData::Register();
    qorm::ScriptComponent::Register();
    if (!Engine::SceneManager::LoadScene("Main", Engine::LoadSceneMode::Single) || !PathArea::Instance()) {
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
    report.AddSection("scene script component").Summary(fields.empty() ? "none restored" : fields);
    return true;
}

// The scene's objects go before the domain whose objects they host, and before the resources.
struct EngineShutdown {
    Engine::Application& application;
    ~EngineShutdown() { application.Shutdown(); }
};

// The world initialiser hands the change to "Main" to the hot-update entry's "Start"; it starts in a frame.
void StartGameInitializer(Engine::Application& application) {
    application.CreateWorldObject("GameInitializer")->AddComponent<Manager::GameInitializer>();
    application.Step(0.0f);
}

}  // namespace

bool Client::Run(Engine::Application& application, ClientReport& report) const {
    const int workers =
        m_options.workers > 0 ? m_options.workers : int(std::max(1u, std::thread::hardware_concurrency()));
    StartGameInitializer(application);
    GameFlow flow(application, report, workers);
    if (!LoadMain(application, report) || !flow.Begin()) {
        return false;
    }
    while (!flow.Ended() && !application.IsQuitRequested()) {
        application.Step(kFrameTime);
    }
    flow.Report();
    const Engine::Time& time = application.GetTime();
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

    bool ran = false;
    try {
        Engine::Settings settings = Engine::Settings::Defaults(data.folder);
        settings.streamingAssetsPath = ResourceBootstrap::StreamingAssets(data.folder);
        Engine::Application application(settings);
        {
            // Its end gives the resources back, before the engine shuts down.
            ResourceBootstrap resources(report);
            HotfixEntry hotfix;
            const EngineShutdown shutdown{application};
            const bool started = resources.LoadManifest() && hotfix.Start(report);
            resources.ReportTables();
            ran = started && Run(application, report);
        }
        // After the domain, whose views keep battle objects of the world.
        Manager::GameInitializer::DisposeWorld();
    } catch (const std::exception& error) {
        report.Error(error.what());
        ran = false;
    }
    if (!report.Write(stdout, stderr)) {
        std::fprintf(stderr, "tavrix: the report could not be written to the standard output\n");
        return kFailure;
    }
    return ran ? kSuccess : kFailure;
}
