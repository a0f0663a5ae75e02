#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Ptr.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/NativeType.h"

namespace Utils {

// Helpers over animation clips (their events) and animators (where the current state stands). The
// queries give false, with their output at its starting value, for a missing animator or a layer or
// clip that is not there.
class AnimationTimeLineHelper {
public:
    // One slot per axis of a position or scale curve set, or per quaternion part; null when empty.
    struct AniVec3Frames {
        std::vector<std::shared_ptr<Engine::AnimationCurve>> curve;
        static AniVec3Frames Create() { return {std::vector<std::shared_ptr<Engine::AnimationCurve>>(3)}; }
    };
    struct AniQuatFrames {
        std::vector<std::shared_ptr<Engine::AnimationCurve>> curve;
        static AniQuatFrames Create() { return {std::vector<std::shared_ptr<Engine::AnimationCurve>>(4)}; }
    };

    // An event calling `funcName` at `delayTime` that needs no receiver.
    static void AddEvent(const std::shared_ptr<Engine::AnimationClip>& anim, const std::string& funcName,
                         float delayTime);
    // The same with a parameter: integers and bools (true is 1) as the integer parameter, a float as the
    // float one, a text as the text one, an engine object as the object one; any other type raises
    // "[AnimationTimeLineHelper] AddEvent: not support!".
    template <class T>
    static void AddEvent(const std::shared_ptr<Engine::AnimationClip>& anim, const std::string& funcName,
                         float delayTime, const T& param);

    // Gives no curves: fresh empty sets, and false.
    static bool GetAnimationClipCurves(const std::shared_ptr<Engine::AnimationClip>& clip,
                                       AniVec3Frames& posFrames, AniQuatFrames& rotFrames,
                                       AniVec3Frames& scaleFrames, const std::vector<std::string>& bonePaths);
    static bool GetAnimatorCurrClipFrame(const Engine::Ptr<Engine::Animator>& animator, int32_t& frame,
                                         int32_t layer, int32_t clipIndex);
    static bool GetAnimatorCurrClipMaxFrame(const Engine::Ptr<Engine::Animator>& animator, int32_t& maxFrame,
                                            int32_t layer, int32_t clipIndex);
    static bool GetAnimatorCurrNormalTime(const Engine::Ptr<Engine::Animator>& animator, bool isClip0_1,
                                          float& clipTime, int32_t layer);
    static bool GetAnimatorCurrTime(const Engine::Ptr<Engine::Animator>& animator, float& clipTime,
                                    int32_t layer);
    static bool GetAnimatorCurrTimeLength(const Engine::Ptr<Engine::Animator>& animator, float& clipTime,
                                          int32_t layer);
    // Removes the last event calling `funcName`, or every one with `isAll`.
    static void RemoveFunction(const std::shared_ptr<Engine::AnimationClip>& clip,
                               const std::string& funcName, bool isAll);

private:
    static Engine::AnimationEvent Event(const std::string& funcName, float delayTime);
    // The clip of the layer's current state at `clipIndex` with the state, or null.
    static std::shared_ptr<Engine::AnimationClip> CurrentClip(const Engine::Ptr<Engine::Animator>& animator,
                                                              int32_t layer, int32_t clipIndex,
                                                              Engine::AnimatorStateInfo& state);

    // The generic AddEvent has no slot: a generic method's replacement goes through the bridge's
    // list form, which nothing installs for it.
    TAVRIX_HOOKABLE(AnimationTimeLineHelper, "Utils.AnimationTimeLineHelper");
    TAVRIX_HOTFIX(GetAnimationClipCurves);
    TAVRIX_HOTFIX(GetAnimatorCurrClipFrame);
    TAVRIX_HOTFIX(GetAnimatorCurrClipMaxFrame);
    TAVRIX_HOTFIX(GetAnimatorCurrNormalTime);
    TAVRIX_HOTFIX(GetAnimatorCurrTime);
    TAVRIX_HOTFIX(GetAnimatorCurrTimeLength);
    TAVRIX_HOTFIX(RemoveFunction);
};

template <class T>
void AnimationTimeLineHelper::AddEvent(const std::shared_ptr<Engine::AnimationClip>& anim,
                                       const std::string& funcName, float delayTime, const T& param) {
    if (!anim || funcName.empty()) {
        return;
    }
    Engine::AnimationEvent event = Event(funcName, delayTime);
    if constexpr (std::is_same_v<T, bool>) {
        event.intParameter = param ? 1 : 0;
    } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, uint16_t>) {
        event.intParameter = int32_t(param);
    } else if constexpr (std::is_same_v<T, uint32_t>) {
        if (param > uint32_t(INT32_MAX)) {
            throw Runtime::OverflowException("Value was either too large or too small for an Int32.");
        }
        event.intParameter = int32_t(param);
    } else if constexpr (std::is_same_v<T, float>) {
        event.floatParameter = param;
    } else if constexpr (std::is_same_v<T, std::string>) {
        event.stringParameter = param;
    } else if constexpr (requires { std::shared_ptr<Engine::Object>(param); }) {
        event.objectReferenceParameter = param;
    } else {
        throw Runtime::Exception("[AnimationTimeLineHelper] AddEvent: not support!");
    }
    anim->AddEvent(std::move(event));
}

TAVRIX_NATIVE_TYPE(AnimationTimeLineHelper::AniVec3Frames, "Utils.AnimationTimeLineHelper+AniVec3Frames");
TAVRIX_NATIVE_TYPE(AnimationTimeLineHelper::AniQuatFrames, "Utils.AnimationTimeLineHelper+AniQuatFrames");

}  // namespace Utils
