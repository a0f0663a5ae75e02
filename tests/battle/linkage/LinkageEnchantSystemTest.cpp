/*
 * Drives the enchants of linkage summons through whole frames of a small battle. A test places
 * units and summons, writes damage records by hand as if the summon had just hit or killed
 * something, steps the world, and then reads lives, buffers, trigger entities and the callbacks'
 * collections. What an enchant does in one step reaches those collections in the next, so most
 * tests step once more before checking them. The hub's callbacks, the buff settings and the random
 * seed source are static state shared between tests, so the fixture sets up the first two and its
 * destructor resets all three.
 */
#include "battle/linkage/LinkageEnchantSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/combat/ActionBuilder.h"
#include "battle/world/CoreData.h"
#include "battle/world/CoreDataRecords.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/Random.h"
#include "platform/engine/Log.h"
#include "tests/battle/combat/CombatWorld.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;
using ETargetType = ActionData::ETargetType;
using ETriggerType = EnchantData::ETriggerType;
using Hub = AfterBeginSimulationSystem;

// Source id that ties results to the enchants made here: the damage callback filters on it, and
// the error text expected in the last test names it.
constexpr int32_t kLinkageId = 14;

// Enchants count as activated by default, so one handed to Summon can act in the very first step.
// Pass `inited` false to watch the activation itself. The source index 1 is there to be recognised
// again in the resulting damage.
EnchantData Enchant(ETriggerType trigger, const ActionData& action, bool inited = true, bool once = false) {
    EnchantData enchant;
    enchant.once = once;
    enchant.triggerType = uint8_t(trigger);
    enchant.actionData = action;
    enchant._inited = inited;
    enchant.srcData = {uint8_t(EFromType::Linkage), kLinkageId, 1};
    return enchant;
}

// The circle of 2 matters to area targets: from a summon at the origin it takes in units at
// distance 1 and leaves out one at 6. With EventTarget the victim is struck wherever it stands, as
// with the enemy at distance 3 in the first test.
ActionData Strike(ETargetType target) {
    return ActionBuilder::Create(target)
        .Shape(ShapeComp(2.0f))
        .Damage(EffectValue(1.0f, 0.0f, 0.0f), 2)
        .Build();
}

// Summons of the player's side passing domains, their owner at (0, -6), and enemies to hit; the hub's
// damage and miss callbacks collect what the enchants record (seen in the frame after).
class LinkageEnchantSystemTest : public ::testing::TestWithParam<int> {
protected:
    // The test parameter goes straight to the world. The owner has to be made here because Summon
    // hands `m_owner` to each carrier.
    LinkageEnchantSystemTest() : m_battle(GetParam()) {
        m_owner = m_battle.Unit<FriendForcesTag>({0.0f, -6.0f});
        // The callback sees the records written by Hit as well. Those carry id 301, so even one
        // with a Linkage source fails the id check and only damage done by the enchants is kept.
        Hub::OnEntityDamageEvent.Add([this](DamageEvent e) {
            if (e.srcData.fromType == uint8_t(EFromType::Linkage) && e.srcData.id == kLinkageId)
                m_damages.push_back(e);
        });
        Hub::OnEntityMissEvent.Add([this](MissEvent e) { m_misses.push_back(e); });
        // Only buff 7 is listed. The last test relies on 8 being absent.
        CoreData::BuffSettingMap = CoreData::SettingMap<BuffSetting>(4, Ecs::Allocator::Persistent);
        CoreData::BuffSettingMap.TryAdd(7, m_store.Create<BuffSetting>([](Ecs::BlobBuilder&, BuffSetting& s) {
            s.id = 7;
            s.duration = 5.0f;
        }));
    }
    // The callbacks capture `this`, so they must be cleared before the fixture goes, or the next
    // test's step would call into a destroyed object. The map is disposed here, while `m_store`,
    // which made its setting, still exists.
    ~LinkageEnchantSystemTest() override {
        Hub::OnEntityDamageEvent.Clear();
        Hub::OnEntityMissEvent.Clear();
        CoreData::BuffSettingMap.Dispose();
        CoreData::BuffSettingMap = {};
        // Only one test installs a seed source, but resetting it here keeps it from leaking into
        // the others even when that test stops early on a failed assertion.
        Ecs::Math::Random::SetSeedSource(nullptr);
    }

