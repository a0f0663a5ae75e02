#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/engine/RuntimePlatform.h"
#include "platform/engine/Time.h"

namespace Engine {

// What an application is given from outside: its platform, its folders, its clock and its seed.
struct Settings {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    // The application's own read-only data.
    std::filesystem::path dataPath;
    // Writable and kept between runs (preferences, downloads).
    std::filesystem::path persistentDataPath;
    // Read-only files shipped with the application.
    std::filesystem::path streamingAssetsPath;
    // Writable scratch space that may be cleared between runs.
    std::filesystem::path temporaryCachePath;
    // The built-in resource store: assets addressed by their path below it, without extension.
    std::filesystem::path resourcesPath;
    uint32_t randomSeed = 1;
    float fixedDeltaTime = 0.02f;
    // The display in pixels, a phone held upright unless told otherwise.
    int screenWidth = 1080;
    int screenHeight = 1920;
    // Seconds of real time since start-up; empty: a steady clock started with the application.
    Time::Clock clock;

    // Folders under the user's data directory ($XDG_DATA_HOME, else ~/.local/share) in "tavrix":
    // "data" (holding "StreamingAssets"), "persistent" and "temp". A given data folder replaces
    // "data", and the streaming and resources folders ("Resources") follow it.
    static Settings Defaults(const std::filesystem::path& dataPath = {});
};

}  // namespace Engine
