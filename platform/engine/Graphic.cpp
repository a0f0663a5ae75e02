/*
 * Builds a graphic's mesh from its object's rectangle at the moment SetVerticesDirty is called;
 * changing the colour or the rectangle leaves the old mesh until the next call.
 */
#include "platform/engine/Graphic.h"

#include "platform/engine/WorldObject.h"

namespace Engine {

Ptr<RectTransform> Graphic::GetRectTransform() const {
    const Ptr<WorldObject> object = GetWorldObject();
    return object ? object->GetComponent<RectTransform>() : nullptr;
}

Rect Graphic::GetPixelAdjustedRect() const {
    const Ptr<RectTransform> rect = GetRectTransform();
    return rect ? rect->GetRect() : Rect{};
}

void Graphic::SetVerticesDirty() {
    m_mesh.Clear();
    OnPopulateMesh(m_mesh);
}

void Graphic::OnPopulateMesh(VertexHelper& toFill) {
    const Rect r = GetPixelAdjustedRect();
    // Overrides may call this with a filled helper, so it starts from empty.
    toFill.Clear();
    toFill.AddQuad({r.x, r.y}, {r.x + r.width, r.y + r.height}, m_color, {0, 0}, {1, 1});
}

}  // namespace Engine
