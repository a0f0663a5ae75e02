#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

// The platform's one 32-bit string hash (FNV-1a over the UTF-8 bytes), used for every id made from
// text. Such ids are compared only with ids computed the same way during the same run and are never
// written to a file, so the function may change between builds.
int32_t StringHash(std::string_view text);

}  // namespace Engine
