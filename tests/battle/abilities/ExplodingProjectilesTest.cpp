/*
 * Fires shots that explode when they end and checks them in two ways: by the components a new shot
 * carries, and by stepping a battle through touch, end, blast and burst. The shot holds a contact
 * action for its flight and a blast in a buffer that is used when it is destroyed. A blast leaves
 * a burst mark, which can meet a Fire Area and fire a linkage that is reported through an event.
 * The fixture fills static linkage state on construction and clears it on destruction, so each
 * test starts afresh. An area must be requested and stepped into being before the shot that is to
 * meet it.
 */
#include "battle/abilities/ExplodingProjectiles.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "battle/combat/DestroyActionSystem.h"
#include "battle/combat/DurativeSystem.h"
#include "battle/combat/SummonSystem.h"
#include "battle/linkage/DomainBuilder.h"
#include "battle/linkage/ELinkageEffectType.h"
#include "battle/linkage/LinkageEffectFactory.h"
#include "battle/linkage/LinkageEffectSystem.h"
#include "battle/linkage/effects/LinkageEffectCatalogue.h"
#include "battle/world/CoreData.h"
#include "battle/world/MovementSystem.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "resources/ResourceMgr.h"
#include "tests/battle/abilities/ProjectileHarness.h"
#include "tests/battle/linkage/LinkageBattle.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;

// The first id in a setting's third list, naming the template the fixture registers for the shots.
constexpr int32_t kBombKey = 45;
// The second id in that list, which the blast must carry as its effect id.
constexpr int32_t kBlastEffect = 66;
// Fire Area Burst.
constexpr int32_t kBurstKey = 2 * 100 + 1 * 10 + 1;

// The using-declaration makes the base's ResetSlots public here, so that the fixture can call it.
struct BlastLinkageSlots : LinkageEffectFactory {
    using LinkageEffectFactory::ResetSlots;
};

// Exploding shots of template 45 (which carries the on-destroy buffer) from a Fire caster at (0, -6), in a
// battle whose shots fly, touch, end and explode, and whose domains answer bursts: a burst in a Fire Area
// fires MeteoriteImpact1.
class ExplodingProjectilesTest
    : public ProjectileHarnessOf<LinkageEffectSystem, SummonSystem, DurativeSystem, DestroyActionSystem,
                                 PhysicsSystemGroup, MovementSystem> {
protected:
    ExplodingProjectilesTest() {
        // The slots are static and outlast a single test, so they are reset before the catalogue
        // is installed and again in the destructor.
        BlastLinkageSlots::ResetSlots();
        LinkageEffectCatalogue::Install();
        LinkageTesting::SetMeteoriteImpactSettings(m_store);
        // The key works out as 211, and it must match the burst and area below, both of them Fire;
        // with another element the lookup would use a different key and this linkage would stay
        // silent.
        m_linkages.Add(kBurstKey, int32_t(ELinkageEffectType::MeteoriteImpact1));
        m_battle.World().GetExistingSystem<LinkageEffectSystem>()->SetGameState(&m_linkages);
        // The handler captures this fixture, so the destructor has to clear the event; a handler
        // left behind would write to a destroyed object in a later test.
        AfterBeginSimulationSystem::OnLinkageTriggerEvent.Add(
            [this](LinkageTriggerEvent e) { m_fired.push_back(e); });
        MoverTemplate<FriendForcesTag, ActionAfterDestroyBuffer>(kBombKey);
    }
    // Undoes what outlives the fixture object: the event handler, the static setting map, the
    // factory slots and the resource manager's state.
    ~ExplodingProjectilesTest() override {
        AfterBeginSimulationSystem::OnLinkageTriggerEvent.Clear();
        CoreData::LinkageEffectSettingMap.Dispose();
        BlastLinkageSlots::ResetSlots();
        NsLib::ResMgr::ResourceMgr::Instance().OnAppExit(false);
    }

    Entity FireCaster() {
        const Entity e = Caster({0.0f, -6.0f});
        PropertyComp property = m_battle.Get<PropertyComp>(e);
        property.finalProperty.elementType = uint8_t(EElementType::Fire);
        // The property was read as a copy, so the new element takes effect only once it is written
        // back.
        m_battle.Em().SetComponent(e, property);
        return e;
    }
    void RequestFireArea(float2 point) {
        // The area is only recorded here, in the buffer of the begin-simulation system, and comes
        // into being when the battle is stepped.
        Ecs::CommandBuffer ecb = m_battle.World()
                                     .GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>()
                                     ->CreateCommandBuffer();
        // A bare property stands in for a caster; only its element is set, to agree with the
        // area's.
        Property caster;
        caster.elementType = uint8_t(EElementType::Fire);
        DomainBuilder::Create(EDomainType::Area, uint8_t(EElementType::Fire), true, point, caster)
            .Circle(2.0f)
            .FixedTime(10.0f)
            .Build(ecb);
    }

    LinkageTesting::TableGameState m_linkages;
    // Linkage triggers in the order they are reported, filled by the handler added in the
    // constructor.
    std::vector<LinkageTriggerEvent> m_fired;
};

