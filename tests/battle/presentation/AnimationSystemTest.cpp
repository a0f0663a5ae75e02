/*
 * Tests which material slice the animation system shows for an entity, frame by frame. A unit's
 * state, its stun and the ability it casts choose a clip from its shared record, and the slice to
 * show ends up in MaterialArrIndex. Simple flipbooks carry their own length and interval and need
 * no record. Tests put a unit in a state with Enter, run frames and compare the list of slices.
 */
#include "battle/presentation/AnimationSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/world/BattleContext.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/Blob.h"
#include "platform/engine/StringHash.h"
#include "battle/presentation/AnimationData.h"
#include "tests/battle/world/BattleWorldTest.h"

namespace {

using Ecs::Entity;
using Clip = AnimationData::TempClipInfo;

// Clips of a role: idle 0-3, move 4-9, "Slash" 10-12, dead 13-15, stun 16-17, in slices at 0.1 s.
const std::vector<Clip> kClips = {
    {"Idle", EAnimType::Idle, 4, 0.1f, true, 0},    {"Run", EAnimType::Move, 6, 0.1f, true, 0},
    {"Slash", EAnimType::Spell, 3, 0.1f, false, 0}, {"Dead", EAnimType::Dead, 3, 0.1f, false, 0},
    {"Stun", EAnimType::Control, 2, 0.1f, true, 0},
};

class AnimationSystemTest : public BattleWorldTest<AfterCoreSystemGroup, AnimationSystem> {
protected:
    // AnimationData comes first since Unit needs its map. Ability 7 names the Slash clip; ability
    // 8 names Kick, which no clip in kClips has.
    AnimationSystemTest() {
        AnimationData::Initialize(*m_world, nullptr);
        m_animations = m_world->GetExistingSystem<AnimationSystem>();
        m_animations->OnEnterGame(EGameMode::NormalMode);
        m_slash = Setting(7, "Slash");
        m_unnamed = Setting(8, "Kick");
    }
    // Undoes the constructor in reverse order. The power saver flag is static and would carry over
    // into later tests, so it is cleared here too.
    ~AnimationSystemTest() override {
        m_animations->OnExitGame();
        AnimationData::Release();
        BattleContext::s_inSuperPowerSaver = false;
    }

    Ecs::BlobRef<AbilitySetting> Setting(int32_t id, const char* animation) {
        return m_settings.Create<AbilitySetting>([&](Ecs::BlobBuilder&, AbilitySetting& setting) {
            setting.id = id;
            setting.animNameId = Engine::StringHash(animation);
        });
    }
    // The clip count serves as template id. A record is kept per id, so within one test two
    // different lists of equal length would share the first one's clips; the tests use lengths 5,
    // 2 and 0.
    Entity Unit(const std::vector<Clip>& clips = kClips) {
        const Entity e =
            Em().CreateEntity(Ecs::Archetype::Of<SharedStateComp, AnimationComp, MaterialArrIndex,
                                                 NegativeEffectComp, AbilityBuffer>());
        Em().SetComponent(
            e, AnimationComp{AnimationData::GetOrCreateRoleAnimation(int32_t(clips.size()), clips)});
        for (const auto& setting : {m_slash, m_unnamed}) {
            AbilityInstance instance;
            instance.settingRef = setting;
            Em().GetBuffer<AbilityBuffer>(e).Add(AbilityBuffer{instance});
        }
        return e;
    }
    // Removes the four state components before adding the new one, so the unit is not in two
    // states at once, and sets stateTypeIndex to the same type. The component and the index have
    // to change together or they would contradict each other.
    template <class State>
    void Enter(Entity e, State state = {}) {
        for (const Ecs::TypeId type : {Ecs::TypeOf<IdleState>(), Ecs::TypeOf<PathInterpretState>(),
                                       Ecs::TypeOf<SpellState>(), Ecs::TypeOf<DeadState>()})
            Em().RemoveComponent(e, type);
        Em().AddComponent(e, state);
        Em().SetComponent(e, SharedStateComp{.stateTypeIndex = Ecs::TypeOf<State>()});
    }
    static SpellState Casting(int32_t abilityId) {
        SpellState spell;
        spell.abilityId = abilityId;
        return spell;
    }
    static NegativeEffectComp Stunned() {
        NegativeEffectComp effects;
        effects.stunMask = 1;
        return effects;
    }
    float Slice(Entity e) { return Em().GetComponent<MaterialArrIndex>(e).Value; }
    // Frame and clip interval are both 0.1 s, so one frame moves one slice. The slice is read
    // after each frame, so the first value is what the first frame shows.
    std::vector<float> Slices(Entity e, int frames) {
        std::vector<float> slices;
        for (int i = 0; i < frames; ++i) {
            Frame(0.1f);
            slices.push_back(Slice(e));
        }
        return slices;
    }

