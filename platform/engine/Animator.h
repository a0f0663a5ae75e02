#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/RuntimeAnimatorController.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// Where a layer's current state stands: its length in seconds and its normalized time (1 per loop).
struct AnimatorStateInfo {
    float normalizedTime = 0.0f;
    float length = 0.0f;
};

// A clip of the current state and its blend weight.
struct AnimatorClipInfo {
    std::shared_ptr<AnimationClip> clip;
    float weight = 1.0f;
};

// Plays what its controller describes. Nothing is animated: the state last asked for is kept, and
// each layer's current state and clips are what was set for it.
class Animator final : public Component {
public:
    const std::shared_ptr<RuntimeAnimatorController>& Controller() const { return m_controller; }
    void SetController(std::shared_ptr<RuntimeAnimatorController> controller) {
        m_controller = std::move(controller);
    }

    void Play(std::string_view stateName) { m_playing = std::string(stateName); }
    const std::string& PlayingState() const { return m_playing; }

    // A layer never set has a state of length 0 and no clips.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    void SetCurrentState(int layer, AnimatorStateInfo state, std::vector<AnimatorClipInfo> clips);

private:
    struct Layer {
        AnimatorStateInfo state;
        std::vector<AnimatorClipInfo> clips;
    };

    std::shared_ptr<RuntimeAnimatorController> m_controller;
    std::string m_playing;
    std::map<int, Layer> m_layers;
};

TAVRIX_NATIVE_TYPE(AnimatorStateInfo, "Engine.AnimatorStateInfo");
TAVRIX_NATIVE_TYPE(AnimatorClipInfo, "Engine.AnimatorClipInfo");
TAVRIX_NATIVE_CLASS(Animator, "Engine.Animator", Component);

}  // namespace Engine