    // The carrier gets whatever `m_owner` holds at the time of the call, so a test that wants
    // another owner must swap the field first. The heading of 30 is read back from the slash
    // trigger.
    Entity Summon(float2 pos, std::initializer_list<EnchantData> enchants = {}, SummonData summon = {}) {
        const Entity e = m_battle.Carrier<FriendForcesTag>(pos, m_owner, summon);
        m_battle.Em().AddComponent<SummonTag>(e);
        m_battle.Em().AddComponent<ThroughLinkageTag>(e);
        m_battle.Em().SetComponent(e, EulerAngle2D{30.0f});
        // The buffer is added even for an empty list, since the arrival test appends to it later
        // through a command buffer and Enchants reads it.
        const auto buffer = m_battle.Em().AddBuffer<EnchantBuffer>(e);
        for (const EnchantData& enchant : enchants)
            buffer.Add({enchant});
        return e;
    }
    // A record of `summon` hitting (or, at life 0, killing) `victim`, for the hub's next pass.
    void Hit(Entity summon, Entity victim, EFromType from = EFromType::Ability) {
        // The record alone takes no life: in the first test the enemy's life is unchanged after a
        // frame that had a record but no enchant ready to act. Any loss seen in a test therefore
        // comes from the enchants.
        const Entity e = m_battle.Em().CreateEntity(Ecs::Archetype::Of<DamageEvent>());
        DamageEvent event;
        event.murder = summon;
        event.victim = victim;
        event.damage = 1.0f;
        event.srcData = {uint8_t(from), 301, 0};
        m_battle.Em().SetComponent(e, event);
    }
    // The record is the same as for a plain hit. What makes it a kill is the victim's life, which
    // has to be 0 before the step that reads the record.
    void Kill(Entity summon, Entity victim, EFromType from = EFromType::Ability) {
        m_battle.Em().SetComponent(victim, LifeStateComp{100.0f, 0.0f});
        Hit(summon, victim, from);
    }
    // Returns copies, so a result stays usable after later steps change or destroy the buffer.
    std::vector<EnchantData> Enchants(Entity summon) {
        std::vector<EnchantData> enchants;
        const auto buffer = m_battle.Em().GetBuffer<EnchantBuffer>(summon);
        for (int i = 0; i < buffer.Length(); ++i)
            enchants.push_back(buffer[i].enchantData);
        return enchants;
    }
    // The order of the result is that of the query, so callers compare counts or accept either
    // order.
    template <class Tag>
    std::vector<Entity> Triggers() {
        std::vector<Entity> found;
        m_battle.Em().CreateQuery(Ecs::QueryDesc().All<Tag>()).ForEach([&](Entity e, int) {
            found.push_back(e);
        });
        return found;
    }

    CombatWorld<LinkageEnchantSystem> m_battle;
    Ecs::BlobStore m_store;
    Entity m_owner;
    std::vector<DamageEvent> m_damages;
    std::vector<MissEvent> m_misses;
};

INSTANTIATE_TEST_SUITE_P(Workers, LinkageEnchantSystemTest, ::testing::Values(0, 4));

