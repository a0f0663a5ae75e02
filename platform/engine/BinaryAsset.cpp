/*
 * Takes over an asset's raw bytes and, on unload, releases their memory too, which clear() alone
 * would keep.
 */
#include "platform/engine/BinaryAsset.h"

namespace Engine {

BinaryAsset::BinaryAsset(std::string name, std::vector<uint8_t> bytes)
    : Asset(std::move(name)), m_bytes(std::move(bytes)) {}

void BinaryAsset::OnUnloadData() {
    m_bytes.clear();
    m_bytes.shrink_to_fit();
}

}  // namespace Engine
