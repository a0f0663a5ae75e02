/*
 * Composes the default folder paths from the environment; no folder is created or checked for
 * existence here.
 */
#include "platform/engine/Settings.h"

#include <cstdlib>

namespace Engine {
namespace {

std::filesystem::path UserDataDirectory() {
    // A relative XDG_DATA_HOME counts as unset, as the XDG rules ask, and the home folder is tried
    // next.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute()) {
        return xdg;
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share";
    }
    return std::filesystem::current_path() / ".local" / "share";
}

}  // namespace

Settings Settings::Defaults(const std::filesystem::path& dataPath) {
    const std::filesystem::path root = UserDataDirectory() / "tavrix";
    Settings settings;
    settings.dataPath = dataPath.empty() ? root / "data" : dataPath;
    // Built from the data folder chosen just above, so that one must be set first.
    settings.streamingAssetsPath = settings.dataPath / "StreamingAssets";
    settings.resourcesPath = settings.dataPath / "Resources";
    settings.persistentDataPath = root / "persistent";
    settings.temporaryCachePath = root / "temp";
    return settings;
}

}  // namespace Engine
