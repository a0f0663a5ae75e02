#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/BinaryAsset.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// The bytes of a shader (".shader"). Warm-up stands for the engine compiling a shader ahead of its
// first use; here it is a flag that tells whether that happened.
class Shader final : public BinaryAsset {
public:
    Shader(std::string name, std::vector<uint8_t> bytes);
    ~Shader() override;

    bool IsWarmedUp() const;

    // Warms up every shader that is alive and not destroyed.
    static void WarmupAllShaders();
    // The identifier of a shader property name, for property blocks; the same name gives the same one.
    static int PropertyToID(std::string_view name);

private:
    bool m_warmedUp = false;
};

TAVRIX_NATIVE_CLASS(Shader, "Engine.Shader", BinaryAsset);

}  // namespace Engine
