/*
 * Looks up integers and colours by identifier; a miss returns the default without inserting, so
 * reads leave IsEmpty() unchanged.
 */
#include "platform/engine/MaterialPropertyBlock.h"

namespace Engine {

int MaterialPropertyBlock::GetInt(int nameID) const {
    const auto found = m_ints.find(nameID);
    return found == m_ints.end() ? 0 : found->second;
}

Color MaterialPropertyBlock::GetColor(int nameID) const {
    const auto found = m_colors.find(nameID);
    return found == m_colors.end() ? Color{} : found->second;
}

}  // namespace Engine
