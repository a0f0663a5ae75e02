/*
 * Builds the mesh of a filled, nine-sliced image by cutting its grid at the fill amount.
 * OnPopulateMesh picks between this path and the base image's own mesh. GenerateSlicedSprite
 * scales the sprite's borders, fits them through GetAdjustedBorders, lays out four lines per axis,
 * pulls one line back to the fill point and emits the remaining cells through AddQuad. The line
 * arrays are members but are refilled on each call, so nothing carries over between builds.
 */
#include "ui/ExtendImage.h"

namespace ExtendUI {
namespace {

// Returns a reference, so callers can move a line in place on whichever axis is filling.
float& Axis(Engine::Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// For axis 0 or 1, `axis` picks the near border (x or y) and `axis + 2` the far one (z or w).
float& Element(Engine::Vector4& v, int index) {
    switch (index) {
        case 0:
            return v.x;
        case 1:
            return v.y;
        case 2:
            return v.z;
        default:
            return v.w;
    }
}

// `s` must not be zero. A border of 20 with 2 pixels per unit becomes 10.
Engine::Vector4 Scaled(Engine::Vector4 v, float s) {
    return {v.x / s, v.y / s, v.z / s, v.w / s};
}

// The part of `whole` that `part` takes; nothing of an empty whole.
float Share(float part, float whole) {
    return whole > 0.0f ? part / whole : 0.0f;
}

// How far a line moves back toward the one before it: a band of no width moves nothing.
float Cut(float fill, float start, float width) {
    // With fill 0.1, start 0 and width 0.4, the line moves back by 0.75 of the band, leaving the
    // filled quarter.
    return width > 0.0f ? 1.0f - (fill - start) / width : 0.0f;
}

}  // namespace

void ExtendImage::OnPopulateMesh(Engine::VertexHelper& toFill) {
    if (hotfix_OnPopulateMesh) {
        return hotfix_OnPopulateMesh.Invoke<void>(this, &toFill);
    }
    const auto& sprite = ActiveSprite();
    const Engine::Rect r = GetPixelAdjustedRect();
    // Every other case, including a sprite without borders, keeps the base image's mesh.
    const bool cuts =
        GetType() == Type::Filled && m_SlicedClipMode &&
        (GetFillMethod() == FillMethod::Horizontal || GetFillMethod() == FillMethod::Vertical) && sprite &&
        !(sprite->Border() == Engine::Vector4{});
    // A rectangle of no size has no grid to cut.
    if (cuts && r.width != 0.0f && r.height != 0.0f) {
        GenerateSlicedSprite(toFill);
    } else {
        Engine::Image::OnPopulateMesh(toFill);
    }
}

Engine::Vector4 ExtendImage::GetAdjustedBorders(Engine::Vector4 border, Engine::Rect adjustedRect) {
    if (hotfix_GetAdjustedBorders) {
        return hotfix_GetAdjustedBorders.Invoke<Engine::Vector4>(this, border, adjustedRect);
    }
    Engine::Vector2 original = GetRectTransform() ? GetRectTransform()->GetRect().Size() : Engine::Vector2{};
    Engine::Vector2 adjusted = adjustedRect.Size();
    for (int axis = 0; axis <= 1; ++axis) {
        float& nearBorder = Element(border, axis);
        float& farBorder = Element(border, axis + 2);
        // A zero size on the own rectangle skips the scaling, which would otherwise divide by
        // zero.
        if (Axis(original, axis) != 0.0f) {
            const float ratio = Axis(adjusted, axis) / Axis(original, axis);
            nearBorder *= ratio;
            farBorder *= ratio;
        }
        const float combined = nearBorder + farBorder;
        // Borders of 30 and 30 in a width of 40 shrink by 2/3 to 20 each. Without this the two
        // inner lines would cross.
        if (combined != 0.0f && Axis(adjusted, axis) < combined) {
            const float ratio = Axis(adjusted, axis) / combined;
            nearBorder *= ratio;
            farBorder *= ratio;
        }
    }
    return border;
}

void ExtendImage::GenerateSlicedSprite(Engine::VertexHelper& toFill) {
    if (hotfix_GenerateSlicedSprite) {
        return hotfix_GenerateSlicedSprite.Invoke<void>(this, &toFill);
    }
    const auto& sprite = ActiveSprite();
    const Engine::Vector4 outer = sprite ? sprite->OuterUV() : Engine::Vector4{};
    const Engine::Vector4 inner = sprite ? sprite->InnerUV() : Engine::Vector4{};
    const float pixels = PixelsPerUnit();
    const Engine::Rect r = GetPixelAdjustedRect();
    const Engine::Vector4 padding = Scaled(sprite ? sprite->Padding() : Engine::Vector4{}, pixels);
    const Engine::Vector4 border =
        GetAdjustedBorders(Scaled(sprite ? sprite->Border() : Engine::Vector4{}, pixels), r);

    auto& v = s_VertScratch;
    auto& uv = s_UVScratch;
    const Engine::Vector2 origin{r.x, r.y};
    // Each entry holds one x line and one y line, not a corner of the image; a grid point takes
    // its x and y from separate entries.
    v[0] = Engine::Vector2{padding.x, padding.y} + origin;
    v[1] = Engine::Vector2{border.x, border.y} + origin;
    v[2] = Engine::Vector2{r.width - border.z, r.height - border.w} + origin;
    v[3] = Engine::Vector2{r.width - padding.z, r.height - padding.w} + origin;
    uv[0] = {outer.x, outer.y};
    uv[1] = {inner.x, inner.y};
    uv[2] = {inner.z, inner.w};
    uv[3] = {outer.z, outer.w};

    const int axis = GetFillMethod() == FillMethod::Horizontal ? 0 : 1;
    const float f = FillAmount();
    // The shares are measured before any line moves and exclude the padding. A length of 100 with
    // borders of 20 gives 0.2, 0.6 and 0.2.
    const float total = Axis(v[3], axis) - Axis(v[0], axis);
    const float k = Share(Axis(v[1], axis) - Axis(v[0], axis), total);
    const float m = Share(Axis(v[2], axis) - Axis(v[1], axis), total);
    const float rest = Share(Axis(v[3], axis) - Axis(v[2], axis), total);
    int bands = 3;
    if (f < k) {
        bands = 1;
        const float a = Cut(f, 0.0f, k);
        Axis(v[1], axis) -= a * (Axis(v[1], axis) - Axis(v[0], axis));
        Axis(uv[1], axis) -= a * (Axis(uv[1], axis) - Axis(uv[0], axis));
    } else if (f < k + m) {
        bands = 2;
        Axis(v[2], axis) -= Cut(f, k, m) * (Axis(v[2], axis) - Axis(v[1], axis));
    } else {
        const float a = Cut(f, k + m, rest);
        Axis(v[3], axis) -= a * (Axis(v[3], axis) - Axis(v[2], axis));
        Axis(uv[3], axis) -= a * (Axis(uv[3], axis) - Axis(uv[2], axis));
    }

    toFill.Clear();
    // Only the filling axis loses bands; the other one keeps all three.
    const int columns = axis == 0 ? bands : 3;
    const int rows = axis == 1 ? bands : 3;
    for (int x = 0; x < columns; ++x) {
        for (int y = 0; y < rows; ++y) {
            // Cell 1,1 is the centre, left out when the image draws only its frame.
            if (!FillCenter() && x == 1 && y == 1) {
                continue;
            }
            AddQuad(toFill, {v[x].x, v[y].y}, {v[x + 1].x, v[y + 1].y}, Color(), {uv[x].x, uv[y].y},
                    {uv[x + 1].x, uv[y + 1].y});
        }
    }
}

void ExtendImage::AddQuad(Engine::VertexHelper& vertexHelper, Engine::Vector2 posMin, Engine::Vector2 posMax,
                          Engine::Color32 color, Engine::Vector2 uvMin, Engine::Vector2 uvMax) {
    if (hotfix_AddQuad) {
        return hotfix_AddQuad.Invoke<void>(&vertexHelper, posMin, posMax, color, uvMin, uvMax);
    }
    vertexHelper.AddQuad(posMin, posMax, color, uvMin, uvMax);
}

}  // namespace ExtendUI
