// The preferences file: any bytes load without an escape, what cannot be read logged and skipped;
// then values set from the same input over what was read (keys and texts of any bytes, floats of
// any bits) all read back equal after a save and a fresh load.
#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <variant>

#include "fuzz/FuzzInput.h"
#include "platform/engine/Preferences.h"

namespace {

using Value = std::variant<int, float, std::string>;

bool Same(const Value& set, const Engine::Preferences& prefs, const std::string& key) {
    if (const int* integer = std::get_if<int>(&set)) {
        return prefs.GetInt(key, ~*integer) == *integer;
    }
    if (const float* number = std::get_if<float>(&set)) {
        const float read = prefs.GetFloat(key, std::isnan(*number) ? 0.0f : NAN);
        return std::isnan(*number) ? std::isnan(read) && std::signbit(read) == std::signbit(*number)
                                   : std::bit_cast<uint32_t>(read) == std::bit_cast<uint32_t>(*number);
    }
    const std::string& text = std::get<std::string>(set);
    return prefs.HasKey(key) && prefs.GetString(key, text + "x") == text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::SilenceLog();
    const std::filesystem::path file = Fuzz::ScratchFolder() / "preferences.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::map<std::string, Value> set;
    {
        Engine::Preferences prefs(file);
        // Before the input's own values, which may set this key too.
        prefs.SetInt("written", 1);
        Fuzz::FuzzInput input(data, size);
        for (int count = input.Take<uint8_t>() % 8; count > 0; --count) {
            const uint8_t kind = input.Take<uint8_t>() % 3;
            const std::string key = input.TakeText();
            if (kind == 0) {
                set[key] = input.Take<int>();
                prefs.SetInt(key, std::get<int>(set[key]));
            } else if (kind == 1) {
                set[key] = input.Take<float>();
                prefs.SetFloat(key, std::get<float>(set[key]));
            } else {
                set[key] = input.TakeText();
                prefs.SetString(key, std::get<std::string>(set[key]));
            }
        }
        TAVRIX_FUZZ_CHECK(prefs.Save());
    }
    const Engine::Preferences reloaded(file);
    TAVRIX_FUZZ_CHECK(reloaded.GetInt("written") == 1 || set.contains("written"));
    for (const auto& [key, value] : set) {
        TAVRIX_FUZZ_CHECK(Same(value, reloaded, key));
    }
    return 0;
}
