#include "ui/UIEffect.h"

#include "platform/engine/Application.h"

namespace UI {

void UIEffect::Awake() {
    if (hotfix_Awake) {
        return hotfix_Awake.Invoke<void>(this);
    }
    m_time = m_clip ? m_clip->Length() : 0.0f;
    m_animator = GetWorldObject()->GetComponent<Engine::Animator>();
}

void UIEffect::OnEnable() {
    if (hotfix_OnEnable) {
        return hotfix_OnEnable.Invoke<void>(this);
    }
    m_timer = 0.0f;
    if (m_animator && m_clip) {
        m_animator->Play(m_clip->Name());
    }
}

void UIEffect::Update() {
    if (hotfix_Update) {
        return hotfix_Update.Invoke<void>(this);
    }
    m_timer += GetWorldObject()->GetApplication().GetTime().DeltaTime();
    if (m_timer >= m_time) {
        if (m_callback) {
            m_callback();
        }
        m_timer = 0.0f;
    }
}

}  // namespace UI
