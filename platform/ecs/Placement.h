#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Ecs {

// Identifies a system class without needing its definition, so declarations may name siblings that
// are defined later.
using SystemKey = const void*;
template <class S>
SystemKey KeyOf() {
    static const char s_key = 0;
    return &s_key;
}

// The class's own name without namespaces, as the compiler spells it.
template <class S>
constexpr std::string_view ShortTypeName() {
    std::string_view name = __PRETTY_FUNCTION__;
    const size_t start = name.find("S = ") + 4;
    name = name.substr(start, name.find_first_of(";]", start) - start);
    const size_t scope = name.rfind("::", name.find('<'));
    return scope == std::string_view::npos ? name : name.substr(scope + 2);
}

enum class Band : uint8_t { None, First, Last };

// Where a system class runs: its parent group, an optional band in that group, update-before and
// update-after constraints on siblings, and whether it updates even when its queries match nothing.
// Each class declares its own with `static Placement Place()`.
struct Placement {
    SystemKey group = nullptr;  // null: a root phase of the world
    Band band = Band::None;
    std::vector<SystemKey> before;
    std::vector<SystemKey> after;
    bool alwaysUpdate = false;

    static Placement Root() { return {}; }
    template <class Group>
    static Placement In() {
        Placement placement;
        placement.group = KeyOf<Group>();
        return placement;
    }
    Placement& First() {
        band = Band::First;
        return *this;
    }
    Placement& Last() {
        band = Band::Last;
        return *this;
    }
    template <class... Ts>
    Placement& Before() {
        (before.push_back(KeyOf<Ts>()), ...);
        return *this;
    }
    template <class... Ts>
    Placement& After() {
        (after.push_back(KeyOf<Ts>()), ...);
        return *this;
    }
    Placement& AlwaysUpdate() {
        alwaysUpdate = true;
        return *this;
    }
};

}  // namespace Ecs
