/*
 * Runs the linkage trigger detection in a stepped battle and checks which effects fire, for which
 * domain and trigger, and with what level and property. A test files pairs of key and linkage id
 * in m_gameState, creates domains and triggers as entities, calls Step and reads s_fired, which
 * the effect functions set by the fixture fill in. Work sent through a command buffer, such as an
 * enchant or the end of a used Magic domain, shows one Step later than its entry in s_fired, so
 * several tests step twice. The factory's slots and s_fired outlive a single test, so the fixture
 * resets them.
 */
#include "battle/linkage/LinkageTriggerJob.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/linkage/LinkageEffectFactory.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/EventComponents.h"
#include "platform/engine/Log.h"
#include "tests/battle/linkage/LinkageBattle.h"

namespace {

using namespace LinkageTesting;

// One call of an effect, reduced to the arguments that the tests compare.
struct Fired {
    int linkageId = 0;
    int level = 0;
    ELinkageTriggerType triggerType{};
    EElementType elementType{};
    Entity domain;
    Entity trigger;
    Property property;
};
// A global, because the effects are free functions passed as template arguments and have no
// fixture to write to. Entries stand in call order, which the tests compare with table order and
// array order.
std::vector<Fired> s_fired;

void Record(int linkageId, int level, const PropertyComp& property, EElementType elementType,
            ELinkageTriggerType triggerType, Entity domain, Entity trigger) {
    // The property is copied as the effect received it, so a test can still compare it with the
    // trigger's own component after the step.
    s_fired.push_back({linkageId, level, triggerType, elementType, domain, trigger, property.finalProperty});
}

// The unnamed parameters stay in the list because the function has to fit the signature that
// SetEffect takes.
void RecordingTriggerEffect(int linkageId, const LinkageEffectSetting&, const AbilityParams&, int level,
                            PropertyComp& property, bool, EElementType elementType, EDomainType,
                            ELinkageTriggerType triggerType, Entity domain, float2, Entity trigger, float2,
                            LinkageTriggerJob&, BaseComponentData&, Ecs::CommandBuffer&, Ecs::Math::Random&) {
    Record(linkageId, level, property, elementType, triggerType, domain, trigger);
}

// Appends one enchant to the summon, as the enchant families do.
void EnchantingEffect(int linkageId, const LinkageEffectSetting&, const AbilityParams&, int level,
                      PropertyComp& property, bool, EElementType elementType, EDomainType,
                      ELinkageTriggerType triggerType, Entity domain, float2, Entity trigger, float2,
                      LinkageTriggerJob&, BaseComponentData&, Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    Record(linkageId, level, property, elementType, triggerType, domain, trigger);
    EnchantData enchant;
    // The linkage id goes into srcData.id, which is where Enchants() reads it back.
    enchant.srcData = {uint8_t(EFromType::Linkage), linkageId, 0};
    // Only recorded here: the enchant is on the summon after the next playback. Summon() creates
    // no EnchantBuffer, so this test effect leaves it to others to provide one.
    ecb.AppendToBuffer(trigger, EnchantBuffer{enchant});
}

// The using-declaration makes ResetSlots callable from the fixture while its access in
// LinkageEffectFactory stays as it is.
class TriggerTestFactory : public LinkageEffectFactory {
public:
    using LinkageEffectFactory::ResetSlots;
};

using T = ELinkageEffectType;

// Domains and triggers made directly, as playback leaves them; the effects record what fired them.
class LinkageTriggerJobTest : public LinkageBattle {
protected:
    LinkageTriggerJobTest() {
        // The reset has to come before the SetEffect calls, since a later one would drop the
        // effects just set.
        TriggerTestFactory::ResetSlots();
        s_fired.clear();
        for (const T id : {T::MeteoriteImpact1, T::MeteoriteImpact3, T::FirePillar1})
            LinkageEffectFactory::SetEffect<&RecordingTriggerEffect>(id);
        // These are the ids 10 and 13 of the tests below, the ones expected to show up in
        // Enchants() as well as in s_fired.
        for (const T id : {T::HealEnchant1, T::BurningEnchant1})
            LinkageEffectFactory::SetEffect<&EnchantingEffect>(id);
        // An id needs a settings record to fire. Ids 90 and 91 get none here, and the test of
        // missing records depends on that.
        for (const int id : {1, 2, 4, 10, 13})
            AddLinkageSetting(id, 3);
    }
    // Without this reset the recording effects would stay in the factory for whatever test runs
    // next in the same process.
    ~LinkageTriggerJobTest() override { TriggerTestFactory::ResetSlots(); }

