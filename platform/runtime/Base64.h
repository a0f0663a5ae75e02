#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Runtime {

// The standard alphabet with "=" padding, as the runtime's Convert class writes it.
std::string ToBase64(std::span<const std::uint8_t> bytes);
// FormatException for a text that is not whole groups of four characters of the alphabet, with
// padding at most at the end.
std::vector<std::uint8_t> FromBase64(std::string_view text);

}  // namespace Runtime
