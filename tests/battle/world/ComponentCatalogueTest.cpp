/*
 * Pins down the rules that battle component records keep by themselves, without running a battle
 * system. The first tests cover registration: catalogue ids keep their order, a repeated
 * registration changes nothing, and entity references inside records are resolved when a command
 * buffer is played back. The remaining tests build plain records and call their small methods and
 * constructors directly, mostly from tables of cases. Tests that read the type registry or use an
 * entity manager call RegisterBattleComponents first.
 */
#include "battle/world/ComponentCatalogue.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "battle/world/CombatComponents.h"
#include "battle/world/EventComponents.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/EntityManager.h"

namespace {

using Ecs::TypeKind;

// One-letter names keep the anchor table narrow; they are the kinds expected of component, tag and
// buffer element types.
constexpr TypeKind C = TypeKind::Component;
constexpr TypeKind T = TypeKind::Tag;
constexpr TypeKind B = TypeKind::BufferElement;

// The catalogue takes one run of ids in its tables' order: a few anchors (the ends of each table and
// one of each kind) hold their place and kind, and every id of the run is a type of its own.
TEST(ComponentCatalogueTest, RegistersTheCatalogueAsOneRunInTableOrder) {
    RegisterBattleComponents();
    struct Anchor {
        Ecs::TypeId id;
        const char* name;
        TypeKind kind;
    };
    // The rows must stay in catalogue order, because each id is compared with the one before it. A
    // type registered at either end of the run needs its own anchor here, or the uniqueness loop
    // below will not reach it.
    const Anchor anchors[] = {
        {Ecs::TypeOf<RoleData>(), "RoleData", C},
        {Ecs::TypeOf<FriendForcesTag>(), "FriendForcesTag", T},
        {Ecs::TypeOf<IdleState>(), "IdleState", T},
        {Ecs::TypeOf<GoAndPatrolBehaviour>(), "GoAndPatrolBehaviour", C},
        {Ecs::TypeOf<LifeStateComp>(), "LifeStateComp", C},
        {Ecs::TypeOf<ShieldBuffer>(), "ShieldBuffer", B},
        {Ecs::TypeOf<AvoidDieComp>(), "AvoidDieComp", C},
        {Ecs::TypeOf<EulerAngle2D>(), "EulerAngle2D", C},
        {Ecs::TypeOf<MannedEntityComp>(), "MannedEntityComp", T},
        {Ecs::TypeOf<DamageEvent>(), "DamageEvent", C},
        {Ecs::TypeOf<LinkageTriggerEventBuffer>(), "LinkageTriggerEventBuffer", B},
        {Ecs::TypeOf<MaterialScaleOffset>(), "MaterialScaleOffset", C},
        {Ecs::TypeOf<FlipXTag>(), "FlipXTag", T},
        {Ecs::TypeOf<DropResourceData>(), "DropResourceData", C},
        {Ecs::TypeOf<SummonData>(), "SummonData", C},
        {Ecs::TypeOf<AlreadyEnchantBuffer>(), "AlreadyEnchantBuffer", B},
    };
    for (size_t i = 0; i < std::size(anchors); ++i) {
        const Ecs::TypeInfo& info = Ecs::TypeRegistry::Info(anchors[i].id);
        EXPECT_EQ(info.name, anchors[i].name);
        EXPECT_EQ(info.kind, anchors[i].kind) << anchors[i].name;
        // Only the order is checked, not the distance, so types may be added between two anchors
        // without touching this table.
        if (i > 0) {
            EXPECT_LT(anchors[i - 1].id, anchors[i].id) << anchors[i].name;
        }
    }
    // Walks every id from the first anchor to the last, both included. The insert reports false
    // for a name already in the set, so a type listed twice under separate ids fails here.
    std::set<std::string> names;
    for (Ecs::TypeId id = anchors[0].id; id <= anchors[std::size(anchors) - 1].id; ++id)
        EXPECT_TRUE(names.insert(Ecs::TypeRegistry::Info(id).name).second)
            << Ecs::TypeRegistry::Info(id).name;
}

TEST(ComponentCatalogueTest, RegisteringAgainKeepsTheIds) {
    RegisterBattleComponents();
    const Ecs::TypeId role = Ecs::TypeOf<RoleData>();
    // The count is compared as well as the id: a second registration that appended new entries
    // could leave RoleData's id alone and still enlarge the registry.
    const int count = Ecs::TypeRegistry::Count();
    RegisterBattleComponents();
    EXPECT_EQ(Ecs::TypeOf<RoleData>(), role);
    EXPECT_EQ(Ecs::TypeRegistry::Count(), count);
}

// Entity fields nested in records must be declared, or deferred placeholders written into them stay
// placeholders after playback.
TEST(ComponentCatalogueTest, PlaybackResolvesPlaceholdersInNestedEntityFields) {
    RegisterBattleComponents();
    Ecs::EntityManager entities = Ecs::EntityManager::Create();
    // This entity is created directly and is real from the start; only the references written into
    // its buffers are placeholders.
    const Ecs::Entity eventEntity = entities.CreateEntity();
    entities.AddBuffer<DamageEventBuffer>(eventEntity);
    entities.AddBuffer<AbilityBuffer>(eventEntity);

    Ecs::CommandBuffer ecb = Ecs::CommandBuffer::Create();
    // The command buffer hands out deferred handles. They name no entity in the manager until
    // playback creates one and replaces each handle with it.
    const Ecs::Entity murder = ecb.CreateEntity();
    const Ecs::Entity victim = ecb.CreateEntity();
    DamageEventBuffer damage;
    // These references sit one level down, inside eventData of a buffer element; aimTarget below
    // is likewise inside abilityInstance. The effect's four references are direct fields of a
    // component, so both depths are covered.
    damage.eventData.murder = murder;
    damage.eventData.victim = victim;
    ecb.AppendToBuffer(eventEntity, damage);
    AbilityBuffer ability;
    ability.abilityInstance.aimTarget = victim;
    ecb.AppendToBuffer(eventEntity, ability);
    SpawnEffectEvent effect;
    effect.followedEntity = murder;
    effect.start = murder;
    effect.end = victim;
    effect.dependency = victim;
    const Ecs::Entity effectEntity = ecb.CreateEntity();
    ecb.AddComponent(effectEntity, effect);
    ecb.Playback(entities);

    // Copied out as a value, so the checks that follow do not depend on the buffer staying in
    // place.
    const DamageEvent played = entities.GetBuffer<DamageEventBuffer>(eventEntity)[0].eventData;
    // Fatal checks, since looking up a handle that is still deferred would tell nothing useful.
    ASSERT_FALSE(played.murder.IsDeferred());
    ASSERT_FALSE(played.victim.IsDeferred());
    EXPECT_TRUE(entities.Exists(played.murder));
    EXPECT_TRUE(entities.Exists(played.victim));
    // Two placeholders must become two entities; resolving both to the same one would pass the
    // existence checks above.
    EXPECT_NE(played.murder, played.victim);
    EXPECT_EQ(entities.GetBuffer<AbilityBuffer>(eventEntity)[0].abilityInstance.aimTarget, played.victim);

    // The local effectEntity is itself still a placeholder after playback, so the real entity is
    // found by its component. It is the only one here with SpawnEffectEvent.
    const Ecs::Entity effectPlayed =
        entities.CreateQuery(Ecs::QueryDesc().All<SpawnEffectEvent>()).FirstEntity();
    const SpawnEffectEvent spawned = entities.GetComponent<SpawnEffectEvent>(effectPlayed);
    EXPECT_EQ(spawned.followedEntity, played.murder);
    EXPECT_EQ(spawned.start, played.murder);
    EXPECT_EQ(spawned.end, played.victim);
    EXPECT_EQ(spawned.dependency, played.victim);
}

TEST(ComponentCatalogueTest, SetAndAddVelocityIgnoreVectorsShorterThanAHundredth) {
    using Ecs::Math::float2;
    // The length of the whole vector counts, not each axis: (0.007, 0.007) has the square 0.000098
    // and is ignored, though (0.01, 0) with 0.0001 is not.
    struct Case {
        float x, y;
        bool changes;
    };
    // 0.01² = 0.0001 is the bound; below it nothing changes, at it the unit wakes.
    const Case cases[] = {{0.0f, 0.0f, false}, {0.009f, 0.0f, false}, {0.007f, 0.007f, false},
                          {0.01f, 0.0f, true}, {0.0f, -0.5f, true},   {3.0f, 4.0f, true}};
    for (const Case& c : cases) {
        MovementComp set;
        set.sleep = true;
        set.velocity = {1.0f, 1.0f};
        // Copied before either call, so both records start asleep with velocity (1, 1). For (3,
        // 4), setting then gives (3, 4) and adding gives (4, 5).
        MovementComp added = set;
        set.SetVelocity(c.x, c.y);
        added.AddVelocity(c.x, c.y);
        EXPECT_EQ(set.sleep, !c.changes) << c.x << "," << c.y;
        EXPECT_EQ(added.sleep, !c.changes) << c.x << "," << c.y;
        EXPECT_EQ(set.velocity, c.changes ? float2(c.x, c.y) : float2(1.0f, 1.0f));
        EXPECT_EQ(added.velocity, c.changes ? float2(1.0f + c.x, 1.0f + c.y) : float2(1.0f, 1.0f));
    }
    // The guard looks at the added vector, not the sum: a tiny push never wakes a resting unit, and
    // an opposite one may bring the velocity to zero without putting the unit to sleep.
    MovementComp moving;
    // The added vector has the square 0.25, well over the bound, so it is applied although the sum
    // is zero.
    moving.velocity = {0.5f, 0.0f};
    moving.AddVelocity(-0.5f, 0.0f);
    EXPECT_EQ(moving.velocity, float2(0.0f, 0.0f));
    EXPECT_FALSE(moving.sleep);
}

TEST(ComponentCatalogueTest, OnlyStunAndTieStopMovement) {
    struct Case {
        uint8_t silent, stun, taunt, tie;
        bool canMove;
    };
    // Any non-zero mask counts, whichever bits are set: a tie mask of 3 stops the unit, while a
    // silent mask of 2 or a taunt mask of 1 does not.
    const Case cases[] = {{0, 0, 0, 0, true},  {2, 0, 0, 0, true},  {0, 0, 1, 0, true},
                          {0, 1, 0, 0, false}, {0, 0, 0, 3, false}, {1, 1, 1, 1, false}};
    for (const Case& c : cases) {
        NegativeEffectComp effects;
        effects.silentMask = c.silent;
        effects.stunMask = c.stun;
        effects.tauntMask = c.taunt;
        effects.tieMask = c.tie;
        EXPECT_EQ(effects.CanMove(), c.canMove);
    }
}

TEST(ComponentCatalogueTest, SummonCloneKeepsSettingsAndClearsRunState) {
    // Every run-state flag starts true, so a false in the copy can only come from Clone.
    // Designated initialisers must follow the order in which the fields are declared.
    SummonData summon{.timer = 2.5f,
                      .isDerivant = true,
                      ._inited = true,
                      ._destroyed = true,
                      .isDestroy = true,
                      .waitForDestroy = true,
                      .duration = 8.0f,
                      .destroyOnHit = true,
                      .destroyOnFixHitEnd = true};
    const SummonData copy = summon.Clone();
    // The timer counts as a setting here: the copy keeps 2.5 and does not start again from zero.
    EXPECT_EQ(copy.timer, 2.5f);
    EXPECT_TRUE(copy.isDerivant);
    EXPECT_EQ(copy.duration, 8.0f);
    EXPECT_TRUE(copy.destroyOnHit);
    EXPECT_TRUE(copy.destroyOnFixHitEnd);
    EXPECT_FALSE(copy._inited || copy._destroyed || copy.isDestroy || copy.waitForDestroy);

    // Destroy only files the request by raising waitForDestroy; isDestroy stays false after the
    // call.
    SummonData fresh;
    fresh.Destroy();
    EXPECT_TRUE(fresh.waitForDestroy);
    EXPECT_FALSE(fresh.isDestroy);
}

TEST(ComponentCatalogueTest, DropsCanBePickedOnlyWhenUntouched) {
    struct ItemCase {
        bool click, destroyed, picked, canPick;
    };
    // Each refused row raises a single mark, which shows that any one of the three is enough to
    // block the pick.
    const ItemCase items[] = {{false, false, false, true},
                              {true, false, false, false},
                              {false, true, false, false},
                              {false, false, true, false}};
    for (const ItemCase& c : items) {
        DropItemData item;
        item.click = c.click;
        item.destroyed = c.destroyed;
        item.picked = c.picked;
        EXPECT_EQ(item.CanPick(), c.canPick);
        // The same rows serve for resources, with the destroyed column left out: in the third row
        // the item is refused but the resource can still be picked.
        DropResourceData resource;
        resource.click = c.click;
        resource.picked = c.picked;
        // A resource has no destroyed mark.
        EXPECT_EQ(resource.CanPick(), !c.click && !c.picked);
    }
}

TEST(ComponentCatalogueTest, SourceComparisons) {
    // IsMine accepts this local type, which has nothing but an id, so a setting needs no common
    // base class to be compared.
    struct Setting {
        int32_t id;
    };
    // The third value is compared only when the caller passes one: Setting{7} alone matches, with
    // 1 it matches, with 2 it does not.
    const SourceData ability{uint8_t(EFromType::Ability), 7, 1};
    EXPECT_TRUE(ability.IsMine(Setting{7}));
    EXPECT_FALSE(ability.IsMine(Setting{8}));
    EXPECT_TRUE(ability.IsMine(Setting{7}, 1));
    EXPECT_FALSE(ability.IsMine(Setting{7}, 2));
    // Same id and third value as the ability, so only the source type can make IsMine and EqualTo
    // refuse it.
    const SourceData linkage{uint8_t(EFromType::Linkage), 7, 1};
    EXPECT_FALSE(linkage.IsMine(Setting{7}));
    EXPECT_TRUE(ability.EqualTo(SourceData{uint8_t(EFromType::Ability), 7, 1}));
    EXPECT_FALSE(ability.EqualTo(linkage));
    EXPECT_TRUE(ability.EqualTo(uint8_t(EFromType::Ability), 7));
    // An explicit 0 is compared like any other number and differs from the stored 1; it does not
    // mean "any".
    EXPECT_FALSE(ability.EqualTo(uint8_t(EFromType::Ability), 7, 0));
}

TEST(ComponentCatalogueTest, RecordConstructors) {
    // The argument types choose the shape. One float or two floats make a circle, with the second
    // parameter 0 when not given, while a single float2 makes a rectangle.
    const ShapeComp circle(2.0f);
    EXPECT_TRUE(circle.isCircle);
    EXPECT_EQ(circle.float2Params, Ecs::Math::float2(2.0f, 0.0f));
    const ShapeComp sector(3.0f, 0.5f);
    EXPECT_TRUE(sector.isCircle);
    EXPECT_EQ(sector.float2Params, Ecs::Math::float2(3.0f, 0.5f));
    const ShapeComp rectangle(Ecs::Math::float2(1.5f, 0.5f));
    EXPECT_FALSE(rectangle.isCircle);
    EXPECT_EQ(rectangle.float2Params, Ecs::Math::float2(1.5f, 0.5f));

    // The three-value form leaves maxLifeRate at 0. The fourth argument fills it, and the third
    // still goes to abilityRatio.
    const EffectValue three(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(three.maxLifeRate, 0.0f);
    const EffectValue four(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(four.maxLifeRate, 4.0f);
    EXPECT_EQ(four.abilityRatio, 3.0f);
}

}  // namespace