struct BombCase {
    const char* name;
    T type;
    float contactRadius;
    // True when the contact deals no damage and merely ends the shot; false when the shot strikes
    // what it touches and flies on.
    bool detectOnly;
    float blastRadius;
    // The blast's value, and also the contact's when the shot strikes on its way.
    EffectValue value;
    float speed, life;
};

class ABombTest : public ExplodingProjectilesTest, public ::testing::WithParamInterface<BombCase> {};

// fp_i = 1 + i / 10, so each member's index map shows in its records.
TEST_P(ABombTest, CarriesItsContactAndItsTintedBurstingBlast) {
    const BombCase& c = GetParam();
    const Entity caster = FireCaster();
    // The value 1.3 can come only from fp3, so a swapped index shows up at once. Immortal, for
    // instance, is expected to take its contact radius from fp3 (1.3), blast radius from fp4
    // (1.4), value from fp1, fp2 and fp0, speed from fp5 and life from fp6.
    const AbilitySetting& setting =
        Setting(58, c.type, {{1.0f, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f}, {}, {kBombKey, kBlastEffect}, {}});
    EXPECT_TRUE(Cast({0.0f, 0.0f}).finishAbility);
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), 0u);
    const Entity bomb = OnlySpawned();
    // The shot flies from (0, -6) toward the origin, straight along +y, so the y component is its
    // whole speed.
    EXPECT_FLOAT_EQ(m_battle.Get<SimpleMovementComp>(bomb).velocity.y, c.speed);
    EXPECT_FLOAT_EQ(m_battle.Get<SummonData>(bomb).duration, c.life);
    // Only a shot that merely detects is ended by its touch; Fur Fighter's must survive it to pass
    // through.
    EXPECT_EQ(m_battle.Get<SummonData>(bomb).destroyOnHit, c.detectOnly);
    EXPECT_EQ(m_battle.Get<Ecs::MaterialColor>(bomb).Value, Ecs::Math::float4(1.0f, 0.0f, 0.0f, 1.0f));
    const std::vector<DurativeActionData> contacts = Actions(bomb);
    ASSERT_EQ(contacts.size(), 1u);
    ExpectContactSettings(contacts[0], setting.id, -1.0f, c.detectOnly);
    const ActionData& contact = contacts[0].actionData;
    EXPECT_EQ(contact.targetType, uint8_t(ActionData::ETargetType::Enemy));
    EXPECT_TRUE(contact.effectShape.isCircle);
    EXPECT_FLOAT_EQ(contact.effectShape.float2Params.x, c.contactRadius);
    // A detecting contact keeps the default type and value, so it cannot do harm; the damage is
    // left to the blast.
    if (c.detectOnly) {
        EXPECT_EQ(contact.type, 0) << "unused";
        ExpectEffectValue(contact.effectValue, EffectValue());
    } else {
        EXPECT_EQ(contact.type, uint8_t(ActionData::EActionType::Damage));
        ExpectEffectValue(contact.effectValue, c.value);
        EXPECT_EQ(contact.elementType, uint8_t(EElementType::Fire));
    }
    // The blast waits in this buffer while the shot flies. The template has to include the buffer,
    // which is why the fixture registers it with that component.
    const auto blasts = m_battle.Em().GetBuffer<ActionAfterDestroyBuffer>(bomb);
    ASSERT_EQ(blasts.Length(), 1);
    const ActionDataAfterDestroy blast = blasts[0].destroyActionData;
    EXPECT_EQ(blast.srcData.fromType, uint8_t(EFromType::Ability));
    EXPECT_EQ(blast.srcData.id, setting.id);
    EXPECT_EQ(blast.actionData.targetType, uint8_t(ActionData::ETargetType::Enemy));
    EXPECT_EQ(blast.actionData.type, uint8_t(ActionData::EActionType::Damage));
    EXPECT_TRUE(blast.actionData.effectShape.isCircle);
    EXPECT_FLOAT_EQ(blast.actionData.effectShape.float2Params.x, c.blastRadius);
    ExpectEffectValue(blast.actionData.effectValue, c.value);
    EXPECT_EQ(blast.actionData.elementType, uint8_t(EElementType::Fire));
    // This flag makes the blast leave a burst mark, which the linkage with the Fire Area depends
    // on.
    EXPECT_TRUE(blast.actionData.isBurst);
    EXPECT_FALSE(blast.actionData.isSlash);
    EXPECT_EQ(blast.actionData.buffId, 0);
    EXPECT_EQ(blast.actionData.effectId, kBlastEffect);
    EXPECT_EQ(m_battle.Get<OwnerComp>(bomb).owner, caster);
}

