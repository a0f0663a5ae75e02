#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

// Persistent key/value preferences: 32-bit integers, floats and strings under text keys, kept in
// one JSON file of the persistent data folder. A value read with another type than it was stored
// with gives the default. Every value reads back as it was set: keys and texts that are not UTF-8,
// and infinite or NaN floats, are stored escaped (see Preferences.cpp).
class Preferences {
public:
    // Reads the file when it exists; a file that cannot be read is logged and leaves the store empty.
    explicit Preferences(std::filesystem::path file);

    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the changes, replacing the file only once the new one is complete. False, with an error
    // in the log, when the file cannot be written.
    bool Save();
    const std::filesystem::path& FilePath() const { return m_file; }

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    void Set(std::string_view key, Value value);

    std::filesystem::path m_file;
    std::map<std::string, Value, std::less<>> m_values;
    bool m_dirty = false;
};

}  // namespace Engine
