// The client: runs the engine headless for a number of frames and reports on them.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <string_view>
#include <thread>

#include "app/TableBootstrap.h"
#include "battle/world/DefaultWorld.h"
#include "platform/ecs/WorkerPoolExecutor.h"
#include "platform/ecs/WorldFrameHook.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;

struct Options {
    int frames = 180;
    std::filesystem::path data;
};

int Usage(const char* message) {
    std::fprintf(stderr, "tavrix: %s\nusage: tavrix [--frames N] [--data <dir>]\n", message);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if ((arg == "--frames" || arg == "--data") && i + 1 >= argc) {
            return Usage("a value is missing");
        }
        if (arg == "--frames") {
            const std::string_view value = argv[++i];
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), options.frames);
            if (error != std::errc() || end != value.data() + value.size() || options.frames < 0) {
                return Usage("--frames takes a whole number of 0 or more");
            }
        } else if (arg == "--data") {
            options.data = argv[++i];
        } else {
            return Usage("unknown argument");
        }
    }

    try {
        Engine::Application application(Engine::Settings::Defaults(options.data));
        if (!TableBootstrap::Run()) {
            return 1;
        }
        const auto world = DefaultWorld::Create(std::make_unique<Ecs::WorkerPoolExecutor>(
            int(std::max(1u, std::thread::hardware_concurrency()))));
        const Ecs::WorldFrameHook worldFrame(application, *world);
        for (int frame = 0; frame < options.frames && !application.IsQuitRequested(); ++frame) {
            application.Step(kFrameTime);
        }
        const Engine::Time& time = application.GetTime();
        std::printf("frames run: %d\nsimulated time: %.2f s\nobjects alive: %zu\n", time.FrameCount(),
                    time.TimeSinceStart(), application.WorldObjectCount());
        application.Shutdown();
    } catch (const std::exception& error) {
        Engine::Debug::LogException(error);
        return 1;
    }
    return 0;
}
