/*
 * Checks how a unit's final properties are rebuilt from its raw record and the additions from team
 * effects, items and level growth. Tests prepare entities, a hero manager and a static role
 * config, run frames and compare the results. A unit is rebuilt when its turn in a four-frame
 * cycle comes or when forceInit asks for it; the Unit helper sets that flag by default, so one
 * frame is enough. Life and energy then follow the final maxima, with or without a role record.
 * The battle flags are static too, so the destructor resets them.
 */
#include "battle/combat/PropertyCollectSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "battle/combat/PropertyExtensions.h"
#include "battle/world/BattleFlags.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/CoreData.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/DefaultWorld.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/Blob.h"
#include "platform/ecs/InlineExecutor.h"
#include "platform/ecs/WorkerPoolExecutor.h"

namespace {

using Ecs::Entity;
using Src = EPropertyAddSrcType;

// Owns the three containers the system reads through the interface. They are public so that a test
// can fill or change them between frames, and the getters return references, so a later rebuild
// sees the change. The destructor releases them by hand.
class HeroManager final : public IHeroManager {
public:
    HeroManager()
        : m_levels(4, Ecs::Allocator::Persistent),
          m_teamEffects(4, Ecs::Allocator::Persistent),
          m_upgrades(4, Ecs::Allocator::Persistent) {}
    ~HeroManager() override {
        m_levels.Dispose();
        m_teamEffects.Dispose();
        m_upgrades.Dispose();
    }
    const Ecs::NativeHashMap<int32_t, Ecs::Math::int2>& HeroAbilityLevelMap() const override {
        return m_levels;
    }
    const Ecs::NativeList<TeamEffect>& AllTeamEffect() const override { return m_teamEffects; }
    const Ecs::NativeMultiHashMap<int32_t, SimplePropertyAddSingle>& HeroUpgradeablePropMap() const override {
        return m_upgrades;
    }

    Ecs::NativeHashMap<int32_t, Ecs::Math::int2> m_levels;
    Ecs::NativeList<TeamEffect> m_teamEffects;
    Ecs::NativeMultiHashMap<int32_t, SimplePropertyAddSingle> m_upgrades;
};

// The property rebuild alone, in battle, with a hero manager and one role config (id 7: 2 attack per
// level), run inline or on 4 workers (the parameter).
class PropertyCollectSystemTest : public ::testing::TestWithParam<int> {
protected:
    PropertyCollectSystemTest() {
        BattleFlags::SetInGame(true);
        std::unique_ptr<Ecs::JobExecutor> executor = std::make_unique<Ecs::InlineExecutor>();
        if (GetParam() != 0)
            executor = std::make_unique<Ecs::WorkerPoolExecutor>(GetParam());
        m_world = DefaultWorld::Create(SystemList<BeforeCoreSystemGroup, PropertyCollectSystem>{},
                                       std::move(executor));
        System().SetHeroManager(&m_heroManager);
        // The amount is per level: a unit at level 3 gains 3 * 2 = 6 attack.
        const SimplePropertyAddSingle growth[] = {{uint8_t(EPropertyAddType::AttackDamage), 2.0f}};
        CoreData::RoleConfigMap = CoreData::SettingMap<RoleConfig>(4, Ecs::Allocator::Persistent);
        CoreData::RoleConfigMap.TryAdd(7, m_store.Create<RoleConfig>([&](Ecs::BlobBuilder& b, RoleConfig& c) {
            c.growthProperties = b.Array(std::span<const SimplePropertyAddSingle>(growth));
        }));
    }
    ~PropertyCollectSystemTest() override {
        // The map is disposed and then replaced by an empty one, so no later test meets the
        // disposed map.
        CoreData::RoleConfigMap.Dispose();
        CoreData::RoleConfigMap = {};
        BattleFlags::SetGamePaused(false);
        BattleFlags::SetInGame(false);
    }
    PropertyCollectSystem& System() { return *m_world->GetExistingSystem<PropertyCollectSystem>(); }
    Ecs::EntityManager& Em() { return m_world->GetEntityManager(); }
    void Frame() { m_world->Update(0.02f); }

