/*
 * Translates platform values to names and back by scanning one shared table, so both directions
 * agree.
 */
#include "platform/engine/RuntimePlatform.h"

#include <array>
#include <utility>

namespace Engine {
namespace {

// The size must equal the number of rows: a spare slot would be zero-filled and pair MacEditor
// with an empty name.
constexpr std::array<std::pair<RuntimePlatform, std::string_view>, 7> kNames{{
    {RuntimePlatform::MacEditor, "MacEditor"},
    {RuntimePlatform::MacPlayer, "MacPlayer"},
    {RuntimePlatform::WindowsPlayer, "WindowsPlayer"},
    {RuntimePlatform::WindowsEditor, "WindowsEditor"},
    {RuntimePlatform::IPhonePlayer, "IPhonePlayer"},
    {RuntimePlatform::Android, "Android"},
    {RuntimePlatform::LinuxPlayer, "LinuxPlayer"},
}};

}  // namespace

std::string_view PlatformName(RuntimePlatform platform) {
    for (const auto& [value, name] : kNames) {
        if (value == platform) {
            return name;
        }
    }
    // Reached for values outside the table, such as 9 cast to the enum.
    return {};
}

std::optional<RuntimePlatform> ParsePlatform(std::string_view name) {
    for (const auto& [value, member] : kNames) {
        if (member == name) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace Engine
