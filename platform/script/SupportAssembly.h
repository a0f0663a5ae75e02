#pragma once

#include <cstddef>
#include <span>

namespace Script {

// The support assembly's image, built from managed/ and embedded at build time.
std::span<const std::byte> SupportAssembly();

}  // namespace Script
