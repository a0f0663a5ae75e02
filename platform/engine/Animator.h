#pragma once

#include <memory>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/RuntimeAnimatorController.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// Plays what its controller describes; only the controller is kept, nothing is animated.
class Animator final : public Component {
public:
    const std::shared_ptr<RuntimeAnimatorController>& Controller() const { return m_controller; }
    void SetController(std::shared_ptr<RuntimeAnimatorController> controller) {
        m_controller = std::move(controller);
    }

private:
    std::shared_ptr<RuntimeAnimatorController> m_controller;
};

TAVRIX_NATIVE_CLASS(Animator, "Engine.Animator", Component);

}  // namespace Engine
