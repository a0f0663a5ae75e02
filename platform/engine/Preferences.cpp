/*
 * Holds typed preferences in memory and moves them to and from a JSON file. Loading fills the map
 * once, from the constructor; setters and deletions then change the map and mark it dirty, and
 * nothing reaches the disk until Save(). Values that JSON can hold are written plainly, the others
 * as small objects, and the helpers come in pairs that must stay inverse: Hex with FromHex,
 * FloatName with the name table, EscapedForm with EscapedValue.
 */
#include "platform/engine/Preferences.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/engine/FileBytes.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Text.h"

namespace Engine {
namespace {

using Value = std::variant<int, float, std::string>;
using nlohmann::json;

// Members of an entry that JSON cannot hold plainly: a key or text that is not UTF-8 goes as the hex
// of its bytes, an infinite or NaN float by name; "value" holds a plain value beside an escaped key.
constexpr const char* kKey = "key";
constexpr const char* kValue = "value";
constexpr const char* kFloat = "float";
constexpr const char* kBytes = "bytes";

// Text counts as UTF-8 when decoding it gives back the same bytes.
bool IsUtf8(std::string_view text) {
    return Runtime::DecodeUtf8(text) == text;
}

std::string Hex(std::string_view bytes) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // The cast matters where char is signed: a byte such as 0xe9 would otherwise be negative
        // and index outside the digits.
        hex += kDigits[static_cast<unsigned char>(c) >> 4];
        hex += kDigits[static_cast<unsigned char>(c) & 0xF];
    }
    return hex;
}

// Gives nothing for a non-string, an odd length or a character outside 0-9 and a-f; upper-case
// digits are refused, as Hex never writes them.
std::optional<std::string> FromHex(const json& value) {
    if (!value.is_string() || value.get_ref<const std::string&>().size() % 2 != 0) {
        return std::nullopt;
    }
    const auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    const std::string& hex = value.get_ref<const std::string&>();
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // For "e9" this is 14 << 4 | 9 = 233, the byte 0xe9.
        bytes += static_cast<char>(high << 4 | low);
    }
    return bytes;
}

struct NamedFloat {
    const char* name;
    float value;
};
// The names are part of the file format: changing one makes stored entries with the old name
// unreadable.
constexpr NamedFloat kNamedFloats[] = {{"inf", std::numeric_limits<float>::infinity()},
                                       {"-inf", -std::numeric_limits<float>::infinity()},
                                       {"nan", std::numeric_limits<float>::quiet_NaN()},
                                       {"-nan", -std::numeric_limits<float>::quiet_NaN()}};

// Null for a finite value. NaN never equals itself, so it is matched by isnan and its sign bit,
// which keeps "nan" and "-nan" apart; a NaN's payload is not kept.
const char* FloatName(float value) {
    for (const NamedFloat& named : kNamedFloats) {
        if (std::isnan(value) ? std::isnan(named.value) && std::signbit(named.value) == std::signbit(value)
                              : named.value == value) {
            return named.name;
        }
    }
    return nullptr;
}

// The JSON number's own kind picks the type: 1 reads as an integer and 1.0 as a float. An integer
// beyond 32 bits, such as 3000000000, is refused rather than truncated, and so are booleans, nulls
// and arrays.
std::optional<Value> PlainValue(const json& value) {
    if (value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int>::min() &&
        value.get<int64_t>() <= std::numeric_limits<int>::max()) {
        return static_cast<int>(value.get<int64_t>());
    }
    if (value.is_number_float()) {
        return value.get<float>();
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return std::nullopt;
}

// The value of an escaped entry: exactly one of its value members, beside an optional key.
std::optional<Value> EscapedValue(const json& entry) {
    // Counting the members rejects ambiguous entries: one with both "value" and "float" but no
    // "key" has size 2, not 1.
    if (entry.size() != (entry.contains(kKey) ? 2u : 1u)) {
        return std::nullopt;
    }
    if (const auto plain = entry.find(kValue); plain != entry.end()) {
        return PlainValue(*plain);
    }
    if (const auto named = entry.find(kFloat); named != entry.end() && named->is_string()) {
        for (const NamedFloat& candidate : kNamedFloats) {
            if (*named == candidate.name) {
                return candidate.value;
            }
        }
        return std::nullopt;
    }
    if (const auto bytes = entry.find(kBytes); bytes != entry.end()) {
        return FromHex(*bytes);
    }
    return std::nullopt;
}

// The plain JSON form of a value, or null when it needs escaping.
json PlainForm(const Value& value) {
    // These cases must be caught before writing: the JSON library would dump a non-finite number
    // as null and throws when dumping a string that is not UTF-8.
    if (const float* number = std::get_if<float>(&value); number && !std::isfinite(*number)) {
        return nullptr;
    }
    if (const std::string* text = std::get_if<std::string>(&value); text && !IsUtf8(*text)) {
        return nullptr;
    }
    json plain;
    // Assigning the held alternative keeps its type in the file: 1.0f is dumped as 1.0, so
    // PlainValue reads a float again.
    std::visit([&plain](const auto& v) { plain = v; }, value);
    return plain;
}

json EscapedForm(const Value& value) {
    json entry = json::object();
    if (const float* number = std::get_if<float>(&value); number && !std::isfinite(*number)) {
        entry[kFloat] = FloatName(*number);
    } else if (const std::string* text = std::get_if<std::string>(&value); text && !IsUtf8(*text)) {
        entry[kBytes] = Hex(*text);
    } else {
        // Reached for an ordinary value whose key needs escaping, since such an entry must be an
        // object to carry its "key" member.
        entry[kValue] = PlainForm(value);
    }
    return entry;
}

}  // namespace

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
        // Deleting an unknown key leaves the store clean, so Save() has nothing to write.
        m_dirty = true;
    }
}

