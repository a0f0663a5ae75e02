#pragma once

#include <algorithm>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ICloneableComponent.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// A UI slider: its value between its minimum and maximum; nothing is drawn.
class Slider final : public Behaviour, public ICloneableComponent {
public:
    // The scene kind "Slider", its value from "value" (0 when left out).
    static void Register();

    float Value() const { return m_value; }
    // Clamped into [MinValue, MaxValue].
    void SetValue(float value) { m_value = std::clamp(value, m_minValue, m_maxValue); }
    float MinValue() const { return m_minValue; }
    float MaxValue() const { return m_maxValue; }

    std::shared_ptr<Component> CloneComponent() const override;

private:
    float m_minValue = 0;
    float m_maxValue = 1;
    float m_value = 0;
};

TAVRIX_NATIVE_CLASS(Slider, "Engine.Slider", Behaviour);

}  // namespace Engine
