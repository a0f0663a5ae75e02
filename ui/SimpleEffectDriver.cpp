/*
 * Counts frame time, steps the slice index and pushes it to the renderer through the property
 * block wrapper. Awake must run before SetPosition, as it looks up the transform. An Update moves
 * on by at most one slice, however long the frame was.
 */
#include "ui/SimpleEffectDriver.h"

#include <algorithm>

#include "platform/engine/Application.h"
#include "platform/engine/Shader.h"

const int32_t SimpleEffectDriver::Index = Engine::Shader::PropertyToID("_ArrIndex");

void SimpleEffectDriver::Awake() {
    if (hotfix_Awake) {
        return hotfix_Awake.Invoke<void>(this);
    }
    m_transform = GetTransform();
    m_propBlockWrapper = GetWorldObject()->GetComponent<MaterialPropertyBlockWrapper>();
}

void SimpleEffectDriver::SetPosition(Engine::Vector3 localPosition) {
    if (hotfix_SetPosition) {
        return hotfix_SetPosition.Invoke<void>(this, localPosition);
    }
    m_transform->SetLocalPosition(localPosition);
}

void SimpleEffectDriver::ResetTimer() {
    if (hotfix_ResetTimer) {
        return hotfix_ResetTimer.Invoke<void>(this);
    }
    m_index = 0;
    m_timer = 0.0f;
    ShowSlice();
}

void SimpleEffectDriver::ShowSlice() {
    // Without a wrapper the index and timer still run, but no slice is pushed.
    if (m_propBlockWrapper) {
        m_propBlockWrapper->PropertyBlock()->SetInt(Index, m_index);
        m_propBlockWrapper->RefreshProperty();
    }
}

void SimpleEffectDriver::Update() {
    if (hotfix_Update) {
        return hotfix_Update.Invoke<void>(this);
    }
    m_timer += GetWorldObject()->GetApplication().GetTime().DeltaTime();
    if (m_lifeTime > 0.0f && m_timer > m_lifeTime) {
        Engine::Object::Destroy(GetWorldObject());
        return;
    }
    if (m_timer < m_interval) {
        return;
    }
    const int32_t length = std::max(1, m_length);
    if (m_loop) {
        m_index = (m_index + 1) % length;
    } else if (m_index >= length - 1) {
        // Leaves the interval in m_timer, so on the last slice the time grows until the lifetime
        // test above ends the object.
        return;
    } else {
        ++m_index;
    }
    ShowSlice();
    // Keeps the remainder for the next slice: 0.12 with an interval of 0.1 leaves 0.02.
    m_timer -= m_interval;
}
