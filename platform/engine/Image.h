#pragma once

#include <memory>

#include "platform/engine/Graphic.h"
#include "platform/engine/Sprite.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// A graphic showing a sprite. Its own mesh is one quad over the rectangle, cut along the fill axis by
// the fill amount for a horizontal or vertical fill, growing from the left or the bottom.
class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    // The canvas's reference: a sprite of this many pixels per unit shows one pixel per unit.
    static constexpr float kReferencePixelsPerUnit = 100.0f;

    const std::shared_ptr<Engine::Sprite>& Sprite() const { return m_sprite; }
    void SetSprite(std::shared_ptr<Engine::Sprite> sprite) { m_sprite = std::move(sprite); }
    const std::shared_ptr<Engine::Sprite>& OverrideSprite() const { return m_overrideSprite; }
    void SetOverrideSprite(std::shared_ptr<Engine::Sprite> sprite) { m_overrideSprite = std::move(sprite); }
    // The override sprite, else the sprite.
    const std::shared_ptr<Engine::Sprite>& ActiveSprite() const {
        return m_overrideSprite ? m_overrideSprite : m_sprite;
    }
    Type GetType() const { return m_type; }
    void SetType(Type type) { m_type = type; }
    Engine::Image::FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(Engine::Image::FillMethod method) { m_fillMethod = method; }
    float FillAmount() const { return m_fillAmount; }
    // Clamped into [0, 1].
    void SetFillAmount(float amount);
    bool FillCenter() const { return m_fillCenter; }
    void SetFillCenter(bool fill) { m_fillCenter = fill; }
    // Sprite pixels per rectangle unit.
    float PixelsPerUnit() const;

protected:
    void OnPopulateMesh(VertexHelper& toFill) override;

private:
    std::shared_ptr<Engine::Sprite> m_sprite;
    std::shared_ptr<Engine::Sprite> m_overrideSprite;
    Type m_type = Type::Simple;
    Engine::Image::FillMethod m_fillMethod = FillMethod::Horizontal;
    float m_fillAmount = 1.0f;
    bool m_fillCenter = true;
};

TAVRIX_NATIVE_CLASS(Image, "Engine.Image", Graphic);
TAVRIX_NATIVE_TYPE(Image::Type, "Engine.Image+Type");
TAVRIX_NATIVE_TYPE(Image::FillMethod, "Engine.Image+FillMethod");

}  // namespace Engine
