#pragma once

#include <memory>

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ptr.h"
#include "platform/runtime/Delegate.h"

namespace UI {

// Plays its clip on its object's animator and calls back each time the clip's length of scaled time
// has passed since it was enabled or last called back.
class UIEffect : public Engine::Behaviour {
public:
    std::shared_ptr<Engine::AnimationClip> m_clip;
    Runtime::Delegate<void()> m_callback;
    float m_time = 0.0f;
    float m_timer = 0.0f;
    Engine::Ptr<Engine::Animator> m_animator;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    TAVRIX_HOOKABLE(UIEffect, "UI.UIEffect", Engine::Behaviour);
    TAVRIX_HOTFIX(Awake);
    TAVRIX_HOTFIX(OnEnable);
    TAVRIX_HOTFIX(Update);
};

}  // namespace UI
