#pragma once

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color32.h"
#include "platform/engine/Material.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/Rect.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/VertexHelper.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// A UI element that draws a mesh of its own over its object's rectangle. Nothing is drawn here: the
// mesh is rebuilt whenever the graphic is marked dirty, and kept for reading.
class Graphic : public Behaviour {
public:
    Color32 Color() const { return m_color; }
    void SetColor(Color32 color) { m_color = color; }
    const std::shared_ptr<Engine::Material>& Material() const { return m_material; }
    void SetMaterial(std::shared_ptr<Engine::Material> material) { m_material = std::move(material); }
    bool UseLegacyMeshGeneration() const { return m_useLegacyMeshGeneration; }
    void SetUseLegacyMeshGeneration(bool legacy) { m_useLegacyMeshGeneration = legacy; }

    Ptr<Engine::RectTransform> GetRectTransform() const;
    // The rectangle in its own space; empty without a rectangle transform.
    Rect GetPixelAdjustedRect() const;

    // Rebuilds the mesh now.
    void SetVerticesDirty();
    const VertexHelper& Mesh() const { return m_mesh; }

protected:
    // The default: one quad over the rectangle in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper& toFill);

private:
    Color32 m_color;
    std::shared_ptr<Engine::Material> m_material;
    VertexHelper m_mesh;
    bool m_useLegacyMeshGeneration = true;
};

TAVRIX_NATIVE_CLASS(Graphic, "Engine.Graphic", Behaviour);

}  // namespace Engine