    // Builds a friendly domain with the components given directly. The default radius of 2 is the
    // one behind the distances in the tests.
    Entity MakeDomain(EElementType element, EDomainType type, float2 pos, float radius = 2.0f) {
        LinkageDomainData data;
        data.elementType = uint8_t(element);
        data.domainType = uint8_t(type);
        data.effectShape = ShapeComp(radius);
        data.isFixedTime = true;
        // Far longer than the few short steps of a test, so a domain that disappears was used up
        // and did not run out.
        data.duration = 100.0f;
        const Entity e = Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation, EulerAngle2D, PropertyComp,
                                                              LinkageDomainData, FriendForcesTag>());
        Em().SetComponent(e, Ecs::Translation{{pos, 0.0f}});
        Em().SetComponent(e, data);
        // Starts empty. Summons that pass through the domain are entered here, and the storage
        // checks read it.
        Em().AddBuffer<EntityStorageBuffer>(e);
        // The tag and data.domainType both come from `type` and have to agree. A type other than
        // Area or Ring gets the Magic tag.
        if (type == EDomainType::Area)
            Em().AddComponent<LinkageAreaTag>(e);
        else if (type == EDomainType::Ring)
            Em().AddComponent<LinkageRingTag>(e);
        else
            Em().AddComponent<LinkageMagicTag>(e);
        return e;
    }
    // Fire and Water hold different values (damage 5 and 1, resistance 3 and 2), so an exchange, a
    // copy and an untouched field can be told apart. Water's power keeps its default.
    static PropertyComp FireProperty() {
        PropertyComp property;
        property.finalProperty.elementType = uint8_t(EElementType::Fire);
        property.finalProperty.elementDamage_Fire = 5.0f;
        property.finalProperty.elementPower_Fire = 7.0f;
        property.finalProperty.elementResist_Fire = 3.0f;
        property.finalProperty.elementDamage_Water = 1.0f;
        property.finalProperty.elementResist_Water = 2.0f;
        return property;
    }
    // Sets no shape, as a burst is tested by its position alone.
    Entity Burst(float2 pos) {
        const Entity e = Em().CreateEntity(LinkageEffectSystem::s_burstEffectArchetype);
        Em().SetComponent(e, Ecs::Translation{{pos, 0.0f}});
        Em().SetComponent(e, FireProperty());
        return e;
    }
    Entity Slash(float2 pos) {
        const Entity e = Em().CreateEntity(LinkageEffectSystem::s_slashEffectArchetype);
        Em().SetComponent(e, Ecs::Translation{{pos, 0.0f}});
        // The radius of 0.5 adds to the domain's: a slash reaches a default domain from up to 2.5
        // away.
        Em().SetComponent(e, ShapeComp(0.5f));
        Em().SetComponent(e, FireProperty());
        return e;
    }
    // The archetype holds neither AlreadyEnchantBuffer nor EnchantBuffer, so a new summon also
    // covers the case where the buffers must first be added.
    Entity Summon(float2 pos) {
        const Entity e = Em().CreateEntity(
            Ecs::Archetype::Of<SummonTag, ThroughLinkageTag, PropertyComp, Ecs::Translation, IdentityComp,
                               ShapeComp, EulerAngle2D, SummonData, OwnerComp>());
        Em().SetComponent(e, Ecs::Translation{{pos, 0.0f}});
        Em().SetComponent(e, ShapeComp(0.5f));
        Em().SetComponent(e, FireProperty());
        return e;
    }
    void MoveTo(Entity e, float2 pos) { Em().SetComponent(e, Ecs::Translation{{pos, 0.0f}}); }
    // Gives an empty list both for a missing buffer and for an empty one. A test that has to tell
    // them apart asks HasComponent itself.
    std::vector<int32_t> AlreadyEnchanted(Entity summon) {
        std::vector<int32_t> ids;
        if (Em().HasComponent<AlreadyEnchantBuffer>(summon)) {
            const auto buffer = Em().GetBuffer<AlreadyEnchantBuffer>(summon);
            for (int i = 0; i < buffer.Length(); ++i)
                ids.push_back(buffer[i].enchantId);
        }
        return ids;
    }
    std::vector<int32_t> Enchants(Entity summon) {
        std::vector<int32_t> ids;
        if (Em().HasComponent<EnchantBuffer>(summon)) {
            const auto buffer = Em().GetBuffer<EnchantBuffer>(summon);
            for (int i = 0; i < buffer.Length(); ++i)
                ids.push_back(buffer[i].enchantData.srcData.id);
        }
        return ids;
    }
    // Keeps call order and repeated ids, so comparing the whole list also catches an effect that
    // fired twice.
    std::vector<int32_t> FiredIds() const {
        std::vector<int32_t> ids;
        for (const Fired& fired : s_fired)
            ids.push_back(fired.linkageId);
        return ids;
    }
};

