#include "app/Client.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <thread>

#include "app/ClientReport.h"
#include "app/DataFolder.h"
#include "app/HotfixEntry.h"
#include "battle/world/BattleFlags.h"
#include "battle/world/DefaultWorld.h"
#include "platform/ecs/WorkerPoolExecutor.h"
#include "platform/ecs/WorldFrameHook.h"
#include "platform/engine/Application.h"
#include "platform/runtime/Format.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;

}  // namespace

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
        Engine::Application application(Engine::Settings::Defaults(data.folder));
        HotfixEntry hotfix;
        if (hotfix.Start(report)) {
            const auto world = DefaultWorld::Create(std::make_unique<Ecs::WorkerPoolExecutor>(
                int(std::max(1u, std::thread::hardware_concurrency()))));
            const Ecs::WorldFrameHook worldFrame(application, *world);
            bool battleStarted = false;
            for (int frame = 0; frame < m_options.frames && !application.IsQuitRequested(); ++frame) {
                application.Step(kFrameTime);
                battleStarted = battleStarted || BattleFlags::InGame();
            }
            const Engine::Time& time = application.GetTime();
            report.SetStatus(Runtime::Format(
                "ran {0} frames ({1:0.00} s) of \"{2}\" with {3} systems; {4}", time.FrameCount(),
                time.TimeSinceStart(), world->Name(), world->Systems().size(),
                battleStarted ? "a battle was started" : "no battle was started"));
            ran = true;
        }
        application.Shutdown();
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
