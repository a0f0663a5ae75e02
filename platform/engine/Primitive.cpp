/*
 * Assembles a quad in the current application from a mesh filter, a renderer and a collider.
 */
#include "platform/engine/Primitive.h"

#include <memory>

#include "platform/engine/Application.h"
#include "platform/engine/Mesh.h"
#include "platform/engine/MeshRenderer.h"

namespace Engine {

Ptr<WorldObject> CreatePrimitive(PrimitiveType) {
    Application* application = Application::Current();
    if (!application) {
        return nullptr;
    }
    const Ptr<WorldObject> object = application->CreateWorldObject("Quad");
    // Each call makes its own mesh, so editing one quad's vertices leaves the others unchanged.
    auto mesh = std::make_shared<Mesh>("Quad");
    // Vertices 0 and 1 are opposite corners, as are 2 and 3; code that reads them by index depends
    // on this order.
    mesh->vertices = {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}};
    object->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    object->AddComponent<MeshRenderer>();
    object->AddComponent<MeshCollider>();
    return object;
}

}  // namespace Engine