// The digits follow the names: first the element (1 Water, 2 Fire), then the domain type (1 Area,
// 2 Ring, 3 Magic), then the trigger (1 Burst, 2 Through, 3 Slash). So 132 is Water, Magic,
// Through.
constexpr int32_t kFireAreaBurst = 211;
constexpr int32_t kFireAreaSlash = 213;
constexpr int32_t kFireMagicBurst = 231;
constexpr int32_t kFireMagicSlash = 233;
constexpr int32_t kWaterAreaBurst = 111;
constexpr int32_t kWaterAreaThrough = 112;
constexpr int32_t kWaterRingThrough = 122;
constexpr int32_t kWaterMagicThrough = 132;

// Each test runs with both values and the same expectations, so the order of firing must not
// depend on the parameter.
INSTANTIATE_TEST_SUITE_P(Executors, LinkageTriggerJobTest, ::testing::Values(0, 4), BattleWorldTestName);

// The point test is strict: a burst on the circle's edge stays outside.
TEST_P(LinkageTriggerJobTest, ABurstFiresOnlyInsideTheDomain) {
    m_gameState.Add(kFireAreaBurst, 1);
    const Entity domain = MakeDomain(EElementType::Fire, EDomainType::Area, {1.0f, 1.0f});
    // With centre (1, 1) and radius 2, the points (3, 1) and (1, -1) lie at exactly 2 and stay
    // outside, while (2.999, 1) lies at 1.999 and fires.
    const struct {
        float2 pos;
        bool fires;
    } cases[] = {{{3.0f, 1.0f}, false}, {{2.999f, 1.0f}, true}, {{1.0f, -1.0f}, false}, {{1.0f, 1.0f}, true}};
    for (const auto& c : cases) {
        s_fired.clear();
        const Entity burst = Burst(c.pos);
        Step();
        EXPECT_EQ(s_fired.size(), c.fires ? 1u : 0u) << c.pos.x << ", " << c.pos.y;
        if (c.fires) {
            EXPECT_EQ(s_fired[0].domain, domain);
            EXPECT_EQ(s_fired[0].trigger, burst);
            EXPECT_EQ(s_fired[0].triggerType, ELinkageTriggerType::Burst);
        }
        // The Area domain is kept for all cases, so the burst has to go, leaving the next case
        // with only its own.
        Em().DestroyEntity(burst);
    }
}

// A slash fires by overlapping the domain with its shape; a burst and a slash use their own keys.
TEST_P(LinkageTriggerJobTest, ASlashFiresByOverlap) {
    m_gameState.Add(kFireAreaSlash, 4);
    MakeDomain(EElementType::Fire, EDomainType::Area, {0.0f, 0.0f});
    // The radii add up to 2.5, so the slash at 2.4 overlaps the domain and the one at 2.6 misses
    // it.
    Slash({2.4f, 0.0f});
    Slash({2.6f, 0.0f});
    // In the middle of the domain, yet it fires nothing: only the slash key 213 has a pair, and a
    // burst looks under 211.
    Burst({0.0f, 0.0f});
    Step();
    ASSERT_EQ(s_fired.size(), 1u);
    EXPECT_EQ(s_fired[0].linkageId, 4);
    EXPECT_EQ(s_fired[0].triggerType, ELinkageTriggerType::Slash);
}

