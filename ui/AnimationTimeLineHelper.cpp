/*
 * Adds, queries and removes animation events and reads an animator's playback position, as static
 * helpers that keep no playback state of their own. Each method with a hotfix slot tries it first,
 * and a filled slot replaces the whole body, argument checks included. Otherwise the animator
 * queries set their output to a default before any check, so a false result still leaves a defined
 * value. The two frame queries go through CurrentClip, while the time queries need only a layer
 * and read the state directly.
 */
#include "ui/AnimationTimeLineHelper.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Rounding.h"

namespace Utils {
namespace {

// The fraction of a loop, keeping the sign of a negative time.
float Fraction(float normalizedTime) {
    // Whole loops drop out: 2.25 gives 0.25 and -0.25 stays -0.25. A time of exactly 1.0 gives 0,
    // so the end of a loop reads as its start.
    return std::fmod(normalizedTime, 1.0f);
}

}  // namespace

// Both AddEvent overloads start from this event, so the one with a parameter only has to fill in
// that parameter.
Engine::AnimationEvent AnimationTimeLineHelper::Event(const std::string& funcName, float delayTime) {
    Engine::AnimationEvent event;
    event.functionName = funcName;
    event.time = delayTime;
    event.messageOptions = Engine::SendMessageOptions::DontRequireReceiver;
    return event;
}

void AnimationTimeLineHelper::AddEvent(const std::shared_ptr<Engine::AnimationClip>& anim,
                                       const std::string& funcName, float delayTime) {
    // Only a null clip is ignored here; an empty name still adds an event, unlike in the overload
    // with a parameter.
    if (anim) {
        anim->AddEvent(Event(funcName, delayTime));
    }
}

bool AnimationTimeLineHelper::GetAnimationClipCurves(const std::shared_ptr<Engine::AnimationClip>& clip,
                                                     AniVec3Frames& posFrames, AniQuatFrames& rotFrames,
                                                     AniVec3Frames& scaleFrames,
                                                     const std::vector<std::string>& bonePaths) {
    if (hotfix_GetAnimationClipCurves) {
        return hotfix_GetAnimationClipCurves.Invoke<bool>(clip, IL::Out(posFrames), IL::Out(rotFrames),
                                                          IL::Out(scaleFrames), bonePaths);
    }
    // The sets hold 3, 4 and 3 null slots, so a caller may index them but must test each curve
    // before using it.
    posFrames = AniVec3Frames::Create();
    rotFrames = AniQuatFrames::Create();
    scaleFrames = AniVec3Frames::Create();
    return false;
}

std::shared_ptr<Engine::AnimationClip> AnimationTimeLineHelper::CurrentClip(
    const Engine::Ptr<Engine::Animator>& animator, int32_t layer, int32_t clipIndex,
    Engine::AnimatorStateInfo& state) {
    // The negative index has to be refused here, since the cast to size_t below would turn it into
    // a huge one.
    if (!animator || layer < 0 || clipIndex < 0) {
        return nullptr;
    }
    const std::vector<Engine::AnimatorClipInfo> clips = animator->GetCurrentAnimatorClipInfo(layer);
    // This also covers a layer with no clips: index 0 against size 0 gives null. `state` is
    // written only once the index is known to be valid.
    if (clipIndex >= int32_t(clips.size())) {
        return nullptr;
    }
    state = animator->GetCurrentAnimatorStateInfo(layer);
    return clips[size_t(clipIndex)].clip;
}

bool AnimationTimeLineHelper::GetAnimatorCurrClipFrame(const Engine::Ptr<Engine::Animator>& animator,
                                                       int32_t& frame, int32_t layer, int32_t clipIndex) {
    if (hotfix_GetAnimatorCurrClipFrame) {
        return hotfix_GetAnimatorCurrClipFrame.Invoke<bool>(animator.Get(), IL::Out(frame), layer, clipIndex);
    }
    // -1 marks failure, because 0 is a real frame.
    frame = -1;
    Engine::AnimatorStateInfo state;
    const auto clip = CurrentClip(animator, layer, clipIndex, state);
    if (!clip) {
        return false;
    }
    // At 30 frames per second, a length of 2 and a normalized time of 1.25, this is 30 * 2 * 0.25
    // = frame 15. Rounding comes before the cast, which alone would cut 14.99 down to 14. A
    // negative time can give a negative frame.
    frame =
        int32_t(Runtime::RoundHalfToEven(clip->FrameRate() * state.length * Fraction(state.normalizedTime)));
    return true;
}

bool AnimationTimeLineHelper::GetAnimatorCurrClipMaxFrame(const Engine::Ptr<Engine::Animator>& animator,
                                                          int32_t& maxFrame, int32_t layer,
                                                          int32_t clipIndex) {
    if (hotfix_GetAnimatorCurrClipMaxFrame) {
        return hotfix_GetAnimatorCurrClipMaxFrame.Invoke<bool>(animator.Get(), IL::Out(maxFrame), layer,
                                                               clipIndex);
    }
    maxFrame = 0;
    Engine::AnimatorStateInfo state;
    const auto clip = CurrentClip(animator, layer, clipIndex, state);
    if (!clip) {
        return false;
    }
    // The loop position plays no part: 30 frames per second over a length of 2 gives 60.
    maxFrame = int32_t(Runtime::RoundHalfToEven(clip->FrameRate() * state.length));
    return true;
}

bool AnimationTimeLineHelper::GetAnimatorCurrNormalTime(const Engine::Ptr<Engine::Animator>& animator,
                                                        bool isClip0_1, float& clipTime, int32_t layer) {
    if (hotfix_GetAnimatorCurrNormalTime) {
        return hotfix_GetAnimatorCurrNormalTime.Invoke<bool>(animator.Get(), isClip0_1, IL::Out(clipTime),
                                                             layer);
    }
    clipTime = 0.0f;
    if (!animator || layer < 0) {
        return false;
    }
    const float time = animator->GetCurrentAnimatorStateInfo(layer).normalizedTime;
    // For a time of 2.25 the flag gives 0.25; without it the completed loops stay in and the
    // result is 2.25.
    clipTime = isClip0_1 ? Fraction(time) : time;
    return true;
}

bool AnimationTimeLineHelper::GetAnimatorCurrTime(const Engine::Ptr<Engine::Animator>& animator,
                                                  float& clipTime, int32_t layer) {
    if (hotfix_GetAnimatorCurrTime) {
        return hotfix_GetAnimatorCurrTime.Invoke<bool>(animator.Get(), IL::Out(clipTime), layer);
    }
    clipTime = 0.0f;
    if (!animator || layer < 0) {
        return false;
    }
    const Engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(layer);
    // Time within the current loop: length 2 at normalized time 1.25 gives 0.5.
    clipTime = state.length * Fraction(state.normalizedTime);
    return true;
}

bool AnimationTimeLineHelper::GetAnimatorCurrTimeLength(const Engine::Ptr<Engine::Animator>& animator,
                                                        float& clipTime, int32_t layer) {
    if (hotfix_GetAnimatorCurrTimeLength) {
        return hotfix_GetAnimatorCurrTimeLength.Invoke<bool>(animator.Get(), IL::Out(clipTime), layer);
    }
    clipTime = 0.0f;
    if (!animator || layer < 0) {
        return false;
    }
    clipTime = animator->GetCurrentAnimatorStateInfo(layer).length;
    return true;
}

void AnimationTimeLineHelper::RemoveFunction(const std::shared_ptr<Engine::AnimationClip>& clip,
                                             const std::string& funcName, bool isAll) {
    if (hotfix_RemoveFunction) {
        return hotfix_RemoveFunction.Invoke<void>(clip, funcName, isAll);
    }
    if (!clip || funcName.empty()) {
        return;
    }
    // The edits are made on a local list, so the clip changes only through SetEvents below.
    std::vector<Engine::AnimationEvent> events = clip->Events();
    bool removed = false;
    // Going backwards, an erase shifts only entries already visited, so none is skipped. It also
    // makes the single removal take the last match: A, B, A becomes A, B. The test reads `i`
    // before the decrement, so the unsigned index stops after 0.
    for (size_t i = events.size(); i-- > 0;) {
        if (events[i].functionName == funcName) {
            events.erase(events.begin() + std::ptrdiff_t(i));
            removed = true;
            if (!isAll) {
                break;
            }
        }
    }
    if (removed) {
        clip->SetEvents(std::move(events));
    }
}

}  // namespace Utils
