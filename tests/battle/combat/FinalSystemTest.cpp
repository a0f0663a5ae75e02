/*
 * Runs the battle upkeep through whole world updates and checks what it leaves behind: expired
 * timers, ended lives, off-screen tags, and the damage numbers and drops made from display events.
 * Two plain tests call the static glyph functions without a world; the others share a fixture that
 * builds the world, an application and static camera data. A test creates request entities, runs
 * frames and reads components back. Entity changes are recorded in one update and played back
 * later, so many checks need a further frame, and a paused one will do.
 */
#include "battle/combat/FinalSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "battle/world/CameraController.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/EntityDataKinds.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/engine/Application.h"
#include "battle/presentation/DamageTextSystem.h"
#include "battle/presentation/DropSystem.h"
#include "battle/presentation/PresentationKinds.h"
#include "resources/ResourceMgr.h"
#include "tests/battle/world/BattleWorldTest.h"
#include "tests/TestPaths.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;
using Ecs::Math::float3;
using Ecs::Math::float4;
using Glyphs = std::vector<int>;

// The encoder returns the glyph count n and also stores it in the first byte, so n + 1 bytes are
// compared: 7 with mark 43 gives n = 2 and {2, 43, 10}. Bytes after that are left out of the
// comparison.
Glyphs Encode(float value, bool showSign, bool isHeal, uint8_t element) {
    FinalSystem::GlyphBuffer bytes;
    const int n = FinalSystem::EncodeGlyphs(value, showSign, isHeal, element, bytes);
    return Glyphs(bytes.begin(), bytes.begin() + n + 1);
}

// A row reads as count, element mark (42 + element, for elements 1 to 5), sign, then the number,
// where digit d is glyph 3 + d, the point is 2 and K is 14. So 1234 with element 2 gives 44, 4, 2,
// 5, 6, 14, six glyphs.
TEST(FinalSystemGlyphsTest, NumbersShowThreeDigitsTwoCutDecimalsAndASuffix) {
    struct Case {
        float value;
        bool isHeal;
        uint8_t element;
        Glyphs glyphs;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Letters start at 17 for a, so ab is 17, 18 and ah is 17, 24. 2^60 is about 1.15e18, hence
    // 1.15ab; the largest float is about 340.28e36, six factors of 1000 further on, hence ah.
    const Case cases[] = {
        {7.0f, false, 1, {2, 43, 10}},                                    // Water 7
        {1234.0f, false, 2, {6, 44, 4, 2, 5, 6, 14}},                     // 1.23K
        {250.0f, true, 0, {4, 0, 5, 8, 3}},                               // +250, no mark
        {1500000.0f, false, 5, {6, 47, 4, 2, 8, 3, 15}},                  // 1.50M
        {0.4f, false, 1, {2, 43, 3}},                                     // below 1: the digit 0
        {0.0f, false, 1, {2, 43, 3}},                                     // 0, without sign
        {-1234.0f, false, 3, {7, 45, 1, 4, 2, 5, 6, 14}},                 // -1.23K
        {1152921504606846976.0f, false, 4, {7, 46, 4, 2, 4, 8, 17, 18}},  // 2^60: 1.15ab
        {std::numeric_limits<float>::max(),
         false,
         1,
         {9, 43, 6, 7, 3, 2, 5, 11, 17, 24}},  // 340.28ah: the largest float fits
        {inf, false, 1, {2, 43, 3}},           // not a number to show: 0
        {-inf, true, 0, {1, 3}},
        {std::nanf(""), false, 2, {2, 44, 3}},
        {12.0f, false, 9, {2, 4, 5}},  // an element without a mark shows none
    };
    // The heal flag is passed as showSign too. The minus of -1234 is expected even with showSign
    // false, while -inf loses its sign because it is shown as 0.
    for (const Case& c : cases)
        EXPECT_EQ(Encode(c.value, c.isHeal, c.isHeal, c.element), c.glyphs) << c.value;
}

// The glyphs tested sit at the borders of the ranges: signs 0 and 1 and marks 43 and 47 add
// nothing, digits 3 to 12 and letters 17 to 42 share a value, the point 2 has the largest and the
// suffixes 13 to 16 the smallest nonzero one.
TEST(FinalSystemGlyphsTest, SpacingDependsOnTheGlyphKind) {
    struct Case {
        uint8_t glyph;
        float normal;
        float crit;
    };
    for (const Case c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{2, 0.53f, 0.48f}, Case{3, 0.37f, 0.33f},
                         Case{12, 0.37f, 0.33f}, Case{13, 0.25f, 0.20f}, Case{16, 0.25f, 0.20f},
                         Case{17, 0.37f, 0.33f}, Case{42, 0.37f, 0.33f}, Case{43, 0, 0}, Case{47, 0, 0}}) {
        // The cast prints the glyph as a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(FinalSystem::GetOffset(false, c.glyph), c.normal) << int(c.glyph);
        EXPECT_EQ(FinalSystem::GetOffset(true, c.glyph), c.crit) << int(c.glyph);
    }
}

