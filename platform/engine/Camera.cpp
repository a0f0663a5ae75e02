/*
 * Converts points between world space and screen pixels by scaling their offset from the camera's
 * position, and finds the current application's first camera. Both conversions take their scales
 * from HalvesOf, which reads the screen on each call, so no scale is cached. One conversion undoes
 * the other, up to rounding, while screen, size and camera position stay the same.
 */
#include "platform/engine/Camera.h"

#include "platform/engine/Application.h"
#include "platform/engine/Transform.h"

namespace Engine {
namespace {

// Half the screen in pixels and half the view in world units.
struct Halves {
    float screenX;
    float screenY;
    float worldX;
    float worldY;
};

Halves HalvesOf(float orthographicSize) {
    const Application* application = Application::Current();
    const float width = application ? float(application->GetScreen().Width()) : 1.0f;
    const float height = application ? float(application->GetScreen().Height()) : 1.0f;
    // The world width follows the screen's aspect: 1920 by 1080 pixels at size 5 give halves of
    // 960, 540, about 8.89 and 5.
    return {width / 2, height / 2, orthographicSize * width / height, orthographicSize};
}

}  // namespace

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Halves h = HalvesOf(m_orthographicSize);
    const Vector3 eye = GetTransform()->Position();
    return {(world.x - eye.x) / h.worldX * h.screenX + h.screenX,
            (world.y - eye.y) / h.worldY * h.screenY + h.screenY, world.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Halves h = HalvesOf(m_orthographicSize);
    const Vector3 eye = GetTransform()->Position();
    return {(screen.x - h.screenX) / h.screenX * h.worldX + eye.x,
            (screen.y - h.screenY) / h.screenY * h.worldY + eye.y, screen.z};
}

Ptr<Camera> Camera::Main() {
    Application* application = Application::Current();
    return application ? application->FindObjectOfType<Camera>() : Ptr<Camera>();
}

}  // namespace Engine
