#include "platform/engine/TextAsset.h"

namespace Engine {

TextAsset::TextAsset(std::string name, std::vector<uint8_t> bytes)
    : Asset(std::move(name)), m_bytes(std::move(bytes)) {}

TextAsset::TextAsset(std::string_view text) : m_bytes(text.begin(), text.end()) {}

void TextAsset::OnUnloadData() {
    m_bytes.clear();
    m_bytes.shrink_to_fit();
}

}  // namespace Engine