// The five types differ in which parameters they read. Immolator takes only the middle part of its
// value, from fp3, and Fur Fighter is the one whose contact strikes.
INSTANTIATE_TEST_SUITE_P(Cases, ABombTest,
                         ::testing::Values(BombCase{"Immortal", T::Immortal_BasicAttack, 1.3f, true, 1.4f,
                                                    EffectValue(1.1f, 1.2f, 1.0f), 1.5f, 1.6f},
                                           BombCase{"ArchMage", T::ArchMage_BasicAttack, 1.0f, true, 1.6f,
                                                    EffectValue(1.4f, 1.5f, 1.3f), 1.1f, 1.2f},
                                           BombCase{"DarkMage", T::DarkMage_BasicAttack, 1.0f, true, 1.6f,
                                                    EffectValue(1.4f, 1.5f, 1.3f), 1.1f, 1.2f},
                                           BombCase{"Immolator", T::Immolator_BasicAttack, 1.0f, true, 1.4f,
                                                    EffectValue(0.0f, 1.3f, 0.0f), 1.1f, 1.2f},
                                           BombCase{"FurFighter", T::FurFighter_BasicAttackEx, 1.5f, false,
                                                    1.6f, EffectValue(1.3f, 1.4f, 1.2f), 1.0f, 1.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Frame by frame: the shot only detects the enemy (D), ends and explodes half its blast radius ahead (D + 1,
// the blast's damage in place; its effect goes to the view in the next frame), its burst mark meets the
// Fire Area and fires the linkage at once (D + 2), and the hub hears it (D + 3).
TEST_F(ExplodingProjectilesTest, ATouchEndsTheShotWhoseBlastBurstsInADomain) {
    const Entity enemy = Target({0.0f, -3.0f});
    RequestFireArea({0.0f, -2.0f});
    // The request needs these steps before the area exists; without it the burst would have
    // nothing to meet, hence the fatal count below.
    m_battle.Step();
    m_battle.Step();
    ASSERT_EQ(m_battle.Count<LinkageDomainData>(), 1);
    FireCaster();
    // Contact 0.5, blast 2 of (1, 0, 0), speed 10, life 1.
    Setting(58, T::Immortal_BasicAttack,
            {{0.0f, 1.0f, 0.0f, 0.5f, 2.0f, 10.0f, 1.0f}, {}, {kBombKey, kBlastEffect}, {}});
    Cast({0.0f, 0.0f});
    const Entity bomb = OnlySpawned();
    // -1 means not yet seen. Each stage stores the first frame in which it shows, and the gaps
    // between them are checked after the loop.
    int detected = -1, exploded = -1, burst = -1, fired = -1, heard = -1;
    float2 blastBase;
    float lifeAfterBlast = 0.0f;
    for (int frame = 0; frame < 15 && heard < 0; ++frame) {
        // Read before the step, because the shot may be gone after it; this is the last place
        // where it was seen.
        const float2 before = m_battle.Em().Exists(bomb) ? Where(bomb) : float2();
        m_battle.Step();
        const float life = m_battle.Life(enemy);
        // The flag says the shot has touched something and is waiting to be taken down, while it
        // still exists and the enemy's life is still full.
        if (detected < 0 && m_battle.Em().Exists(bomb) && m_battle.Get<SummonData>(bomb).waitForDestroy) {
            detected = frame;
            EXPECT_EQ(life, 100.0f) << "the touch only detects";
        }
        // The first loss of life marks the explosion, as the contact itself deals no damage.
        if (exploded < 0 && life < 100.0f) {
            exploded = frame;
            blastBase = before;
            lifeAfterBlast = life;
            EXPECT_EQ(m_battle.Count<BurstLinkageTag>(), 0) << "recorded, made at the next playback";
        }
        if (burst < 0 && m_battle.Count<BurstLinkageTag>() == 1) {
            burst = frame;
            const Entity mark = m_battle.All<BurstLinkageTag>()[0];
            // The blast centre: half of 2 ahead of where the shot was taken down, along +y.
            EXPECT_NEAR(Where(mark).x, 0.0f, 1e-5f);
            // Half of the blast radius 2 gives the 1.0 added along the flight.
            EXPECT_NEAR(Where(mark).y, blastBase.y + 1.0f, 1e-5f);
            EXPECT_EQ(m_battle.Get<OwnerComp>(mark).owner, m_caster);
            EXPECT_TRUE(m_battle.Em().HasComponent<FriendForcesTag>(mark));
        }
        // Life must fall below what the blast left, which tells the meteorite's blow from the
        // blast's. This check follows the burst check so that both can be recorded in the same
        // frame.
        if (fired < 0 && burst >= 0 && m_battle.Life(enemy) < lifeAfterBlast)
            fired = frame;
        if (!m_fired.empty())
            heard = frame;
    }
    EXPECT_GE(detected, 0);
    // If the touch is seen in frame 6, the blast comes in 7, the burst mark and the meteorite in
    // 8, and the report in 9.
    EXPECT_EQ(exploded, detected + 1);
    EXPECT_EQ(burst, exploded + 1);
    EXPECT_EQ(fired, burst) << "the meteorite strikes as the burst meets the domain";
    EXPECT_EQ(heard, fired + 1);
    ASSERT_EQ(m_fired.size(), 1u);
    EXPECT_EQ(m_fired[0].settingRef->id, int32_t(ELinkageEffectType::MeteoriteImpact1));
    EXPECT_EQ(m_fired[0].triggerType, ELinkageTriggerType::Burst);
    EXPECT_EQ(m_fired[0].elementType, EElementType::Fire);
    EXPECT_FALSE(m_battle.Em().Exists(bomb));
}

// A shot that meets nothing explodes where its life ends, half its blast radius ahead; one that passes
// through strikes on the way too.
TEST_F(ExplodingProjectilesTest, AShotThatMeetsNothingExplodesWhereItsLifeEnds) {
    FireCaster();
    // Fur fighter: speed 10, life 0.3, (1, 0, 0), contact 0.5, blast 2, no effect. The enemy on the path is
    // struck on the way and far behind the blast; the one 1.5 beside the path only by the blast.
    Setting(29, T::FurFighter_BasicAttackEx,
            {{10.0f, 0.3f, 0.0f, 1.0f, 0.0f, 0.5f, 2.0f}, {}, {kBombKey, 0}, {}});
    // The shot covers about 10 * 0.3 = 3, to y = -3, and its blast is centred near y = -2 with
    // radius 2. This enemy is some 3.2 behind that centre, so only the contact can reach it.
    const Entity onPath = Target({0.0f, -5.2f});
    // At 1.5 to the side it is beyond the contact radius of 0.5 even with a unit's own radius
    // added, but inside the blast.
    const Entity beside = Target({1.5f, -2.0f});
    Cast({0.0f, 0.0f});
    const Entity bomb = OnlySpawned();
    float2 blastBase;
    int frames = 0, onPathHits = 0, besideHits = 0;
    for (; frames < 15 && m_battle.Count<BurstLinkageTag>() == 0; ++frames) {
        const float2 before = m_battle.Em().Exists(bomb) ? Where(bomb) : float2();
        // True when the shot is due to end but not yet taken down, so the position read before
        // this step is where the blast starts from.
        const bool ending = m_battle.Em().Exists(bomb) && m_battle.Get<SummonData>(bomb).waitForDestroy &&
                            !m_battle.Get<SummonData>(bomb).isDestroy;
        m_battle.Step();
        if (ending)
            blastBase = before;
        // Hits are added up after every step, so a second blow in any frame would push the total
        // past one.
        onPathHits += Damages(onPath);
        besideHits += Damages(beside);
    }
    // One more step, so that a blow arriving after the burst mark would still be counted.
    m_battle.Step();
    onPathHits += Damages(onPath);
    besideHits += Damages(beside);
    // Guards against a shot that ends early, for example by touching the enemy on its path.
    EXPECT_GE(frames, 5) << "it lives its 0.3 s";
    EXPECT_EQ(onPathHits, 1);
    EXPECT_EQ(besideHits, 1);
    ASSERT_EQ(m_battle.Count<BurstLinkageTag>(), 1);
    // The blast lies 1 ahead of the shot's last position, half of its radius 2, just as it does
    // after a touch.
    EXPECT_NEAR(Where(m_battle.All<BurstLinkageTag>()[0]).y, blastBase.y + 1.0f, 1e-5f);
}

}  // namespace
