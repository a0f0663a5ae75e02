#pragma once

#include <cstdint>

#include "platform/ecs/TypeSet.h"

namespace Ecs {

enum class QueryOptions : uint8_t { Default = 0, IncludeDisabled = 1, IncludePrefab = 2 };

constexpr QueryOptions operator|(QueryOptions a, QueryOptions b) {
    return QueryOptions(uint8_t(a) | uint8_t(b));
}
constexpr bool HasOption(QueryOptions set, QueryOptions option) {
    return (uint8_t(set) & uint8_t(option)) != 0;
}

// What a query matches: every type of All, at least one of Any (when Any is not empty), none of None.
// Disabled and template entities match only when an option or a named marker asks for them.
// ReadOnly marks declare intent and change nothing.
struct QueryDesc {
    TypeSet all;
    TypeSet any;
    TypeSet none;
    TypeSet readOnly;
    QueryOptions options = QueryOptions::Default;

    template <class... Ts>
    QueryDesc& All() {
        all |= TypeSet::Of<Ts...>();
        return *this;
    }
    template <class... Ts>
    QueryDesc& Any() {
        any |= TypeSet::Of<Ts...>();
        return *this;
    }
    template <class... Ts>
    QueryDesc& None() {
        none |= TypeSet::Of<Ts...>();
        return *this;
    }
    template <class... Ts>
    QueryDesc& ReadOnly() {
        readOnly |= TypeSet::Of<Ts...>();
        return *this;
    }
    QueryDesc& Options(QueryOptions value) {
        options = value;
        return *this;
    }
};

}  // namespace Ecs
