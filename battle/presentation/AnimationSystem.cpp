/*
 * Chains three parallel jobs through Dependency(): one picks a clip for a unit's state, one
 * advances the picked clip by its timer, and one runs flipbooks that carry their own length and
 * interval. The first two meet in AnimationComp and MaterialArrIndex, so a clip chosen in a step
 * is processed by the frame job in that same step. The state-to-kind table is built by
 * OnEnterGame, and OnStep does nothing until it exists. Entities tagged OutOfScreenTag match none
 * of the queries, so their timers and slices stand still here.
 */
#include "battle/presentation/AnimationSystem.h"

#include "battle/world/AnimationInfo.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/ECSExtensions.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/BufferLookup.h"
#include "platform/ecs/ComponentLookup.h"
#include "platform/ecs/Jobs.h"
#include "platform/ecs/TypeRegistry.h"
#include "battle/presentation/Flipbook.h"

using Ecs::Entity;

namespace {

// The first clip of the kind, or -1.
int FirstOfType(const Ecs::BlobArray<ClipInfo>& clips, EAnimType type) {
    for (int i = 0; i < clips.Length(); ++i)
        if (clips[i].animType == uint8_t(type))
            return i;
    return -1;
}

int FirstNamed(const Ecs::BlobArray<ClipInfo>& clips, int32_t nameId) {
    for (int i = 0; i < clips.Length(); ++i)
        if (clips[i].nameId == nameId)
            return i;
    return -1;
}

// A clip already playing keeps playing; another starts from its first slice.
void Choose(AnimationComp& anim, MaterialArrIndex& slice, const Ecs::BlobArray<ClipInfo>& clips, int clip) {
    // A negative index means the search found no clip; the unit then keeps what it is playing
    // rather than showing nothing.
    if (clip < 0 || clip == anim.clipIndex)
        return;
    anim.clipIndex = clip;
    anim.index = 0;
    anim.timer = 0.0f;
    // The slice is absolute: the clip's start plus the frame index. A clip starting at 12 shows
    // slice 12 first, without waiting for the frame job.
    slice.Value = float(clips[clip].start);
}

// The clips of a unit, or none when its role has no record or no clip.
const Ecs::BlobArray<ClipInfo>* ClipsOf(const AnimationComp& anim) {
    // The reference is tested before it is dereferenced; the order of the two conditions matters.
    if (!anim.animInfoRef.IsCreated() || anim.animInfoRef->animInfoArray.Length() == 0)
        return nullptr;
    return &anim.animInfoRef->animInfoArray;
}

}  // namespace

void AnimationSystem::OnCreate() {
    // Only clip choice needs SharedStateComp. The frame query leaves it out, so an entity without
    // a state still advances the clip it has.
    m_clipQuery = DeclareQuery(
        Ecs::QueryDesc().All<SharedStateComp, AnimationComp, MaterialArrIndex>().None<OutOfScreenTag>());
    m_frameQuery =
        DeclareQuery(Ecs::QueryDesc().All<AnimationComp, MaterialArrIndex>().None<OutOfScreenTag>());
    m_simpleQuery =
        DeclareQuery(Ecs::QueryDesc().All<SimpleAnimationComp, MaterialArrIndex>().None<OutOfScreenTag>());
}

void AnimationSystem::OnDestroy() {
    if (m_animTypeMap.IsCreated())
        m_animTypeMap.Dispose();
}

void AnimationSystem::OnEnterGame(EGameMode) {
    // Releases a map left by an earlier entry before the member is overwritten, as persistent
    // memory is not freed by itself.
    OnDestroy();
    m_animTypeMap = Ecs::NativeHashMap<int32_t, uint8_t>(5, Ecs::Allocator::Persistent);
    m_animTypeMap.TryAdd(Ecs::TypeOf<IdleState>(), uint8_t(EAnimType::Idle));
    m_animTypeMap.TryAdd(Ecs::TypeOf<PathInterpretState>(), uint8_t(EAnimType::Move));
    m_animTypeMap.TryAdd(Ecs::TypeOf<SpellState>(), uint8_t(EAnimType::Spell));
    m_animTypeMap.TryAdd(Ecs::TypeOf<DeadState>(), uint8_t(EAnimType::Dead));
}

void AnimationSystem::OnExitGame() {
    OnDestroy();
}

