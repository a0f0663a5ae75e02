#pragma once

#include <array>

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Color32.h"
#include "platform/engine/Image.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector4.h"
#include "platform/engine/VertexHelper.h"

namespace ExtendUI {

// An image whose horizontal or vertical fill cuts a nine-sliced sprite instead of squeezing it, so
// that a bar keeps its end caps while it fills.
class ExtendImage : public Engine::Image {
public:
    void GenerateSlicedSprite(Engine::VertexHelper& toFill);
    // The borders scaled to `adjustedRect` as the own rectangle is, then shrunk to fit it.
    Engine::Vector4 GetAdjustedBorders(Engine::Vector4 border, Engine::Rect adjustedRect);
    static void AddQuad(Engine::VertexHelper& vertexHelper, Engine::Vector2 posMin, Engine::Vector2 posMax,
                        Engine::Color32 color, Engine::Vector2 uvMin, Engine::Vector2 uvMax);

    bool m_SlicedClipMode = false;

protected:
    void OnPopulateMesh(Engine::VertexHelper& toFill) override;

private:
    TAVRIX_HOOKABLE(ExtendImage, "ExtendUI.ExtendImage", Engine::Image);
    TAVRIX_HOTFIX(GenerateSlicedSprite);
    TAVRIX_HOTFIX(GetAdjustedBorders);
    TAVRIX_HOTFIX(AddQuad);
    TAVRIX_HOTFIX(OnPopulateMesh);

    // The grid's four lines on each axis and their texture coordinates.
    std::array<Engine::Vector2, 4> s_VertScratch{};
    std::array<Engine::Vector2, 4> s_UVScratch{};
};

}  // namespace ExtendUI