// The upkeep with the number and drop pools in battle, its templates loaded from the sample game, the
// camera showing (-6.6, 13.2) to (6.6, -13.2) and the event entity's timer buffer.
class FinalSystemTest
    : public BattleWorldTest<WorldRenderSystemGroup, DamageTextSystem, DropSystem, FinalSystem> {
protected:
    // The kinds are registered and the application is started before the listeners enter the game,
    // so whatever they load on entering finds both in place.
    FinalSystemTest() {
        RegisterEntityDataKinds();
        RegisterPresentationKinds();
        Engine::Settings settings = Engine::Testing::TestSettings(m_folder.Path());
        settings.resourcesPath = ::Testing::SourceFolder() / "data" / "Resources";
        m_app = std::make_unique<Engine::Application>(settings);
        for (Ecs::System* system : m_world->Systems()) {
            if (auto* listener = dynamic_cast<IListenerSystem*>(system))
                listener->OnEnterGame(EGameMode::NormalMode);
        }
        // The two static camera values must agree: a half size of (6.6, 13.2) and a rectangle
        // given as left, top, right, bottom with y pointing up. The rectangles expected by the
        // tests are worked out from them.
        CameraController::s_screenRealHalfSize = float2(6.6f, 13.2f);
        CameraController::s_screenRealRect = float4(-6.6f, 13.2f, 6.6f, -13.2f);
        m_holder = Em().CreateEntity();
        Em().AddBuffer<TimerExpiredEventBuffer>(m_holder);
    }
    // Teardown goes from the users to what they use: listeners leave while the world and resources
    // still exist, the static rectangles are cleared so the next test does not inherit them, and
    // the world goes before the resource manager and the application.
    ~FinalSystemTest() override {
        for (Ecs::System* system : m_world->Systems()) {
            if (auto* listener = dynamic_cast<IListenerSystem*>(system))
                listener->OnExitGame();
        }
        CameraController::s_screenRealHalfSize = {};
        CameraController::s_screenRealRect = {};
        FinalSystem::m_inOfScreenRect = {};
        FinalSystem::m_invInOfScreenHeight = 0.0f;
        m_world.reset();
        NsLib::ResMgr::ResourceMgr::Instance().OnAppExit(false);
        m_app.reset();
    }

    void Frame(float dt = 0.05f) { m_world->Update(dt); }
    // The EventTag lets a test count the requests still waiting, whatever their event type.
    template <class T>
    Entity Event(const T& event) {
        const Entity e = Em().CreateEntity(Ecs::Archetype::Of<EventTag>());
        Em().AddComponent(e, event);
        return e;
    }
    // The id is what Published returns, so a timer can still be recognised after its entity is
    // gone.
    Entity Timer(float time, int32_t id) {
        EcsTimerEvent timer;
        timer.time = time;
        timer.eventData.srcData.id = id;
        const Entity e = Em().CreateEntity();
        Em().AddComponent(e, timer);
        return e;
    }
    std::vector<int32_t> Published() {
        std::vector<int32_t> ids;
        const auto buffer = Em().GetBuffer<TimerExpiredEventBuffer>(m_holder);
        for (int i = 0; i < buffer.Length(); ++i)
            ids.push_back(buffer[i].eventData.srcData.id);
        return ids;
    }
    std::vector<Entity> Numbers() {
        const Ecs::Query numbers = Em().CreateQuery(Ecs::QueryDesc().All<DamageTextComp>());
        return std::vector<Entity>(numbers.Entities().begin(), numbers.Entities().end());
    }
    static DamageDisplayEvent Damage(float3 pos, float damage, uint8_t element, bool blocked = false) {
        DamageDisplayEvent event;
        event.pos = pos;
        event.damage = damage;
        event.isBlocked = blocked;
        event.elementType = element;
        return event;
    }

    // Declared before m_app, so the folder outlives the application whose settings were made from
    // its path.
    Engine::Testing::TempFolder m_folder;
    std::unique_ptr<Engine::Application> m_app;
    Entity m_holder;
};