// Appended through the command buffer in frame N, an enchant is there and activated in N+1 and acts
// from N+2; one arriving while its summon waits for destroy is never activated, not even to disappear.
TEST_P(LinkageEnchantSystemTest, AnEnchantActsFromTheSecondFrameAfterItArrives) {
    const Entity enemy = m_battle.Unit<EnemyForcesTag>({3.0f, 0.0f});
    const Entity summon = Summon({0.0f, 0.0f});
    SummonData ending;
    ending.waitForDestroy = true;
    const Entity leaving = Summon({0.0f, 0.0f}, {}, ending);
    Ecs::CommandBuffer ecb =
        m_battle.World().GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>()->CreateCommandBuffer();
    ecb.AppendToBuffer(summon,
                       EnchantBuffer{Enchant(ETriggerType::Hit, Strike(ETargetType::EventTarget), false)});
    for (const ETriggerType trigger : {ETriggerType::Hit, ETriggerType::Disappear})
        ecb.AppendToBuffer(leaving, EnchantBuffer{Enchant(trigger, Strike(ETargetType::Enemy), false)});
    // Dropping the local handle loses nothing: the recorded appends still arrive in frame 1.
    ecb = {};
    const float lifeBefore = m_battle.Life(enemy);
    for (int frame = 1; frame <= 3; ++frame) {
        // Both summons get a record in every frame, so the unchanged life after frame 1 shows that
        // the enchant was not ready, not that nothing triggered it.
        Hit(summon, enemy);
        Hit(leaving, enemy);
        m_battle.Step();
        SCOPED_TRACE(frame);
        ASSERT_EQ(Enchants(summon).size(), 1u);
        EXPECT_TRUE(Enchants(summon)[0]._inited);
        if (frame == 1)
            EXPECT_EQ(m_battle.Life(enemy), lifeBefore);
        else
            EXPECT_LT(m_battle.Life(enemy), lifeBefore);
        ASSERT_EQ(Enchants(leaving).size(), 2u);
        EXPECT_FALSE(Enchants(leaving)[0]._inited);
        EXPECT_FALSE(Enchants(leaving)[1]._inited);
    }
    // Delivers the damage done in frame 3, which the callback has not seen yet.
    m_battle.Step();
    ASSERT_EQ(m_damages.size(), 2u) << "the hits of frames 2 and 3";
    EXPECT_EQ(m_damages[0].murder, summon);
    EXPECT_EQ(m_damages[0].srcData.id, kLinkageId);
    EXPECT_EQ(m_damages[0].srcData.index, 1);
}

// A once enchant goes after its first trigger pass, whether anything counted or not; a Disappear
// enchant of a summon that does not wait for destroy, or whose owner is gone, is left untouched.
TEST_P(LinkageEnchantSystemTest, OnceRemovalFollowsTheTriggerPass) {
    const struct {
        const char* name;
        ETriggerType trigger;
        ETargetType target;
        bool waits;
        bool ownerGone;
        bool removed;
    } cases[] = {
        {"hit, nothing hit", ETriggerType::Hit, ETargetType::Enemy, false, false, true},
        {"killing at the event target", ETriggerType::Killing, ETargetType::EventTarget, false, false, true},
        {"hit for a gone owner", ETriggerType::Hit, ETargetType::Owner, false, true, true},
        {"disappear, still alive", ETriggerType::Disappear, ETargetType::Enemy, false, false, false},
        {"disappear for a gone owner", ETriggerType::Disappear, ETargetType::Owner, true, true, false},
        {"disappear while ending", ETriggerType::Disappear, ETargetType::Enemy, true, false, true},
        {"disappear at the event target while ending", ETriggerType::Disappear, ETargetType::EventTarget,
         true, false, false},
        {"unknown trigger", ETriggerType(7), ETargetType::Enemy, true, false, false},
    };
    // No record is written in any of these cases, so the Hit and Killing enchants are removed with
    // a count of zero.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A gone owner is stood in for by an entity that exists but has nothing except a position.
        if (c.ownerGone)
            m_owner = m_battle.Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation>());
        SummonData summon;
        summon.waitForDestroy = c.waits;
        const Entity e = Summon({0.0f, 0.0f}, {Enchant(c.trigger, Strike(c.target), true, true)}, summon);
        m_battle.Step();
        EXPECT_EQ(Enchants(e).empty(), c.removed);
        m_battle.Em().DestroyEntity(e);
        // Puts a real unit back, so that a gone owner does not carry over into the next case.
        m_owner = m_battle.Unit<FriendForcesTag>({0.0f, -6.0f});
    }
    EXPECT_TRUE(Triggers<BurstLinkageTag>().empty());
}

