/*
 * Holds the bytes in one string; unloading also asks for its capacity back, since clearing alone
 * would keep the memory reserved.
 */
#include "platform/engine/TextAsset.h"

namespace Engine {

TextAsset::TextAsset(std::string name, std::string bytes)
    : Asset(std::move(name)), m_bytes(std::move(bytes)) {}

TextAsset::TextAsset(std::string text) : m_bytes(std::move(text)) {}

void TextAsset::OnUnloadData() {
    m_bytes.clear();
    m_bytes.shrink_to_fit();
}

}  // namespace Engine