INSTANTIATE_TEST_SUITE_P(Executors, FinalSystemTest, ::testing::Values(0, 4), BattleWorldTestName);

// With frames of 0.05 the first timer goes 0.1, 0.05, 0 and expires in the third running update.
// Reaching zero is not yet expiry: a timer must already be at zero when an update begins, which is
// why the one created at 0 is published in the first frame.
TEST_P(FinalSystemTest, TimersRunOutTheUpdateAfterReachingZeroAndArePublishedOnce) {
    const Entity timer = Timer(0.1f, 1);
    Timer(0.0f, 2);
    Frame();  // 0.05 left; the timer created at 0 runs out
    EXPECT_EQ(Published(), (std::vector<int32_t>{2}));
    Frame();  // 0 left
    // Exact equality is fine here: 0.1f is precisely twice 0.05f in binary floating point, so two
    // subtractions leave 0.
    EXPECT_EQ(Em().GetComponent<EcsTimerEvent>(timer).time, 0.0f);
    EXPECT_EQ(Published(), (std::vector<int32_t>{}));
    // The timer already stands at 0, so an update that ignored the pause would expire it here.
    BattleFlags::SetGamePaused(true);
    Frame();
    EXPECT_EQ(Em().GetComponent<EcsTimerEvent>(timer).time, 0.0f);
    BattleFlags::SetGamePaused(false);
    Frame();
    EXPECT_EQ(Published(), (std::vector<int32_t>{1}));
    EXPECT_TRUE(Em().Exists(timer));
    BattleFlags::SetGamePaused(true);
    Frame();  // the destruction plays back; while paused the buffer keeps what it had
    EXPECT_FALSE(Em().Exists(timer));
    EXPECT_EQ(Published(), (std::vector<int32_t>{1}));
}

// The buffer has to take ids 0 to 199 in a single update, and with parameter 4 they must come out
// in the same order as with 0.
TEST_P(FinalSystemTest, EveryTimerOfABurstFindsRoom) {
    for (int i = 0; i < 200; ++i)
        Timer(0.0f, i);
    Frame();
    std::vector<int32_t> expected(200);
    for (int i = 0; i < 200; ++i)
        expected[size_t(i)] = i;
    EXPECT_EQ(Published(), expected) << "all of them, in query order";
}

// With a life of 1 and frames of 0.5, currentTime is 1 after two frames; the third still leaves
// the entity in place, and it is gone after the fourth.
TEST_P(FinalSystemTest, FixedLivesEndTheUpdateAfterTheirTime) {
    const Entity e = Em().CreateEntity();
    Em().AddComponent(e, FixedTimeLifeComp{0.0f, 1.0f});
    Frame(0.5f);
    Frame(0.5f);
    EXPECT_EQ(Em().GetComponent<FixedTimeLifeComp>(e).currentTime, 1.0f);
    Frame(0.5f);
    EXPECT_TRUE(Em().Exists(e));
    Frame(0.5f);
    EXPECT_FALSE(Em().Exists(e));
}