// A Magic domain fires once: for the first trigger in array order whose key has an entry (a burst
// without one leaves it to the slash after it), and its destruction plays back in the next frame.
TEST_P(LinkageTriggerJobTest, AMagicDomainIsConsumedByTheFirstTriggerThatFires) {
    m_gameState.Add(kFireMagicSlash, 1);
    const Entity magic = MakeDomain(EElementType::Fire, EDomainType::Magic, {0.0f, 0.0f});
    const Entity burst = Burst({0.0f, 0.0f});
    // Two steps, because a domain wrongly used up in the first would only be gone after the
    // second.
    Step(0.1f, 2);
    EXPECT_TRUE(s_fired.empty());
    ASSERT_TRUE(Em().Exists(magic));
    Em().DestroyEntity(burst);
    // Both slashes overlap the domain. This one is created first and comes first in the array, so
    // it must win and `next` must find the domain already used.
    const Entity slash = Slash({0.5f, 0.0f});
    const Entity next = Slash({-0.5f, 0.0f});
    Step();
    ASSERT_EQ(s_fired.size(), 1u);
    EXPECT_EQ(s_fired[0].trigger, slash);
    EXPECT_NE(s_fired[0].trigger, next);
    EXPECT_TRUE(Em().Exists(magic));
    Step();
    EXPECT_FALSE(Em().Exists(magic));

    s_fired.clear();
    m_gameState.Add(kFireMagicBurst, 2);
    // At x = 10 the domain is out of reach of the two slashes near the origin, which the test does
    // not destroy and whose key still has its pair.
    const Entity second = MakeDomain(EElementType::Fire, EDomainType::Magic, {10.0f, 0.0f});
    const Entity one = Burst({10.0f, 0.0f});
    const Entity other = Burst({10.5f, 0.0f});
    Step();
    ASSERT_EQ(s_fired.size(), 1u);
    EXPECT_EQ(s_fired[0].trigger, one);
    EXPECT_NE(s_fired[0].trigger, other);
    Step();
    EXPECT_FALSE(Em().Exists(second));
}

// Every pair under a key fires in table order, each with its own event and its level as stored; a
// burst inside two domains fires the key of each.
TEST_P(LinkageTriggerJobTest, EveryPairUnderTheKeyFiresInTableOrder) {
    // Id 2 is added before id 1, so the expected order 2, 1 can't come from sorting by id. The
    // levels 7 and -1 must arrive unchanged, the negative one included.
    m_gameState.Add(kFireAreaBurst, 2, 7);
    m_gameState.Add(kFireAreaBurst, 1, -1);
    m_gameState.Add(kWaterAreaBurst, 4);
    const Entity fire = MakeDomain(EElementType::Fire, EDomainType::Area, {0.0f, 0.0f});
    const Entity water = MakeDomain(EElementType::Water, EDomainType::Area, {1.0f, 0.0f});
    // The burst is 0.5 from both centres and so inside both domains. The Fire domain was created
    // first, which puts its two pairs ahead of the Water one.
    Burst({0.5f, 0.0f});
    Step();
    ASSERT_EQ(FiredIds(), (std::vector<int32_t>{2, 1, 4}));
    EXPECT_EQ(s_fired[0].level, 7);
    EXPECT_EQ(s_fired[1].level, -1);
    EXPECT_EQ(s_fired[0].domain, fire);
    EXPECT_EQ(s_fired[2].domain, water);
    EXPECT_EQ(s_fired[2].elementType, EElementType::Water);
    Step();
    std::vector<int32_t> events;
    for (const auto& event : AfterBeginSimulationSystem::s_friendLinkageTriggerList)
        events.push_back(event.linkageId);
    EXPECT_EQ(events, (std::vector<int32_t>{2, 1, 4})) << "the events, read by the hub in the next frame";
}

