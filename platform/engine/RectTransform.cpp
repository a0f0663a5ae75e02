/*
 * Copies size and anchors into a new component; a field added to the class must be copied here
 * too.
 */
#include "platform/engine/RectTransform.h"

namespace Engine {

std::shared_ptr<Component> RectTransform::CloneComponent() const {
    auto copy = std::make_shared<RectTransform>();
    copy->m_size = m_size;
    copy->m_anchorMin = m_anchorMin;
    copy->m_anchorMax = m_anchorMax;
    return copy;
}

}  // namespace Engine
