#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/Vector3.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// A view of the world, placed by its object's transform; nothing is drawn. The orthographic size is
// half the visible height in world units.
class Camera final : public Component {
public:
    float OrthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size) { m_orthographicSize = size; }

    // Between world and screen pixels (origin lower left) of the current application's screen, for an
    // orthographic view along the world's z axis centred on the camera's position; z is kept.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

    // The first camera, in creation order, on an active object of the current application; absent when
    // there is none.
    static Ptr<Camera> Main();

private:
    float m_orthographicSize = 5.0f;
};

TAVRIX_NATIVE_CLASS(Camera, "Engine.Camera", Component);

}  // namespace Engine
