/*
 * Runs the effect system in a world of one render group and checks flipbook timing, the ways an
 * effect ends, pausing, pooling and reset. A test files a template prefab under an id, spawns from
 * a builder's event data and steps the world frame by frame. Effects that end leave request
 * entities, which the fixture collects in a paused frame and hands to Recycle, as the event hub
 * would. The template map and the pools are static, so entering and leaving the battle must
 * bracket each test.
 */
#include "battle/presentation/EffectSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/world/EntityData.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PresentationComponents.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/engine/Log.h"
#include "battle/presentation/EffectBuilder.h"
#include "tests/battle/world/BattleWorldTest.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;
using Ecs::Math::float4;

// The effect system in battle, with the effect templates that each test files under its own ids.
class EffectSystemTest : public BattleWorldTest<WorldRenderSystemGroup, EffectSystem> {
protected:
    EffectSystemTest() {
        // The base constructor has already created the world with the system in it, so the lookup
        // can be done here.
        m_effects = m_world->GetExistingSystem<EffectSystem>();
        EntityData::EffectTemplateMap = EntityData::TemplateMap(8, Ecs::Allocator::Persistent);
        m_effects->OnEnterGame(EGameMode::NormalMode);
    }
    ~EffectSystemTest() override {
        // This destructor runs before the base's members are destroyed, so the system still has
        // its world while it leaves the battle. The static template map goes after that.
        m_effects->OnExitGame();
        EntityData::Release();
    }

    // Hides the base's Frame to add a default step of 0.1 s, the interval of the flipbooks below:
    // one call is one slice.
    void Frame(float dt = 0.1f) { m_world->Update(dt); }
    // Builds a prefab carrying the flipbook settings and its own id, then files it under that id.
    // TryAdd keeps an entry that is already there, so a test files each id once.
    void Template(int32_t id, EffectComp flipbook) {
        const Entity e = Em().CreatePrefab(Ecs::Archetype::Of<EffectComp, EffectCycleComp, MaterialArrIndex,
                                                              Ecs::Translation, EulerAngle2D>());
        Em().SetComponent(e, flipbook);
        EffectCycleComp cycle;
        cycle.id = id;
        Em().SetComponent(e, cycle);
        EntityData::EffectTemplateMap.TryAdd(id, e);
    }
    Entity Spawn(const EffectBuilder& builder) { return m_effects->Spawn(builder.eventData); }
    // The slice each frame shows, after each of `frames` updates.
    std::vector<float> Slices(Entity effect, int frames) {
        // Reads the slice after each update, so the first value is what the effect shows once one
        // frame has passed, not what it was spawned with.
        std::vector<float> slices;
        for (int i = 0; i < frames; ++i) {
            Frame();
            slices.push_back(Em().GetComponent<MaterialArrIndex>(effect).Value);
        }
        return slices;
    }
    // The requests to return effects that the frames so far made, once played back by a paused frame.
    std::vector<Entity> Requests() {
        // Pausing lets the extra update play back the recorded requests without moving the effects
        // on. The game is always resumed afterwards, so a test that had paused it must pause again
        // if it needs that.
        BattleFlags::SetGamePaused(true);
        Frame();
        BattleFlags::SetGamePaused(false);
        const Ecs::Query requests = Em().CreateQuery(Ecs::QueryDesc().All<RecycleEffectEvent>());
        std::vector<Entity> returned;
        requests.ForEach<RecycleEffectEvent>(
            [&](const RecycleEffectEvent& request) { returned.push_back(request.entity); });
        // Collected requests are destroyed, so the next call returns only newer ones.
        Em().DestroyEntity(requests);
        return returned;
    }
    // The effects that one update of `dt` ended, each returned as the event hub would.
    std::vector<Entity> Ended(float dt = 0.1f) {
        Frame(dt);
        const std::vector<Entity> ended = Requests();
        // Returning each effect to its pool also disables it, so a later call reports it again
        // only if it is spawned anew.
        for (const Entity e : ended)
            m_effects->Recycle(e);
        return ended;
    }

    EffectSystem* m_effects = nullptr;
};

// Every test runs twice, inline and on four workers, so the expected values must not depend on how
// jobs are scheduled.
INSTANTIATE_TEST_SUITE_P(Executors, EffectSystemTest, ::testing::Values(0, 4), BattleWorldTestName);

