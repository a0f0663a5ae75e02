#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Ecs {

// A handle to an entity. The index alone is a valid key among live entities; the version tells a reused
// index from its earlier owners. A negative index is a command buffer's placeholder.
struct Entity {
    int32_t index = 0;
    int32_t version = 0;

    static constexpr Entity Null() { return {}; }
    constexpr bool IsNull() const { return index == 0 && version == 0; }
    constexpr bool IsDeferred() const { return index < 0; }

    friend constexpr bool operator==(Entity a, Entity b) = default;
    friend constexpr bool operator<(Entity a, Entity b) {
        return a.index != b.index ? a.index < b.index : a.version < b.version;
    }
};

}  // namespace Ecs

template <>
struct std::hash<Ecs::Entity> {
    size_t operator()(Ecs::Entity e) const noexcept {
        return std::hash<uint64_t>()((uint64_t(uint32_t(e.index)) << 32) | uint32_t(e.version));
    }
};