// The effect fires in the domain's element with the trigger's elemental bonuses carried over;
// resistances and the trigger itself stay as they were.
TEST_P(LinkageTriggerJobTest, TheTriggersPropertyTurnsToTheDomainsElement) {
    m_gameState.Add(kWaterAreaBurst, 1);
    m_gameState.Add(kFireAreaBurst, 2);
    MakeDomain(EElementType::Water, EDomainType::Area, {0.0f, 0.0f});
    // Twenty units apart, so each burst is inside one domain only and s_fired has the Water result
    // first.
    MakeDomain(EElementType::Fire, EDomainType::Area, {20.0f, 0.0f});
    const Entity inWater = Burst({0.0f, 0.0f});
    Burst({20.0f, 0.0f});
    Step();
    ASSERT_EQ(s_fired.size(), 2u);
    const Property& water = s_fired[0].property;
    EXPECT_EQ(water.elementType, uint8_t(EElementType::Water));
    // The two elements change places: Fire's 5 moves to Water and Water's 1 to Fire. Power goes
    // the same way, so Water gets 7 and Fire gets the value Water had.
    EXPECT_EQ(water.elementDamage_Water, 5.0f);
    EXPECT_EQ(water.elementDamage_Fire, 1.0f);
    EXPECT_EQ(water.elementPower_Water, 7.0f);
    EXPECT_EQ(water.elementPower_Fire, 0.0f);
    EXPECT_EQ(water.elementResist_Fire, 3.0f);
    EXPECT_EQ(water.elementResist_Water, 2.0f);
    // Domain and trigger share the element here, so nothing is exchanged.
    const Property& fire = s_fired[1].property;
    EXPECT_EQ(fire.elementDamage_Fire, 5.0f);
    EXPECT_EQ(fire.elementDamage_Water, 1.0f);
    // Read from the entity after the step: the change of element was made on a copy, and the
    // trigger is still Fire with 5.
    const Property& trigger = Em().GetComponent<PropertyComp>(inWater).finalProperty;
    EXPECT_EQ(trigger.elementType, uint8_t(EElementType::Fire));
    EXPECT_EQ(trigger.elementDamage_Fire, 5.0f);
}

// A passing summon takes each id once in its life: leaving and re-entering, a second domain of the key
// in the same frame and a later one fire nothing more; the domain keeps the summon in its storage.
TEST_P(LinkageTriggerJobTest, APassingSummonTakesEachIdOnceForLife) {
    m_gameState.Add(kWaterAreaThrough, 10);
    const Entity first = MakeDomain(EElementType::Water, EDomainType::Area, {0.0f, 0.0f});
    // Both domains hold the summon at x = 0.5 in the same frame. The record on the summon is only
    // written at the next playback, so the repeat has to be caught within the frame, without that
    // buffer.
    MakeDomain(EElementType::Water, EDomainType::Area, {1.0f, 0.0f});
    const Entity summon = Summon({0.5f, 0.0f});
    Step();
    ASSERT_EQ(FiredIds(), (std::vector<int32_t>{10}));
    EXPECT_EQ(s_fired[0].triggerType, ELinkageTriggerType::Through);
    EXPECT_TRUE(AlreadyEnchanted(summon).empty()) << "recorded for the next playback";
    Step();
    EXPECT_EQ(AlreadyEnchanted(summon), (std::vector<int32_t>{10}));
    EXPECT_EQ(Enchants(summon), (std::vector<int32_t>{10}));
    const auto storage = Em().GetBuffer<EntityStorageBuffer>(first);
    // Two steps inside the domain still give one entry, so staying does not add another.
    ASSERT_EQ(storage.Length(), 1);
    const StorageData& entry = storage[0].storageData;
    EXPECT_EQ(entry.entity, summon);
    EXPECT_EQ(entry.srcData.fromType, uint8_t(EFromType::Linkage));
    // The stored id is the key 112 and not the linkage id 10, unlike the enchant's srcData, which
    // holds the linkage id.
    EXPECT_EQ(entry.srcData.id, kWaterAreaThrough);
    EXPECT_EQ(entry.directSrcType, uint8_t(EStorageDirectSrcType::Linkage));
    EXPECT_EQ(entry.useType, uint8_t(EStorageUseType::StoreTrigger));

    // Ten units away is outside both domains, so the move back counts as a new entry.
    MoveTo(summon, {10.0f, 0.0f});
    Step();
    MoveTo(summon, {0.5f, 0.0f});
    // A new domain of the same key, about 1.12 from the summon's place and so around it as well.
    MakeDomain(EElementType::Water, EDomainType::Area, {0.0f, 1.0f});
    Step(0.1f, 2);
    // s_fired was not cleared in this test, so the 1 covers every step since the start.
    EXPECT_EQ(s_fired.size(), 1u);
    EXPECT_EQ(AlreadyEnchanted(summon), (std::vector<int32_t>{10}));
}

