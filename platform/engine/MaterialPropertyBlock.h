#pragma once

#include <map>

#include "platform/engine/Color.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// Per-renderer property values laid over its material without copying it; integers and colours by
// property identifier (Shader::PropertyToID).
class MaterialPropertyBlock final {
public:
    // 0 for a property never set.
    int GetInt(int nameID) const;
    void SetInt(int nameID, int value) { m_ints[nameID] = value; }
    // Clear (all channels 0) for a property never set.
    Color GetColor(int nameID) const;
    void SetColor(int nameID, Color value) { m_colors[nameID] = value; }
    bool IsEmpty() const { return m_ints.empty() && m_colors.empty(); }

private:
    std::map<int, int> m_ints;
    std::map<int, Color> m_colors;
};

TAVRIX_NATIVE_CLASS(MaterialPropertyBlock, "Engine.MaterialPropertyBlock");

}  // namespace Engine
