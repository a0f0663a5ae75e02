#include "platform/engine/Camera.h"

#include "platform/engine/Application.h"

namespace Engine {

Ptr<Camera> Camera::Main() {
    Application* application = Application::Current();
    return application ? application->FindObjectOfType<Camera>() : Ptr<Camera>();
}

}  // namespace Engine
