#pragma once

#include <cstdint>

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"
#include "ui/MaterialPropertyBlockWrapper.h"

// Plays a texture-array flipbook on its own object, one slice per interval, through the object's
// property block wrapper ("_ArrIndex"), and ends the object's life once `m_lifeTime` has passed since
// the last slice change (never for 0 or less).
class SimpleEffectDriver : public Engine::Behaviour {
public:
    static const int32_t Index;

    void SetPosition(Engine::Vector3 localPosition);
    // Back to slice 0.
    void ResetTimer();

    bool m_loop = false;
    // Below 1 counts as 1.
    int32_t m_length = 1;
    float m_interval = 0.0f;
    float m_lifeTime = 0.0f;
    int32_t m_index = 0;
    float m_timer = 0.0f;
    Engine::Ptr<MaterialPropertyBlockWrapper> m_propBlockWrapper;
    Engine::Ptr<Engine::Transform> m_transform;

protected:
    void Awake() override;
    void Update() override;

private:
    void ShowSlice();

    TAVRIX_HOOKABLE(SimpleEffectDriver, "SimpleEffectDriver", Engine::Behaviour);
    TAVRIX_HOTFIX(SetPosition);
    TAVRIX_HOTFIX(ResetTimer);
    TAVRIX_HOTFIX(Awake);
    TAVRIX_HOTFIX(Update);
};