void AnimationSystem::OnStep(float deltaTime) {
    // Outside a battle there is no map to look states up in, so none of the three jobs is
    // scheduled.
    if (!m_animTypeMap.IsCreated())
        return;
    Ecs::EntityManager& em = GetEntityManager();
    Ecs::Jobs& jobs = GetJobs();
    const auto spells = em.GetComponentLookup<SpellState>(true);
    const auto effects = em.GetComponentLookup<NegativeEffectComp>(true);
    const auto abilityBuffers = em.GetBufferLookup<AbilityBuffer>(true);
    const Ecs::NativeHashMap<int32_t, uint8_t>& animTypes = m_animTypeMap;
    const int32_t idleType = Ecs::TypeOf<IdleState>();

    Dependency() = jobs.ForEach<SharedStateComp, AnimationComp, MaterialArrIndex>(
        "AnimationClipJob", m_clipQuery, Ecs::EntityJobMode::Parallel,
        [&](Entity unit, int, const SharedStateComp& state, AnimationComp& anim, MaterialArrIndex& slice) {
            const Ecs::BlobArray<ClipInfo>* clips = ClipsOf(anim);
            if (!clips)
                return;
            uint8_t type = uint8_t(EAnimType::Idle);
            // A stateTypeIndex of 0 is looked up as IdleState and so gives the Idle kind.
            animTypes.TryGetValue(state.stateTypeIndex == 0 ? idleType : state.stateTypeIndex, type);
            SpellState spell;
            Ecs::DynamicBuffer<AbilityBuffer> held;
            if (type == uint8_t(EAnimType::Spell) && spells.TryGetComponent(unit, spell) &&
                abilityBuffers.TryGetBuffer(unit, held)) {
                const auto abilities = held.Reinterpret<AbilityInstance>();
                // An ability id that is not in the unit's buffer gives a negative index; control
                // then falls through to the first clip of the Spell kind at the end.
                const int ability = ECSExtensions::IndexOf(abilities, spell.abilityId);
                if (ability >= 0) {
                    // The ability's own clip, or none: a cast never falls back to another clip.
                    Choose(anim, slice, *clips,
                           FirstNamed(*clips, abilities[ability].settingRef->animNameId));
                    return;
                }
            }
            NegativeEffectComp negative;
            // A stun replaces only the Idle clip: a unit whose state maps to Move, Spell or Dead
            // keeps that kind. Without a Control clip the stunned unit goes on to its Idle clip.
            if (type == uint8_t(EAnimType::Idle) && effects.TryGetComponent(unit, negative) &&
                negative.stunMask != 0) {
                const int control = FirstOfType(*clips, EAnimType::Control);
                if (control >= 0) {
                    Choose(anim, slice, *clips, control);
                    return;
                }
            }
            Choose(anim, slice, *clips, FirstOfType(*clips, EAnimType(type)));
        },
        Dependency());

    Dependency() = jobs.ForEach<AnimationComp, MaterialArrIndex>(
        "AnimationFrameJob", m_frameQuery, Ecs::EntityJobMode::Parallel,
        [deltaTime](AnimationComp& anim, MaterialArrIndex& slice) {
            const Ecs::BlobArray<ClipInfo>* clips = ClipsOf(anim);
            // A clipIndex outside this unit's table is skipped before it is used to index the
            // clips.
            if (!clips || anim.clipIndex < 0 || anim.clipIndex >= clips->Length())
                return;
            const ClipInfo& clip = (*clips)[anim.clipIndex];
            // At most one frame passes per step, and the surplus time is kept: with an interval of
            // 0.1 and a timer of 0.12 the frame changes and 0.02 remains. A clip that does not
            // loop stays on its last frame, since with a count of 4 and index 3 neither branch is
            // taken.
            if (anim.timer >= clip.interval) {
                const int32_t next = anim.index + 1;
                if (next < clip.count) {
                    anim.timer -= clip.interval;
                    anim.index = next;
                    slice.Value = float(clip.start + next);
                } else if (clip.loop) {
                    anim.index = 0;
                    anim.timer -= clip.interval;
                    slice.Value = float(clip.start);
                }
            }
            // Added after the test, so this step's time can change the frame no earlier than the
            // next step.
            anim.timer += deltaTime;
        },
        Dependency());

    Dependency() = jobs.ForEach<SimpleAnimationComp, MaterialArrIndex>(
        "SimpleAnimationJob", m_simpleQuery, Ecs::EntityJobMode::Parallel,
        [deltaTime](SimpleAnimationComp& anim, MaterialArrIndex& slice) {
            // The 0 fills the parameter for which effects pass their skipFrame.
            AdvanceFlipbook(anim.index, anim.timer, slice.Value, anim.loop, anim.length, anim.interval, 0,
                            deltaTime);
        },
        Dependency());
}