// Three hits in one frame act three times on the units one query found, with three sets of leftovers;
// records with a Linkage source, or of another summon, never count.
TEST_P(LinkageEnchantSystemTest, AHitEnchantActsOncePerCountingRecordOnTheKeptTargets) {
    const Entity near = m_battle.Unit<EnemyForcesTag>({1.0f, 0.0f});
    const Entity next = m_battle.Unit<EnemyForcesTag>({0.0f, 1.0f});
    const Entity far = m_battle.Unit<EnemyForcesTag>({6.0f, 0.0f});
    const Entity summon = Summon(
        {0.0f, 0.0f},
        {Enchant(ETriggerType::Hit, ActionBuilder{Strike(ETargetType::Enemy)}.Burst().Slash().Build())});
    const Entity other = Summon({5.0f, 0.0f});
    // The victims only set the count. `far` is one of them yet takes no damage, because the Enemy
    // strike picks its targets around the summon.
    for (const Entity victim : {near, far, next})
        Hit(summon, victim);
    Hit(summon, far, EFromType::Linkage);
    Hit(other, near);
    m_battle.Step();
    m_battle.Step();
    // Three counting records times the two units in range make 6. Counting the Linkage record too
    // would make 8.
    ASSERT_EQ(m_damages.size(), 6u);
    int nearHits = 0;
    for (const DamageEvent& damage : m_damages) {
        EXPECT_NE(damage.victim, far);
        nearHits += damage.victim == near ? 1 : 0;
    }
    // With 3 of the 6 on `near` and none on `far`, `next` took the other 3.
    EXPECT_EQ(nearHits, 3);
    // Leftovers come per record, not per unit hit: 3 and not 6.
    EXPECT_EQ(Triggers<BurstLinkageTag>().size(), 3u);
    EXPECT_EQ(Triggers<SlashLinkageTag>().size(), 3u);
}

// Killing enchants count the frame's deaths by the summon, Linkage-sourced ones excepted.
TEST_P(LinkageEnchantSystemTest, AKillingEnchantCountsTheSummonsOwnKills) {
    const Entity enemy = m_battle.Unit<EnemyForcesTag>({1.0f, 0.0f});
    const Entity victim = m_battle.Unit<EnemyForcesTag>({-1.0f, 0.0f});
    const Entity second = m_battle.Unit<EnemyForcesTag>({0.0f, 1.0f});
    const Entity summon =
        Summon({0.0f, 0.0f},
               {Enchant(ETriggerType::Killing, ActionBuilder{Strike(ETargetType::Enemy)}.Burst().Build())});
    // Both victims stand at distance 1, inside the strike's circle, but have life 0. The strike
    // this kill sets off is expected to fall on the living enemy first.
    Kill(summon, victim);
    Kill(summon, second, EFromType::Linkage);
    m_battle.Step();
    m_battle.Step();
    // Two deaths were recorded, but the second has a Linkage source, so there is one burst and not
    // two.
    EXPECT_EQ(Triggers<BurstLinkageTag>().size(), 1u);
    ASSERT_FALSE(m_damages.empty());
    EXPECT_EQ(m_damages[0].victim, enemy);
}

