#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// The engine's standard directories, each with a trailing "/" (the data path as the engine gives it),
// fixed and logged once, when first used.
class ResourcesPath {
public:
    static const std::string& dataPath() { return Paths().dataPath; }
    static const std::string& streamingAssetsPath() { return Paths().streamingAssetsPath; }
    static const std::string& LocalBasePath() { return Paths().LocalBasePath; }
    static const std::string& LocalDataPath() { return Paths().LocalDataPath; }
    static const std::string& LocalTempPath() { return Paths().LocalTempPath; }
    static const std::string& WritePath() { return Paths().WritePath; }
    static constexpr std::string_view PlatformKey = "Android";

protected:
    // For test fixtures only: the next use fixes and logs the folders again.
    static void ResetPaths();

private:
    struct Values {
        std::string dataPath;
        std::string streamingAssetsPath;
        std::string LocalBasePath;
        std::string LocalDataPath;
        std::string LocalTempPath;
        std::string WritePath;
    };
    static const Values& Paths();

    static inline std::mutex s_lock;
    static inline std::optional<Values> s_values;
};
