/*
 * Hashes bytes as unsigned values, so non-ASCII text gives the same result whether or not char is
 * signed.
 */
#include "platform/engine/StringHash.h"

namespace Engine {

int32_t StringHash(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}

}  // namespace Engine