    // A role unit whose raw record `edit` fills; it asks for a rebuild at the next frame.
    Entity Unit(const std::function<void(Property&)>& edit = {}, RoleData role = {.forceInit = true}) {
        // Passing RoleData{} instead of the default leaves out the rebuild request, and the unit
        // then waits for its turn. Until the first rebuild the final record does not show the raw
        // values: its attack reads 0.
        const Entity e = Em().CreateEntity(
            Ecs::Archetype::Of<PropertyComp, PropertyAddBuffer, PropertyAddSingleBuffer, RoleData>());
        PropertyComp property;
        // The raw record is a blob owned by m_store; the component holds only a reference to it.
        property.rawPropertyRef = m_store.Create<Property>([&](Ecs::BlobBuilder&, Property& p) {
            if (edit)
                edit(p);
        });
        Em().SetComponent(e, property);
        Em().SetComponent(e, role);
        return e;
    }
    Property Final(Entity e) { return Em().GetComponent<PropertyComp>(e).finalProperty; }
    // The unit's addition of that source, or null.
    const PropertyAdd* Addition(Entity e, Src source) {
        const auto adds = Em().GetBuffer<PropertyAddBuffer>(e);
        const int at = PropertyExtensions::IndexOf(adds, uint8_t(source));
        // The pointer leads into the entity's own buffer, so tests fetch it again after a frame
        // instead of keeping it.
        return at < 0 ? nullptr : &adds[at].propertyAdd;
    }

    // The order of the members matters: m_world is declared last and so destroyed first, while the
    // blobs and the hero manager that its system uses still exist.
    Ecs::BlobStore m_store;
    HeroManager m_heroManager;
    std::unique_ptr<Ecs::World> m_world;
};

TEST_P(PropertyCollectSystemTest, AQuarterOfTheUnitsPerFrameByIndexAndEachRequestOnce) {
    std::vector<Entity> units;
    for (int i = 0; i < 8; ++i)
        units.push_back(Unit([](Property& p) { p.attackDamage = 10.0f; }, RoleData{}));
    // The counter is static and may carry over from earlier tests, so the turn is worked out from
    // it, not assumed. It wraps at four: after 3 comes (3 + 1) % 4 = 0.
    const int next = (PropertyCollectSystem::FrameCount() + 1) % 4;
    // One that asks for a rebuild out of its turn.
    Entity asking;
    // Picks the first unit whose turn is not next, so that its rebuild can come from the request
    // alone.
    for (const Entity e : units)
        if (e.index % 4 != next && asking.IsNull())
            asking = e;
    RoleData role = Em().GetComponent<RoleData>(asking);
    role.forceInit = true;
    Em().SetComponent(asking, role);
    Frame();
    EXPECT_EQ(PropertyCollectSystem::FrameCount(), next);
    for (const Entity e : units) {
        const bool rebuilt = e.index % 4 == next || e == asking;
        EXPECT_EQ(Final(e).attackDamage, rebuilt ? 10.0f : 0.0f) << e.index;
    }
    // The rebuild must clear the request, or the unit would be rebuilt in each frame from then on.
    EXPECT_FALSE(Em().GetComponent<RoleData>(asking).forceInit);
    // Four frames reach every unit.
    for (int i = 0; i < 3; ++i)
        Frame();
    for (const Entity e : units)
        EXPECT_EQ(Final(e).attackDamage, 10.0f) << e.index;
}

// Caps work from above: 2 becomes 1.5 and 0.5 becomes 0.3, while -4 passes. A capped NaN becomes
// the cap, here 0.75. Comparisons with NaN are false, so a value kept only when it is below the
// cap gives that result, whereas a minimum with its operands swapped could let the NaN through.
TEST_P(PropertyCollectSystemTest, CapsBoundFromAboveAndTakeNaNAndTheElementStaysRaw) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Entity e = Unit([&](Property& p) {
        p.elementType = 3;
        p.blockChance = 2.0f;
        p.dodgeRate = 0.5f;
        p.damageResist = nan;
        p.critResist = -4.0f;  // no lower bound
        p.critEffect = 5.0f;   // no cap
        p.speed = nan;         // no cap: stays not a number
    });
    Frame();
    const Property final = Final(e);
    EXPECT_EQ(final.elementType, 3);
    EXPECT_EQ(final.blockChance, 1.5f);
    EXPECT_EQ(final.dodgeRate, 0.3f);
    EXPECT_EQ(final.damageResist, 0.75f);
    EXPECT_EQ(final.critResist, -4.0f);
    EXPECT_EQ(final.critEffect, 5.0f);
    // NaN is not equal even to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(final.speed));
}