// The margin is 13.2 / 2 = 6.6 on both axes: 6.6 + 6.6 = 13.2 and 13.2 + 6.6 = 19.8. The full
// height is 2 * 19.8 = 39.6, and its inverse is kept too.
TEST_P(FinalSystemTest, TheScreenRectangleGrowsByHalfTheLargerHalfSizeAndMarksTransitions) {
    // Stands exactly on the right edge, which must count as inside.
    const Entity border = Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation, LifeStateComp>());
    Em().SetComponent(border, Ecs::Translation{float3(13.2f, 0, 0)});
    const Entity away = Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation, LifeStateComp>());
    Em().SetComponent(away, Ecs::Translation{float3(0, 20, 0)});
    Frame();
    EXPECT_EQ(FinalSystem::m_inOfScreenRect, float4(-13.2f, 19.8f, 13.2f, -19.8f));
    EXPECT_FLOAT_EQ(FinalSystem::m_invInOfScreenHeight, 1.0f / 39.6f);
    EXPECT_FALSE(Em().HasComponent<OutOfScreenTag>(away)) << "from the next frame on";
    BattleFlags::SetGamePaused(true);
    Frame();
    EXPECT_FALSE(Em().HasComponent<OutOfScreenTag>(border));
    EXPECT_TRUE(Em().HasComponent<OutOfScreenTag>(away));
    // Now exactly on the top edge, so inside again; the tag is looked at after two frames to give
    // its removal time to play back.
    Em().SetComponent(away, Ecs::Translation{float3(0, 19.8f, 0)});
    Frame();
    Frame();
    EXPECT_FALSE(Em().HasComponent<OutOfScreenTag>(away));
}

