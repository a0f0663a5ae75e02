/*
 * Looks up a built-in layer's index by exact, case-sensitive name: "UI" gives 5, "ui" gives -1,
 * and index 3 has no name.
 */
#include "platform/engine/LayerMask.h"

#include <array>
#include <utility>

namespace Engine {

int LayerMask::NameToLayer(std::string_view name) {
    constexpr std::array<std::pair<std::string_view, int>, 5> kLayers = {
        {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}}};
    for (const auto& [layer, index] : kLayers) {
        if (layer == name) {
            return index;
        }
    }
    return -1;
}

}  // namespace Engine