TEST_P(PropertyCollectSystemTest, FriendlyUnitsKeepTeamItemAndLevelAdditions) {
    // A ranged mage (vocation 3) of role 7 at level 3, with two items; team effects for mages, for
    // ranged units, for anyone and for tanks.
    const auto team = [](uint8_t vocation, ETeamEffectFilter filter, float attack) {
        // Vocation 0 in the key stands for any vocation, and the filter None for both ranged and
        // melee units.
        TeamEffect effect{TeamEffectKey(vocation, uint8_t(filter)), {}};
        effect.propertyAdd.attackDamage = attack;
        return effect;
    };
    // The amounts use different decimal places, so the sum shows which effects matched: 1 + 10 +
    // 100 = 111, where a wrong match would add 1000 or 5000.
    m_heroManager.m_teamEffects.Add(team(3, ETeamEffectFilter::None, 1.0f));
    m_heroManager.m_teamEffects.Add(team(0, ETeamEffectFilter::Ranged, 10.0f));
    m_heroManager.m_teamEffects.Add(team(0, ETeamEffectFilter::None, 100.0f));
    m_heroManager.m_teamEffects.Add(team(1, ETeamEffectFilter::None, 1000.0f));   // tanks only
    m_heroManager.m_teamEffects.Add(team(3, ETeamEffectFilter::Close, 5000.0f));  // melee mages only
    // roleId and configId are separate keys: upgraded values are looked up under 70, the growth
    // config under 7.
    const RoleData role{.roleId = 70,
                        .configId = 7,
                        .roleVocation = 3,
                        .isRanged = true,
                        .propLevel = 3,
                        .isItemDirty = true,
                        .isPropLevelDirty = true,
                        .forceInit = true};
    const Entity hero = Unit([](Property& p) { p.attackDamage = 50.0f; }, role);
    Em().AddComponent<FriendForcesTag>(hero);
    auto items = Em().AddBuffer<ItemBuffer>(hero);
    for (const float attack : {20.0f, 30.0f}) {
        ItemInstance item;
        item.property.attackDamage = attack;
        items.Add(ItemBuffer{item});
    }
    // The same raw record and role, but without FriendForcesTag and without an item buffer.
    const Entity enemy = Unit([](Property& p) { p.attackDamage = 50.0f; }, role);
    Frame();
    ASSERT_TRUE(Addition(hero, Src::TeamEffect));
    EXPECT_EQ(Addition(hero, Src::TeamEffect)->attackDamage, 111.0f);
    ASSERT_TRUE(Addition(hero, Src::ItemSystem));
    EXPECT_EQ(Addition(hero, Src::ItemSystem)->attackDamage, 50.0f);
    ASSERT_TRUE(Addition(hero, Src::PropLevelGrow));
    EXPECT_EQ(Addition(hero, Src::PropLevelGrow)->attackDamage, 6.0f);
    // In numbers, 50 + 111 + 50 + 6 = 217, the first 50 being the raw value and the second the
    // items.
    EXPECT_EQ(Final(hero).attackDamage, 50.0f + 111.0f + 50.0f + 6.0f);
    EXPECT_FALSE(Em().GetComponent<RoleData>(hero).isItemDirty);
    EXPECT_FALSE(Em().GetComponent<RoleData>(hero).isPropLevelDirty);
    // Enemies take level growth only, and keep their item request.
    EXPECT_FALSE(Addition(enemy, Src::TeamEffect));
    EXPECT_FALSE(Addition(enemy, Src::ItemSystem));
    EXPECT_EQ(Final(enemy).attackDamage, 56.0f);
    EXPECT_TRUE(Em().GetComponent<RoleData>(enemy).isItemDirty);

    // The items are summed only on request, the team effects on every rebuild; no items and level 0
    // drop their elements. An upgraded base value takes the upgradeable path.
    items = Em().GetBuffer<ItemBuffer>(hero);
    // isItemDirty was cleared by the first frame and is not set again, so the stored sum stays at
    // 20 + 30 = 50 although the first item is gone.
    items.RemoveAt(0);
    // Index 2 is the effect for anyone, worth 100, so the team addition falls from 111 to 11.
    m_heroManager.m_teamEffects.RemoveAt(2);
    // The upgraded 200 takes the place of the raw 50; were it added on top, the final attack would
    // be 317, not 267.
    m_heroManager.m_upgrades.Add(70, {uint8_t(EPropertyAddType::AttackDamage), 200.0f});
    RoleData again = Em().GetComponent<RoleData>(hero);
    again.forceInit = true;
    Em().SetComponent(hero, again);
    Frame();
    EXPECT_EQ(Addition(hero, Src::TeamEffect)->attackDamage, 11.0f);
    EXPECT_EQ(Addition(hero, Src::ItemSystem)->attackDamage, 50.0f);
    // 11 + 50 + 200, then the growth's 6.
    EXPECT_EQ(Final(hero).attackDamage, 267.0f);

    Em().GetBuffer<ItemBuffer>(hero).Clear();
    again = Em().GetComponent<RoleData>(hero);
    // forceInit brings the rebuild in the next frame, and the two dirty flags have the items and
    // the level looked at again.
    again.forceInit = again.isItemDirty = again.isPropLevelDirty = true;
    again.propLevel = 0;
    Em().SetComponent(hero, again);
    Frame();
    EXPECT_FALSE(Addition(hero, Src::ItemSystem));
    EXPECT_FALSE(Addition(hero, Src::PropLevelGrow));
    // The items' 50 and the growth's 6 are gone, which leaves 11 + 200.
    EXPECT_EQ(Final(hero).attackDamage, 211.0f);
}