// The burst and the effect stand at the owner or the victim, the slash always starts at the summon with
// its heading and the action's shape; the triggers carry the enchant's property and source.
TEST_P(LinkageEnchantSystemTest, OwnerAndEventTargetActionsAnchorTheirBurst) {
    // Enemy (3, 0), summon (1, 1) and owner (0, -6) stand at different points, so a position alone
    // tells which anchor was used. The radius of 1.5 likewise sets the heal's shape apart from the
    // strike's 2.
    const Entity enemy = m_battle.Unit<EnemyForcesTag>({3.0f, 0.0f});
    const ActionData heal = ActionBuilder::Create(ETargetType::Owner)
                                .Shape(ShapeComp(1.5f))
                                .Heal(EffectValue(1.0f, 0.0f, 0.0f), 2)
                                .Burst()
                                .Slash()
                                .Build();
    const ActionData strike = ActionBuilder{Strike(ETargetType::EventTarget)}.Burst().Build();
    const Entity summon =
        Summon({1.0f, 1.0f}, {Enchant(ETriggerType::Hit, heal), Enchant(ETriggerType::Hit, strike)});
    Hit(summon, enemy);
    m_battle.Step();
    m_battle.Step();
    std::vector<float2> bursts;
    for (const Entity burst : Triggers<BurstLinkageTag>()) {
        bursts.push_back(m_battle.Get<Ecs::Translation>(burst).Value.xy());
        EXPECT_EQ(m_battle.Get<OwnerComp>(burst).owner, m_owner);
        EXPECT_EQ(m_battle.Get<IdentityComp>(burst).srcData.id, kLinkageId);
        EXPECT_EQ(m_battle.Get<IdentityComp>(burst).prefabId, int32_t(ESpecialPrefabId::LinkageBurst));
        EXPECT_TRUE(m_battle.Em().HasComponent<FriendForcesTag>(burst));
    }
    ASSERT_EQ(bursts.size(), 2u);
    // The two bursts may be found in either order.
    EXPECT_TRUE((bursts[0] == float2{3.0f, 0.0f} && bursts[1] == float2{0.0f, -6.0f}) ||
                (bursts[1] == float2{3.0f, 0.0f} && bursts[0] == float2{0.0f, -6.0f}));
    const std::vector<Entity> slashes = Triggers<SlashLinkageTag>();
    ASSERT_EQ(slashes.size(), 1u);
    EXPECT_EQ(m_battle.Get<Ecs::Translation>(slashes[0]).Value.xy(), (float2{1.0f, 1.0f}));
    EXPECT_EQ(m_battle.Get<EulerAngle2D>(slashes[0]).Value, 30.0f);
    EXPECT_EQ(m_battle.Get<ShapeComp>(slashes[0]).float2Params.x, 1.5f);
}

// The action's element takes over the summon's elemental bonuses; an action without one of the five
// elements acts as appended in the summon's own property, and the enchants beside it are untouched.
TEST_P(LinkageEnchantSystemTest, TheActionElementTakesOverTheSummonsProperty) {
    const Entity enemy = m_battle.Unit<EnemyForcesTag>({1.0f, 0.0f});
    const Entity summon = Summon(
        {0.0f, 0.0f},
        {Enchant(ETriggerType::Hit, ActionBuilder::Create(ETargetType::EventTarget).Buff(7, {}, 0).Build()),
         Enchant(
             ETriggerType::Hit,
             ActionBuilder::Create(ETargetType::EventTarget).Damage({0.0f, 1.0f, 0.0f}, 1).Burst().Build())});
    // Each bonus gets its own number so that its path can be followed: the damage 4 moves from
    // Fire to Water, the power 2 set for Water turns up under Fire, and the resistance 3 stays
    // where it was.
    PropertyComp property = m_battle.Get<PropertyComp>(summon);
    property.finalProperty.elementType = uint8_t(EElementType::Fire);
    property.finalProperty.elementDamage_Fire = 4.0f;
    property.finalProperty.elementPower_Water = 2.0f;
    property.finalProperty.elementResist_Fire = 3.0f;
    m_battle.Em().SetComponent(summon, property);
    Hit(summon, enemy);
    m_battle.Step();
    m_battle.Step();
    const auto buffs = m_battle.Em().GetBuffer<BuffBuffer>(enemy).Reinterpret<BuffInstance>();
    ASSERT_EQ(buffs.Length(), 1);
    // The buff action names no element, so its instance keeps the Fire damage of 4 exactly as the
    // summon had it.
    EXPECT_EQ(buffs[0].elementType, 0);
    EXPECT_EQ(buffs[0].property.elementDamage_Fire, 4.0f);
    EXPECT_EQ(buffs[0].property.attackDamage, 10.0f);
    const std::vector<Entity> bursts = Triggers<BurstLinkageTag>();
    ASSERT_EQ(bursts.size(), 1u);
    const Property& water = m_battle.Get<PropertyComp>(bursts[0]).finalProperty;
    EXPECT_EQ(water.elementType, uint8_t(EElementType::Water));
    EXPECT_EQ(water.elementDamage_Water, 4.0f);
    EXPECT_EQ(water.elementDamage_Fire, 0.0f);
    EXPECT_EQ(water.elementPower_Fire, 2.0f);
    EXPECT_EQ(water.elementResist_Fire, 3.0f);
    // The takeover works on a copy; the summon itself is still Fire afterwards.
    EXPECT_EQ(m_battle.Get<PropertyComp>(summon).finalProperty.elementType, uint8_t(EElementType::Fire));
    ASSERT_EQ(m_damages.size(), 1u);
    EXPECT_EQ(m_damages[0].elementType, uint8_t(EElementType::Water));
}

