#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/Asset.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// A file's bytes, read as UTF-8 text on request. Loaded from any text or ".bytes" file of the store,
// or made at run time around a text.
class TextAsset : public Asset {
public:
    TextAsset(std::string name, std::string bytes);
    explicit TextAsset(std::string text);

    // Views stay valid while the asset keeps its data.
    std::string_view Text() const { return m_bytes; }
    std::span<const uint8_t> Bytes() const {
        return {reinterpret_cast<const uint8_t*>(m_bytes.data()), m_bytes.size()};
    }

protected:
    void OnUnloadData() override;

private:
    std::string m_bytes;
};

TAVRIX_NATIVE_CLASS(TextAsset, "Engine.TextAsset", Asset);

}  // namespace Engine