void Preferences::DeleteAll() {
    // Must run before clear(), which would hide whether there was anything to delete.
    m_dirty = m_dirty || !m_values.empty();
    m_values.clear();
}

// Looks up by view first, so a key string is built just for a new key. An existing key may change
// type, and setting an equal value still marks the store dirty.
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
    std::string bytes;
    if (!ReadFileBytes(m_file, bytes)) {
        Debug::LogError("Preferences: cannot read " + m_file.string());
        return;
    }
    // With exceptions turned off, malformed text yields a discarded value, which the object test
    // below rejects as well.
    const json document = json::parse(bytes, nullptr, false);
    if (!document.is_object()) {
        Debug::LogError("Preferences: " + m_file.string() + " is not a JSON object; starting empty");
        return;
    }
    for (const auto& [name, value] : document.items()) {
        std::optional<std::string> key = name;
        std::optional<Value> read;
        if (value.is_object()) {
            // The "key" member holds the real key in hex and replaces the member name, which is
            // then just a readable label.
            if (const auto escaped = value.find(kKey); escaped != value.end()) {
                key = FromHex(*escaped);
            }
            read = EscapedValue(value);
        } else {
            read = PlainValue(value);
        }
        // One bad entry does not stop the rest from loading, but it is absent from the map, so the
        // next save that writes leaves it out of the file.
        if (!key || !read) {
            Debug::LogWarning("Preferences: ignoring the value of \"" + name + "\" in " + m_file.string());
            continue;
        }
        m_values.emplace(std::move(*key), std::move(*read));
    }
}

bool Preferences::Save() {
    if (!m_dirty) {
        return true;
    }
    json document = json::object();
    // Keys that are UTF-8 go in first, so the second pass sees every name they take; in a single
    // pass a later plain key could overwrite an escaped entry.
    for (const auto& [key, value] : m_values) {
        if (IsUtf8(key)) {
            json plain = PlainForm(value);
            document[key] = plain.is_null() ? EscapedForm(value) : std::move(plain);
        }
    }
    // A key that is not UTF-8 is stored under a member name of its own, unused by any other key.
    for (const auto& [key, value] : m_values) {
        if (!IsUtf8(key)) {
            std::string name = Runtime::DecodeUtf8(key);
            // If two such keys decode to the same text, the first takes that text and the second
            // takes it with " #1" added.
            for (int suffix = 1; document.contains(name); ++suffix) {
                name = Runtime::DecodeUtf8(key) + " #" + std::to_string(suffix);
            }
            json entry = EscapedForm(value);
            entry[kKey] = Hex(key);
            document[name] = std::move(entry);
        }
    }
    std::error_code error;
    // A failure here is not checked, as opening the temporary file then fails and is reported
    // below.
    std::filesystem::create_directories(m_file.parent_path(), error);
    std::filesystem::path temporary = m_file;
    // The temporary file sits beside the target, so the rename stays within one folder and the old
    // file remains whole until then.
    temporary += ".tmp";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << document.dump(2) << '\n';
        // Flushing brings out buffered write errors, such as a full disk, before the stream is
        // tested.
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
    // Cleared just after the rename succeeds; the failure paths leave it set, so a later Save()
    // tries again.
    m_dirty = false;
    return true;
}

}  // namespace Engine