// Crossing domains of two keys in one frame adds the summon's buffers once and keeps both ids and both
// enchants; a Magic domain that lets a summon through is consumed.
TEST_P(LinkageTriggerJobTest, ASummonCrossingTwoKeysInOneFrameKeepsBoth) {
    m_gameState.Add(kWaterAreaThrough, 10);
    m_gameState.Add(kWaterMagicThrough, 13);
    MakeDomain(EElementType::Water, EDomainType::Area, {0.0f, 0.0f});
    const Entity magic = MakeDomain(EElementType::Water, EDomainType::Magic, {1.0f, 0.0f});
    const Entity summon = Summon({0.5f, 0.0f});
    // The first step fires both ids and records the commands, and the second plays them back.
    Step(0.1f, 2);
    EXPECT_EQ(FiredIds(), (std::vector<int32_t>{10, 13}));
    // Both ids go into a buffer that did not exist before this playback. Adding it once per key
    // would replace the first one and lose 10.
    EXPECT_EQ(AlreadyEnchanted(summon), (std::vector<int32_t>{10, 13}));
    EXPECT_EQ(Enchants(summon), (std::vector<int32_t>{10, 13}));
    EXPECT_FALSE(Em().Exists(magic));
}

// A domain of another key still reaches a summon that took the first key's ids; a summon marked for
// destruction takes nothing.
TEST_P(LinkageTriggerJobTest, AnotherKeyReachesTheSummonAndAnEndingSummonNothing) {
    m_gameState.Add(kWaterAreaThrough, 10);
    m_gameState.Add(kWaterRingThrough, 13);
    MakeDomain(EElementType::Water, EDomainType::Area, {0.0f, 0.0f});
    const Entity summon = Summon({0.0f, 0.0f});
    SummonData ending;
    // The other summon stands at the same place, so this flag alone makes the difference.
    ending.isDestroy = true;
    const Entity gone = Summon({0.0f, 0.0f});
    Em().SetComponent(gone, ending);
    Step(0.1f, 2);
    // Made only after the summon has its buffers, so id 13 joins an existing record, where the
    // test before adds both ids to a new one.
    MakeDomain(EElementType::Water, EDomainType::Ring, {0.0f, 0.0f});
    Step(0.1f, 2);
    EXPECT_EQ(FiredIds(), (std::vector<int32_t>{10, 13}));
    EXPECT_EQ(AlreadyEnchanted(summon), (std::vector<int32_t>{10, 13}));
    // Asks for the component itself, since AlreadyEnchanted() would also be empty for a buffer
    // that was added but never filled.
    EXPECT_FALSE(Em().HasComponent<AlreadyEnchantBuffer>(gone));
}

// A pair whose id has no settings record is skipped as if absent: it consumes no Magic domain, marks
// no summon and leaves no storage entry, and the pairs beside it still fire.
TEST_P(LinkageTriggerJobTest, APairWithoutASettingsRecordIsSkipped) {
    // Has to exist before the steps, as the errors counted below are logged during them.
    const Engine::LogCapture log;
    m_gameState.Add(kFireMagicBurst, 90);
    // Id 91 stands ahead of 10 under the same key, so a loop that stopped at the missing record
    // would lose 10.
    m_gameState.Add(kWaterAreaThrough, 91);
    m_gameState.Add(kWaterAreaThrough, 10);
    const Entity magic = MakeDomain(EElementType::Fire, EDomainType::Magic, {0.0f, 0.0f});
    const Entity area = MakeDomain(EElementType::Water, EDomainType::Area, {20.0f, 0.0f});
    Burst({0.0f, 0.0f});
    const Entity summon = Summon({20.0f, 0.0f});
    Step(0.1f, 2);
    EXPECT_TRUE(Em().Exists(magic));
    EXPECT_EQ(FiredIds(), (std::vector<int32_t>{10}));
    EXPECT_EQ(AlreadyEnchanted(summon), (std::vector<int32_t>{10}));
    // Two pairs under the key, but one entry.
    EXPECT_EQ(Em().GetBuffer<EntityStorageBuffer>(area).Length(), 1);
    // The count covers both steps together and matches the two ids without a record, 90 and 91.
    EXPECT_EQ(log->Count(Engine::LogType::Error), 2u);
    EXPECT_TRUE(log->Contains("linkage effect 91 has no settings record"));
}

}  // namespace
