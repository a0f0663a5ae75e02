/*
 * Builds the image's quad from the active sprite's texture coordinates and the fill settings.
 */
#include "platform/engine/Image.h"

#include <algorithm>

namespace Engine {

void Image::SetFillAmount(float amount) {
    m_fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

float Image::PixelsPerUnit() const {
    const auto& sprite = ActiveSprite();
    // A sprite of 200 pixels per unit gives 200 / 100 = 2.
    return sprite ? sprite->PixelsPerUnit() / kReferencePixelsPerUnit : 1.0f;
}

void Image::OnPopulateMesh(VertexHelper& toFill) {
    const Rect r = GetPixelAdjustedRect();
    const auto& sprite = ActiveSprite();
    const Vector4 uv = sprite ? sprite->OuterUV() : Vector4{0, 0, 1, 1};
    Vector2 max{r.x + r.width, r.y + r.height};
    Vector2 uvMax{uv.z, uv.w};
    // Position and texture are cut by the same share, so the sprite is cropped, not squeezed: at
    // 0.25, a width of 200 becomes 50 and u from 0.5 to 1 ends at 0.625. Radial fills keep the
    // full quad.
    if (m_type == Type::Filled && m_fillMethod == FillMethod::Horizontal) {
        max.x = r.x + r.width * m_fillAmount;
        uvMax.x = uv.x + (uv.z - uv.x) * m_fillAmount;
    } else if (m_type == Type::Filled && m_fillMethod == FillMethod::Vertical) {
        max.y = r.y + r.height * m_fillAmount;
        uvMax.y = uv.y + (uv.w - uv.y) * m_fillAmount;
    }
    toFill.Clear();
    toFill.AddQuad({r.x, r.y}, max, Color(), {uv.x, uv.y}, uvMax);
}

}  // namespace Engine