TEST_P(EffectSystemTest, FlipbooksWrapToSliceZeroForOneFrame) {
    struct Case {
        EffectComp flipbook;
        std::vector<float> slices;
    };
    // A frame of 0.1 s meets an interval of 0.1 s: one slice per frame, the wrap's slice 0 for one frame
    // with the timer kept, and a non-looping flipbook held on its last slice.
    const Case cases[] = {
        {{.loop = true, .length = 4, .interval = 0.1f}, {0, 1, 2, 3, 0, 1, 2}},
        {{.loop = true, .length = 5, .interval = 0.1f, .skipFrame = 2}, {0, 3, 4, 0, 3, 4}},
        {{.loop = false, .length = 3, .interval = 0.1f}, {0, 1, 2, 2, 2}},
    };
    // Each case gets its own id and so its own template; the effects of earlier cases stay alive
    // while later ones run. With length 5 and skipFrame 2, slices 1 and 2 are passed over: 0, 3,
    // 4, then 0 for one frame and 3 again.
    int32_t id = 1;
    for (const Case& c : cases) {
        Template(id, c.flipbook);
        const Entity effect = Spawn(EffectBuilder::Create(id, float2(), 0.0f));
        // The length of the expected list sets how many frames are run.
        EXPECT_EQ(Slices(effect, int(c.slices.size())), c.slices) << "effect " << id;
        ++id;
    }
}

TEST_P(EffectSystemTest, EachRecycleTypeEndsItsEffectOnce) {
    Template(1, {.loop = false, .length = 1, .interval = 0.1f});
    Template(2, {.loop = true, .length = 4, .interval = 0.1f});
    // Without a recycle call on the builder, the flipbook decides: the non-looping one ends after
    // its last slice, the looping one stays.
    const Entity once = Spawn(EffectBuilder::Create(1, float2(), 0.0f));
    const Entity immediate = Spawn(EffectBuilder::Create(2, float2(), 0.0f).Recycle_FixTime(0.0f));
    // The duration is compared with the time of the updates before the current one: 0, 0.1, 0.2
    // and then 0.3. So 0.25 s ends in the fourth update, not the third. The paused frames in
    // between add nothing.
    const Entity timed = Spawn(EffectBuilder::Create(2, float2(), 0.0f).Recycle_FixTime(0.25f));
    const Entity looping = Spawn(EffectBuilder::Create(2, float2(), 0.0f));
    // The unit needs no more than a position for an effect to depend on it.
    const Entity unit = Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation>());
    const Entity dependent = Spawn(EffectBuilder::Create(2, float2(), 0.0f).Recycle_Depend(unit));

    // The zero duration ends in the first update; the single slice ends once its interval has passed.
    EXPECT_EQ(Ended(), std::vector<Entity>{immediate});
    EXPECT_EQ(Ended(), std::vector<Entity>{once});
    // A disabled dependency still has its position; a destroyed one ends the effect.
    Em().AddComponent<Ecs::Disabled>(unit);
    EXPECT_EQ(Ended(), std::vector<Entity>{});
    EXPECT_EQ(Ended(), std::vector<Entity>{timed});
    Em().DestroyEntity(unit);
    EXPECT_EQ(Ended(), std::vector<Entity>{dependent});
    // Twenty updates are 2 s, five full rounds of the four slices.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Ended(), std::vector<Entity>{}) << "a looping flipbook never ends";
    // Pooled effects carry Disabled, so its absence shows that the looping effect is still live.
    EXPECT_FALSE(Em().HasComponent<Ecs::Disabled>(looping));
}

TEST_P(EffectSystemTest, PausedEffectsStandStill) {
    Template(1, {.loop = true, .length = 4, .interval = 0.1f});
    // The duration of 0.1 s is not yet over after the one frame that follows. If paused frames
    // counted, the five of them would both end the effect and turn its slices.
    const Entity effect = Spawn(EffectBuilder::Create(1, float2(), 0.0f).Recycle_FixTime(0.1f));
    Frame();
    BattleFlags::SetGamePaused(true);
    for (int i = 0; i < 5; ++i)
        Frame();
    // Collecting the requests resumes the game as a side effect; no frame runs between that and
    // the explicit resume below.
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(Em().GetComponent<MaterialArrIndex>(effect).Value, 0.0f);
    BattleFlags::SetGamePaused(false);
    Frame();
    EXPECT_EQ(Em().GetComponent<MaterialArrIndex>(effect).Value, 1.0f);
}

