#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/runtime/NativeType.h"

namespace Engine {

// The platform the application runs on, as code that differs per platform reads it.
enum class RuntimePlatform : int32_t {
    MacEditor = 0,
    MacPlayer = 1,
    WindowsPlayer = 2,
    WindowsEditor = 3,
    IPhonePlayer = 4,
    Android = 5,
    LinuxPlayer = 6,
};

// The member name, such as "Android".
std::string_view PlatformName(RuntimePlatform platform);
// The member of that exact (case-sensitive) name, or nothing.
std::optional<RuntimePlatform> ParsePlatform(std::string_view name);

TAVRIX_NATIVE_TYPE(RuntimePlatform, "Engine.RuntimePlatform");

}  // namespace Engine