    AnimationSystem* m_animations = nullptr;
    Ecs::BlobStore m_settings;
    Ecs::BlobRef<AbilitySetting> m_slash;
    Ecs::BlobRef<AbilitySetting> m_unnamed;
};

// Each test runs with both executor parameters, 0 and 4, and must give the same slices.
INSTANTIATE_TEST_SUITE_P(Executors, AnimationSystemTest, ::testing::Values(0, 4), BattleWorldTestName);

TEST_P(AnimationSystemTest, ClipsFollowTheUnitsState) {
    const Entity unit = Unit();
    Enter<IdleState>(unit);
    // A looping unit clip consumes one interval at its wrap.
    EXPECT_EQ(Slices(unit, 6), (std::vector<float>{0, 1, 2, 3, 0, 1}));
    // A new state starts its clip at once from the first slice: Run begins at 4, after Idle's 4
    // slices.
    Enter<PathInterpretState>(unit);
    EXPECT_EQ(Slices(unit, 2), (std::vector<float>{4, 5}));
    // Slash covers 10 to 12 and does not loop, so the fourth frame holds 12.
    Enter(unit, Casting(7));
    EXPECT_EQ(Slices(unit, 4), (std::vector<float>{10, 11, 12, 12}));
    // An ability whose animation names no clip keeps what plays; one the unit lacks plays a spell clip.
    Enter(unit, Casting(8));
    EXPECT_EQ(Slices(unit, 1), (std::vector<float>{12}));
    // Running in between moves the slice to 4, so the 10 that follows shows a clip newly chosen
    // for ability 99.
    Enter<PathInterpretState>(unit);
    EXPECT_EQ(Slices(unit, 1), (std::vector<float>{4}));
    Enter(unit, Casting(99));
    EXPECT_EQ(Slices(unit, 1), (std::vector<float>{10}));
    Enter<DeadState>(unit);
    EXPECT_EQ(Slices(unit, 4), (std::vector<float>{13, 14, 15, 15}))
        << "the dead clip stays on its last slice";
}

TEST_P(AnimationSystemTest, StunMattersOnlyWhileIdle) {
    const Entity unit = Unit();
    Em().SetComponent(unit, Stunned());
    Em().SetComponent(unit, SharedStateComp{});  // no state yet counts as idle
    EXPECT_EQ(Slices(unit, 2), (std::vector<float>{16, 17}));
    Enter<PathInterpretState>(unit);
    EXPECT_EQ(Slices(unit, 1), (std::vector<float>{4}));
    // With just Idle and Run there is no control clip to show, and the stunned unit plays Idle
    // instead.
    const Entity noControl = Unit({kClips[0], kClips[1]});
    Em().SetComponent(noControl, Stunned());
    Enter<IdleState>(noControl);
    EXPECT_EQ(Slices(noControl, 1), (std::vector<float>{0}));
}

TEST_P(AnimationSystemTest, ARoleWithoutClipsKeepsItsSlice) {
    const Entity unit = Unit({});
    // A nonzero start value makes a reset to 0 visible.
    Em().SetComponent(unit, MaterialArrIndex{3.0f});
    Enter<PathInterpretState>(unit);
    EXPECT_EQ(Slices(unit, 3), (std::vector<float>{3, 3, 3}));
}

TEST_P(AnimationSystemTest, SimpleFlipbooksShowSliceZeroForOneFrameAtTheWrap) {
    const Entity e = Em().CreateEntity(Ecs::Archetype::Of<SimpleAnimationComp, MaterialArrIndex>());
    Em().SetComponent(e, SimpleAnimationComp{.loop = true, .length = 4, .interval = 0.1f});
    // Length 4 gives slices 0 to 3; the fifth frame wraps to 0 and the sixth goes straight on to
    // 1.
    EXPECT_EQ(Slices(e, 7), (std::vector<float>{0, 1, 2, 3, 0, 1, 2}));
}

TEST_P(AnimationSystemTest, NothingMovesPausedInPowerSaverOrOffScreen) {
    const Entity unit = Unit();
    Enter<PathInterpretState>(unit);
    // Two frames bring Run to slice 5, so holding 5 can be told from restarting at 4.
    Slices(unit, 2);
    BattleFlags::SetGamePaused(true);
    EXPECT_EQ(Slices(unit, 2), (std::vector<float>{5, 5}));
    BattleFlags::SetGamePaused(false);
    BattleContext::s_inSuperPowerSaver = true;
    EXPECT_EQ(Slices(unit, 2), (std::vector<float>{5, 5}));
    BattleContext::s_inSuperPowerSaver = false;
    Em().AddComponent<OutOfScreenTag>(unit);
    // Going idle while off screen leaves the slice at 5; the change shows on the first frame after
    // the tag is removed.
    Enter<IdleState>(unit);
    EXPECT_EQ(Slices(unit, 2), (std::vector<float>{5, 5}));
    Em().RemoveComponent<OutOfScreenTag>(unit);
    EXPECT_EQ(Slices(unit, 1), (std::vector<float>{0}));
}

}  // namespace