// A null hero manager is allowed. The team effect element is added all the same, holding zero, and
// is the only one in the buffer.
TEST_P(PropertyCollectSystemTest, AFriendlyHeroWithoutTeamEffectsGainsAZeroElement) {
    System().SetHeroManager(nullptr);
    const Entity hero = Unit();
    Em().AddComponent<FriendForcesTag>(hero);
    Frame();
    ASSERT_TRUE(Addition(hero, Src::TeamEffect));
    EXPECT_EQ(Addition(hero, Src::TeamEffect)->attackDamage, 0.0f);
    EXPECT_EQ(Em().GetBuffer<PropertyAddBuffer>(hero).Length(), 1);
}

// Life and energy follow their maxima every frame, for units without a role record too.
TEST_P(PropertyCollectSystemTest, LifeAndEnergyKeepTheirRatios) {
    // The life values are given as maximum, then current.
    struct Case {
        const char* name;
        LifeStateComp life;
        LifeStateComp expected;  // with a final maximum of 200
    };
    // The first row scales by ratio: 50 / 100 * 200 = 100. The last shows that a negative maximum
    // counts as none: the ratio -1 / -5 would give 40, but the life stays at -1.
    const Case cases[] = {
        {"half stays half", {100.0f, 50.0f}, {200.0f, 100.0f}},
        {"a new unit starts full", {0.0f, 0.0f}, {200.0f, 200.0f}},
        // No maximum to divide by: the life stays, capped.
        {"no maximum, some life", {0.0f, 30.0f}, {200.0f, 30.0f}},
        {"no maximum, too much life", {0.0f, 300.0f}, {200.0f, 200.0f}},
        {"a negative maximum", {-5.0f, -1.0f}, {200.0f, -1.0f}},
    };
    for (const Case& c : cases) {
        const Entity e = Em().CreateEntity(Ecs::Archetype::Of<PropertyComp, LifeStateComp, EnergyComp>());
        PropertyComp property;
        // Written straight into the final record. The entity has no RoleData, so no rebuild
        // overwrites these maxima.
        property.finalProperty.maxLife = 200.0f;
        property.finalProperty.maxEnergy = 80.0f;
        Em().SetComponent(e, property);
        Em().SetComponent(e, c.life);
        // Starts with 30 points and a maximum of 0, the case without a ratio.
        Em().SetComponent(e, EnergyComp{30.0f, 0.0f});
        Frame();
        const LifeStateComp life = Em().GetComponent<LifeStateComp>(e);
        EXPECT_EQ(life.maxLife, c.expected.maxLife) << c.name;
        EXPECT_EQ(life.currentLife, c.expected.currentLife) << c.name;
        // Energy without a maximum keeps its points; then it follows the maximum.
        EXPECT_EQ(Em().GetComponent<EnergyComp>(e).point, 30.0f) << c.name;
        EXPECT_EQ(Em().GetComponent<EnergyComp>(e).maxPoint, 80.0f) << c.name;
        property.finalProperty.maxEnergy = 40.0f;
        Em().SetComponent(e, property);
        Frame();
        // The ratio now exists: 30 of 80 points at a new maximum of 40 is 30 / 80 * 40 = 15.
        EXPECT_EQ(Em().GetComponent<EnergyComp>(e).point, 15.0f) << c.name;
        // The record, not rebuilt without a role record, is what life follows.
        EXPECT_EQ(Em().GetComponent<PropertyComp>(e).finalProperty.maxLife, 200.0f) << c.name;
        Em().DestroyEntity(e);
    }
}

// The unit carries a rebuild request, so its turn plays no part. The frame out of battle leaves
// the final attack at 0, and the paused frame in battle brings it to 10.
TEST_P(PropertyCollectSystemTest, RebuildsWhilePausedAndNotOutOfBattle) {
    const Entity e = Unit([](Property& p) { p.attackDamage = 10.0f; });
    BattleFlags::SetInGame(false);
    Frame();
    EXPECT_EQ(Final(e).attackDamage, 0.0f);
    BattleFlags::SetInGame(true);
    BattleFlags::SetGamePaused(true);
    Frame();
    EXPECT_EQ(Final(e).attackDamage, 10.0f);
}

// The tests run once for each parameter, and the generator names the runs Inline for 0 and Workers
// for 4.
INSTANTIATE_TEST_SUITE_P(Executors, PropertyCollectSystemTest, ::testing::Values(0, 4),
                         [](const auto& info) { return info.param == 0 ? "Inline" : "Workers"; });

}  // namespace