// Six requests go through one paused frame: five become numbers and one is refused for its
// position. Text is packed as the count followed by glyph plus spacing fraction, so 4.37 is glyph
// 4 with spacing 0.37.
TEST_P(FinalSystemTest, RequestsBecomeNumbersFromThePoolOrTheTemplatePausedOrNot) {
    Frame();  // the first rectangle: the text rectangle is (-19.8, 29.7) to (19.8, -29.7)
    std::vector<Entity> pooled;
    for (int i = 0; i < 2; ++i) {
        pooled.push_back(Em().CreateEntity(
            Ecs::Archetype::Of<DamageTextComp, MaterialTextData1, MaterialTextData2, MaterialTextData3,
                               MaterialScaleOffset, Ecs::MaterialColor, Ecs::Translation, Ecs::Disabled>()));
        DamageTextSystem::s_damageTextRecycler.Recycle(pooled.back());
    }
    // The first request takes the first pooled number; the second lies outside, and the number kept for
    // it goes back to the pool; the third gets a new one.
    Event(Damage(float3(1, 2, -7.1f), 1234.0f, 2));
    Event(Damage(float3(25, 0, -7.1f), 5.0f, 2));
    const Entity blocked = Event(Damage(float3(0, 0, -7.1f), 7.0f, 1, true));
    HealDisplayEvent heal;
    heal.pos = float3(0, 1, -8.3f);
    heal.healPoint = 250.0f;
    Event(heal);
    Event(MissDisplayEvent{float3(0, 0, -7.2f)});
    CritDamageDisplayEvent crit;
    crit.pos = float3(0, 0, -7.3f);
    crit.damage = 1500000.0f;
    crit.elementType = 5;
    Event(crit);
    BattleFlags::SetGamePaused(true);
    Frame();
    EXPECT_TRUE(Em().Exists(blocked)) << "requests are destroyed with the numbers' commands";
    BattleFlags::SetInGame(false);  // plays the commands back without moving the numbers
    Frame();
    BattleFlags::SetInGame(true);
    EXPECT_EQ(Em().CreateQuery(Ecs::QueryDesc().All<EventTag>()).Count(), 0);
    ASSERT_FALSE(Em().HasComponent<Ecs::Disabled>(pooled[0]));
    EXPECT_EQ(DamageTextSystem::s_damageTextRecycler.Count(), 0) << "the second went to the heal";

    // The second argument only selects the component type, since a generic lambda is awkward to
    // call with an explicit template argument.
    const auto value = [&]<class T>(Entity e, T) { return Em().GetComponent<T>(e).Value; };
    // 1.23K is 44, 4, 2, 5, 6, 14, spread over the vectors after the count 6. The mark adds
    // nothing, digits 0.37, the point 0.53 and K 0.25, except that the digit right after the point
    // is expected with 0.5.
    EXPECT_EQ(value(pooled[0], MaterialTextData1{}), float4(6, 44, 4.37f, 2.53f));
    EXPECT_EQ(value(pooled[0], MaterialTextData2{}), float4(5.5f, 6.37f, 14.25f, 0));
    EXPECT_EQ(value(pooled[0], MaterialTextData3{}), float4(0, 0, 0, 0));
    EXPECT_EQ(value(pooled[0], MaterialScaleOffset{}), float4(0.52f * 6, 0.52f, 0, 0));
    EXPECT_EQ(value(pooled[0], Ecs::MaterialColor{}).w, 1.0f);
    const float3 pos = value(pooled[0], Ecs::Translation{});
    // The number is shifted right by 0.055 per glyph, 6 * 0.055 = 0.33, which the tolerance of
    // 0.05 can tell from no shift.
    EXPECT_NEAR(pos.x, 1.0f + 6 * 0.055f, 0.05f);
    EXPECT_NEAR(pos.y, 2.0f, 0.05f);
    EXPECT_EQ(pos.z, -7.1f);
    const DamageTextComp number = Em().GetComponent<DamageTextComp>(pooled[0]);
    EXPECT_EQ(number.length, 6);
    EXPECT_EQ(number.lifeTime, DamageTextSystem::DAMAGE_LIFE_TIME);
    // The request does not fix the velocity, so its half-open ranges are checked instead of a
    // value.
    EXPECT_GE(number.velocity.x, -1.0f);
    EXPECT_LT(number.velocity.x, 1.0f);
    EXPECT_GE(number.velocity.y, -0.5f);
    EXPECT_LT(number.velocity.y, 2.0f);

    std::vector<float4> texts;
    std::vector<float4> colors;
    std::vector<float4> scales;
    // The three vectors run in parallel: one index means the same number in each.
    for (const Entity e : Numbers()) {
        texts.push_back(value(e, MaterialTextData1{}));
        colors.push_back(value(e, Ecs::MaterialColor{}));
        scales.push_back(value(e, MaterialScaleOffset{}));
    }
    ASSERT_EQ(texts.size(), 5u);
    // The order of the numbers is not relied on; each is found by its text. A missing text gives
    // 5, the size, and the ASSERT_LT checks then stop the test before the index is used.
    const auto at = [&](float4 text) { return std::find(texts.begin(), texts.end(), text) - texts.begin(); };
    const auto blockedAt = at(float4(2, 43, 10.37f, 0));
    ASSERT_LT(blockedAt, 5);
    EXPECT_EQ(colors[size_t(blockedAt)], float4(0.5f, 0.5f, 0.5f, 1));
    const auto healAt = at(float4(4, 0, 5.37f, 8.37f));
    ASSERT_LT(healAt, 5);
    EXPECT_EQ(colors[size_t(healAt)], float4(0.484f, 0.868f, 0.151f, 1));
    // Counting letters from 17, the glyphs 29, 25 and 35 are m, i and s; the count 4 includes a
    // last one in the next vector. The width is 4 * 0.36 = 1.44.
    const auto missAt = at(float4(4, 29.37f, 25.37f, 35.37f));
    ASSERT_LT(missAt, 5);
    EXPECT_EQ(scales[size_t(missAt)], float4(1.44f, 0.36f, 0, 0));
    EXPECT_EQ(colors[size_t(missAt)], float4(0.6f, 0.6f, 0.6f, 1));
    // Critical numbers use the tighter spacing, 0.33 for digits and 0.48 for the point, and a
    // width with a further factor.
    const auto critAt = at(float4(6, 47, 4.33f, 2.48f));
    ASSERT_LT(critAt, 5);
    EXPECT_FLOAT_EQ(scales[size_t(critAt)].x, 0.832f * 6 * 0.79166f);
}

