#include "platform/engine/Preferences.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "platform/engine/Log.h"

namespace Engine {

Preferences::Preferences(std::filesystem::path file) : m_file(std::move(file)) {
    Load();
}

bool Preferences::HasKey(std::string_view key) const {
    return m_values.find(key) != m_values.end();
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    const auto it = m_values.find(key);
    return it != m_values.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second)
                                                                           : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = m_values.find(key);
    return it != m_values.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second)
                                                                             : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = m_values.find(key);
    return it != m_values.end() && std::holds_alternative<std::string>(it->second)
               ? std::get<std::string>(it->second)
               : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void Preferences::DeleteKey(std::string_view key) {
    if (const auto it = m_values.find(key); it != m_values.end()) {
        m_values.erase(it);
        m_dirty = true;
    }
}

void Preferences::DeleteAll() {
    m_dirty = m_dirty || !m_values.empty();
    m_values.clear();
}

void Preferences::Set(std::string_view key, Value value) {
    const auto it = m_values.find(key);
    if (it == m_values.end()) {
        m_values.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    m_dirty = true;
}

void Preferences::Load() {
    std::error_code error;
    if (!std::filesystem::exists(m_file, error)) {
        return;
    }
    std::ifstream in(m_file, std::ios::binary);
    const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    if (!in.good() && !in.eof()) {
        Debug::LogError("Preferences: cannot read " + m_file.string());
        return;
    }
    if (!document.is_object()) {
        Debug::LogError("Preferences: " + m_file.string() + " is not a JSON object; starting empty");
        return;
    }
    for (const auto& [key, value] : document.items()) {
        if (value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int>::min() &&
            value.get<int64_t>() <= std::numeric_limits<int>::max()) {
            m_values.emplace(key, static_cast<int>(value.get<int64_t>()));
        } else if (value.is_number_float()) {
            m_values.emplace(key, value.get<float>());
        } else if (value.is_string()) {
            m_values.emplace(key, value.get<std::string>());
        } else {
            Debug::LogWarning("Preferences: ignoring the value of \"" + key + "\" in " + m_file.string());
        }
    }
}

bool Preferences::Save() {
    if (!m_dirty) {
        return true;
    }
    nlohmann::json document = nlohmann::json::object();
    for (const auto& entry : m_values) {
        const std::string& key = entry.first;
        std::visit([&document, &key](const auto& v) { document[key] = v; }, entry.second);
    }
    std::error_code error;
    std::filesystem::create_directories(m_file.parent_path(), error);
    std::filesystem::path temporary = m_file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        out.flush();
        if (!out) {
            Debug::LogError("Preferences: cannot write " + temporary.string());
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, m_file, error);
    if (error) {
        Debug::LogError("Preferences: cannot replace " + m_file.string() + ": " + error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    m_dirty = false;
    return true;
}

}  // namespace Engine
