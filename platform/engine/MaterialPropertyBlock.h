#pragma once

#include <map>

#include "platform/runtime/NativeType.h"

namespace Engine {

// Per-renderer property values laid over its material without copying it; integers by property
// identifier (Shader::PropertyToID).
class MaterialPropertyBlock final {
public:
    // 0 for a property never set.
    int GetInt(int nameID) const;
    void SetInt(int nameID, int value) { m_ints[nameID] = value; }
    bool IsEmpty() const { return m_ints.empty(); }

private:
    std::map<int, int> m_ints;
};

TAVRIX_NATIVE_CLASS(MaterialPropertyBlock, "Engine.MaterialPropertyBlock");

}  // namespace Engine