TEST_P(FinalSystemTest, DropRequestsBecomeDropsThatAResetPools) {
    // This entity has no DropTag, DropResourceData or SimpleMovementComp, so finding them later
    // shows that reuse adds them.
    const Entity pooled = Em().CreateEntity(
        Ecs::Archetype::Of<MaterialArrIndex, MaterialScaleOffset, Ecs::Translation, Ecs::Disabled>());
    DropSystem::s_dropRecycler.Recycle(pooled);
    DropResourceDisplayEvent resource;
    resource.iconIndex = 3;
    resource.pos = float3(1, 2, 0);
    resource.startVel = float2(0.5f, 1);
    resource.dropData.type = 4;
    resource.dropData.value = 25;
    Event(resource);
    DropItemDisplayEvent item;
    item.pos = float3(-1, 0, 0);
    item.dropData.uid = 77;
    Event(item);
    // While paused, the drop must stay exactly at the requested position in spite of its velocity.
    BattleFlags::SetGamePaused(true);
    Frame();
    Frame();
    EXPECT_FALSE(Em().HasComponent<Ecs::Disabled>(pooled));
    EXPECT_TRUE(Em().HasComponent<DropTag>(pooled));
    const DropResourceData data = Em().GetComponent<DropResourceData>(pooled);
    EXPECT_EQ(data.type, 4);
    EXPECT_EQ(data.value, 25);
    EXPECT_EQ(Em().GetComponent<MaterialArrIndex>(pooled).Value, 3.0f);
    EXPECT_EQ(Em().GetComponent<MaterialScaleOffset>(pooled).Value, float4(0.8f, 0.8f, 0, 0));
    EXPECT_EQ(Em().GetComponent<SimpleMovementComp>(pooled).velocity, float2(0.5f, 1));
    EXPECT_EQ(Em().GetComponent<Ecs::Translation>(pooled).Value, float3(1, 2, 0));
    const Ecs::Query items = Em().CreateQuery(Ecs::QueryDesc().All<DropTag, DropItemData>());
    ASSERT_EQ(items.Count(), 1);
    const Entity dropped = items.Entities()[0];
    EXPECT_EQ(Em().GetComponent<DropItemData>(dropped).uid, 77u);
    EXPECT_EQ(Em().CreateQuery(Ecs::QueryDesc().All<DropItemDisplayEvent>()).Count(), 0);

    // No frame follows this direct call, so the reset has to change the entities at once.
    m_world->GetExistingSystem<DropSystem>()->OnResetGame();
    EXPECT_EQ(DropSystem::s_dropRecycler.Count(), 2);
    Entity first;
    ASSERT_TRUE(DropSystem::s_dropRecycler.TryGet(first));
    EXPECT_EQ(first, dropped) << "items first";
    for (const Entity e : {pooled, dropped}) {
        EXPECT_TRUE(Em().HasComponent<Ecs::Disabled>(e));
        // Both payloads must be gone, or a reused drop could carry item and resource data
        // together.
        EXPECT_FALSE(Em().HasComponent<DropItemData>(e) || Em().HasComponent<DropResourceData>(e));
    }
}

}  // namespace
