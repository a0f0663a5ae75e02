#pragma once

#include <memory>
#include <utility>

#include "platform/engine/BinaryAsset.h"
#include "platform/engine/Material.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// The bytes of a font (".ttf", ".otf") and its material.
class Font final : public BinaryAsset {
public:
    using BinaryAsset::BinaryAsset;

    // The material its glyphs are drawn with, shared by every text of the font.
    const std::shared_ptr<Engine::Material>& Material() const { return m_material; }
    void SetMaterial(std::shared_ptr<Engine::Material> material) { m_material = std::move(material); }

private:
    std::shared_ptr<Engine::Material> m_material;
};

TAVRIX_NATIVE_CLASS(Font, "Engine.Font", BinaryAsset);

}  // namespace Engine
