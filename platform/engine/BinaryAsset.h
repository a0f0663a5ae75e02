#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// An asset kind that nothing here decodes (audio, animation, shaders, fonts, ...): it keeps the
// bytes of its file so that the kinds can be loaded, held, unloaded and told apart.
class BinaryAsset : public Asset {
public:
    BinaryAsset(std::string name, std::vector<uint8_t> bytes);

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

protected:
    void OnUnloadData() override;

private:
    std::vector<uint8_t> m_bytes;
};

TAVRIX_NATIVE_CLASS(BinaryAsset, "Engine.BinaryAsset", Asset);

}  // namespace Engine
