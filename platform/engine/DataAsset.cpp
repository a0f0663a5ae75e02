/*
 * Keeps a process-wide list of data asset kinds, searched linearly by C++ type or by full name.
 * Each kind records only its direct base, and IsKindOf follows those links upwards through
 * repeated lookups.
 */
#include "platform/engine/DataAsset.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

namespace Engine {
namespace {

std::vector<DataAsset::Kind>& Kinds() {
    static std::vector<DataAsset::Kind> kinds;
    return kinds;
}

}  // namespace

bool DataAsset::Read(const nlohmann::json&) {
    return true;
}

void DataAsset::Register(Kind kind) {
    // The first registration of a type wins; a repeat is dropped, even under another name.
    if (!FindKind(kind.type)) {
        Kinds().push_back(std::move(kind));
    }
}

const DataAsset::Kind* DataAsset::FindKind(std::type_index type) {
    const auto& kinds = Kinds();
    const auto found =
        std::find_if(kinds.begin(), kinds.end(), [&](const Kind& k) { return k.type == type; });
    // Points into the vector, so a later registration may invalidate it.
    return found == kinds.end() ? nullptr : &*found;
}

const DataAsset::Kind* DataAsset::FindKind(std::string_view fullName) {
    const auto& kinds = Kinds();
    const auto found =
        std::find_if(kinds.begin(), kinds.end(), [&](const Kind& k) { return k.fullName == fullName; });
    return found == kinds.end() ? nullptr : &*found;
}

bool DataAsset::IsKindOf(std::type_index type, std::type_index base) {
    for (std::type_index current = type;;) {
        // Compared before the lookup, so a base that is not itself registered, such as DataAsset,
        // still matches.
        if (current == base) {
            return true;
        }
        const Kind* kind = FindKind(current);
        if (!kind) {
            return false;
        }
        current = kind->directBase;
    }
}

}  // namespace Engine