TEST_P(EffectSystemTest, APooledEffectIsSetUpAfreshAndDropsOldFollowAndLink) {
    Template(1, {.loop = true, .length = 4, .interval = 0.1f, .skipFrame = 1});
    const Entity unit = Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation>());
    const Entity other = Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation>());
    // Gives the first use everything the second one does not ask for, so that leftovers would
    // show.
    const Entity first = Spawn(EffectBuilder::Create(1, float2(1, 2), 30.0f)
                                   .Follow(unit)
                                   .Link(unit, other)
                                   .Color(float4(1, 0, 0, 1)));
    EXPECT_EQ(Em().GetComponent<FollowComp>(first).entity, unit);
    EXPECT_EQ(Em().GetComponent<DynamicLinkEffectComp>(first).end, other);
    // Three frames carry the index and the timer away from their starting values; without them the
    // checks on the respawned effect could pass with no reset at all.
    Slices(first, 3);
    m_effects->Recycle(first);
    EXPECT_TRUE(Em().HasComponent<Ecs::Disabled>(first));
    // If it were pooled twice, the last spawn of this test would hand out the same entity while it
    // is in use.
    m_effects->Recycle(first);  // a second return of a pooled effect is ignored

    const Entity again = Spawn(EffectBuilder::Create(1, float2(3, 4), -10.0f).Recycle_FixTime(2.0f));
    EXPECT_EQ(again, first);
    EXPECT_FALSE(Em().HasComponent<Ecs::Disabled>(again));
    EXPECT_FALSE(Em().HasComponent<FollowComp>(again));
    EXPECT_FALSE(Em().HasComponent<DynamicLinkEffectComp>(again));
    // The index starts at skipFrame, here 1, while the slice shown starts at 0.
    EXPECT_EQ(Em().GetComponent<EffectComp>(again).index, 1);
    EXPECT_EQ(Em().GetComponent<EffectComp>(again).timer, 0.0f);
    EXPECT_EQ(Em().GetComponent<MaterialArrIndex>(again).Value, 0.0f);
    const EffectCycleComp cycle = Em().GetComponent<EffectCycleComp>(again);
    EXPECT_EQ(cycle.id, 1);
    EXPECT_EQ(cycle.recycleType, uint8_t(EEffectRecycleType::Duration));
    EXPECT_EQ(cycle.duration, 2.0f);
    EXPECT_EQ(Em().GetComponent<Ecs::Translation>(again).Value, Ecs::Math::float3(3, 4, 0));
    EXPECT_EQ(Em().GetComponent<EulerAngle2D>(again).Value, -10.0f);
    // The pool had one: the next spawn of the id is a new instance.
    EXPECT_NE(Spawn(EffectBuilder::Create(1, float2(), 0.0f)), first);
}

TEST_P(EffectSystemTest, AnIdWithoutTemplateIsLoggedOnceAndSpawnsNothing) {
    // The capture has to be in place before the first spawn, which is the one that logs. Both
    // spawns return a null entity.
    const Engine::LogCapture log;
    EXPECT_TRUE(Spawn(EffectBuilder::Create(77, float2(), 0.0f)).IsNull());
    EXPECT_TRUE(Spawn(EffectBuilder::Create(77, float2(), 0.0f)).IsNull());
    EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
}

TEST_P(EffectSystemTest, AResetPoolsEveryLiveEffectLastQueriedFirst) {
    Template(1, {.loop = true, .length = 4, .interval = 0.1f});
    Template(2, {.loop = true, .length = 4, .interval = 0.1f});
    const Entity a = Spawn(EffectBuilder::Create(1, float2(), 0.0f));
    const Entity b = Spawn(EffectBuilder::Create(2, float2(), 0.0f));
    const Entity c = Spawn(EffectBuilder::Create(1, float2(), 0.0f));
    m_effects->OnResetGame();
    for (const Entity e : {a, b, c})
        EXPECT_TRUE(Em().HasComponent<Ecs::Disabled>(e));
    // The pools are kept per id: the first holds a and c, the second only b.
    EXPECT_EQ(EffectSystem::s_effectRecyclers[1].Count(), 2);
    // The pool of id 1 hands back the effect pooled last, so c comes before a. The spawn of id 2
    // is not affected by that order.
    EXPECT_EQ(Spawn(EffectBuilder::Create(1, float2(), 0.0f)), c);
    EXPECT_EQ(Spawn(EffectBuilder::Create(1, float2(), 0.0f)), a);
    EXPECT_EQ(Spawn(EffectBuilder::Create(2, float2(), 0.0f)), b);
}

}  // namespace