// A damage with a buff grants it on a miss too; a buff missing from the settings grants nothing (one
// line for the id), while the damage before it stays.
TEST_P(LinkageEnchantSystemTest, TheBuffAfterADamageFollowsEvenAMiss) {
    // A fixed seed makes the hit rolls repeat from run to run.
    Ecs::Math::Random::SetSeedSource([] { return 12345u; });
    const Entity enemy = m_battle.Unit<EnemyForcesTag>({1.0f, 0.0f});
    const Entity other = m_battle.Unit<EnemyForcesTag>({-1.0f, 0.0f});
    const Entity summon = Summon(
        {0.0f, 0.0f}, {Enchant(ETriggerType::Hit, ActionBuilder::Create(ETargetType::EventTarget)
                                                      .DamageAndAddBuff(EffectValue(1.0f, 0.0f, 0.0f), 2, 7)
                                                      .Build())});
    const Entity unlisted = Summon(
        {0.0f, 0.0f}, {Enchant(ETriggerType::Hit, ActionBuilder::Create(ETargetType::EventTarget)
                                                      .DamageAndAddBuff(EffectValue(1.0f, 0.0f, 0.0f), 2, 8)
                                                      .Build())});
    // Only the first summon loses its hit rate. The unlisted one keeps its own, so its damage can
    // land while its buff fails.
    PropertyComp blind = m_battle.Get<PropertyComp>(summon);
    blind.finalProperty.hitRate = 0.0f;
    m_battle.Em().SetComponent(summon, blind);
    const Engine::LogCapture log;
    for (int i = 0; i < 4; ++i) {
        Hit(summon, enemy);
        Hit(unlisted, other);
        m_battle.Step();
    }
    m_battle.Step();
    EXPECT_FALSE(m_misses.empty());
    const auto buffs = m_battle.Em().GetBuffer<BuffBuffer>(enemy).Reinterpret<BuffInstance>();
    // Four hits leave one instance of the buff, not four.
    ASSERT_EQ(buffs.Length(), 1);
    EXPECT_EQ(buffs[0].settingRef->id, 7);
    // The buff is credited to the summon's owner, not to the summon.
    EXPECT_EQ(buffs[0].buffSrc, m_owner);
    EXPECT_EQ(buffs[0].srcData.id, kLinkageId);
    EXPECT_EQ(m_battle.Em().GetBuffer<BuffBuffer>(other).Length(), 0);
    EXPECT_LT(m_battle.Life(other), 100.0f);
    // The missing buff is met on each of the four hits but logged once.
    EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(log->Contains("buff 8 of linkage effect 14 is not in the buff settings"));
}

}  // namespace
