#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// A file's bytes, read as UTF-8 text on request. Loaded from any text or ".bytes" file of the store,
// or made at run time around a text.
class TextAsset : public Asset {
public:
    TextAsset(std::string name, std::vector<uint8_t> bytes);
    explicit TextAsset(std::string_view text);

    std::string Text() const { return std::string(m_bytes.begin(), m_bytes.end()); }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

protected:
    void OnUnloadData() override;

private:
    std::vector<uint8_t> m_bytes;
};

TAVRIX_NATIVE_CLASS(TextAsset, "Engine.TextAsset", Asset);

}  // namespace Engine
