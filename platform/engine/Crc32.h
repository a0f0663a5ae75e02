#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

// The common CRC-32 (reflected polynomial 0xEDB88320, as zip and PNG use), written into bundle files.
uint32_t Crc32(std::string_view bytes);

}  // namespace Engine
