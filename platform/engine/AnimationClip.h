#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/BinaryAsset.h"
#include "platform/engine/Object.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

enum class SendMessageOptions { RequireReceiver = 0, DontRequireReceiver = 1 };

// A call the clip makes to its object's components when its time is reached.
struct AnimationEvent {
    std::string functionName;
    float time = 0.0f;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
    std::shared_ptr<Object> objectReferenceParameter;
    SendMessageOptions messageOptions = SendMessageOptions::RequireReceiver;
};

// The bytes of an animation clip (".anim") with its length, frame rate and events; nothing plays.
class AnimationClip final : public BinaryAsset {
public:
    using BinaryAsset::BinaryAsset;

    float Length() const { return m_length; }
    void SetLength(float seconds) { m_length = seconds; }
    float FrameRate() const { return m_frameRate; }
    void SetFrameRate(float rate) { m_frameRate = rate; }
    // A copy, as the engine hands them out.
    std::vector<AnimationEvent> Events() const { return m_events; }
    void SetEvents(std::vector<AnimationEvent> events) { m_events = std::move(events); }
    void AddEvent(AnimationEvent event) { m_events.push_back(std::move(event)); }

private:
    float m_length = 0.0f;
    float m_frameRate = 60.0f;
    std::vector<AnimationEvent> m_events;
};

TAVRIX_NATIVE_TYPE(SendMessageOptions, "Engine.SendMessageOptions");
TAVRIX_NATIVE_TYPE(AnimationEvent, "Engine.AnimationEvent");
TAVRIX_NATIVE_CLASS(AnimationClip, "Engine.AnimationClip", BinaryAsset);

}  // namespace Engine
