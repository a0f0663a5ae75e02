#include "platform/engine/MaterialPropertyBlock.h"

namespace Engine {

int MaterialPropertyBlock::GetInt(int nameID) const {
    const auto found = m_ints.find(nameID);
    return found == m_ints.end() ? 0 : found->second;
}

}  // namespace Engine
