/*
 * Checks two abilities that send out orbs: a Guard's ring, evenly spaced from a random heading,
 * and a Sage's waves toward units of its own side. Frame prepares the data and the template map,
 * Update runs the ability and Play follows before the tests look for orbs or domains. The random
 * generator lives in the frame data, so the tests copy it to work out which draws a cast must
 * take. The Guard also turns its ended orbs into domains, which Ended feeds through the
 * summon-destroy buffer and UpdateAs runs for a chosen hero.
 */
#include "battle/abilities/SpreadOrbs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/combat/ElementUtility.h"
#include "tests/battle/abilities/AbilityHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;
using float4 = Ecs::Math::float4;

// Differs from the colour of the caster's element, so a test can tell an orb that kept its
// template's colour from a tinted one.
constexpr float4 kOrbColour{0.3f, 0.3f, 0.3f, 1.0f};

// Orbs of a template under key 61, from a Storm caster at (0, -6) of linkage area power 0.5.
class SpreadOrbsTest : public AbilityHarness {
protected:
    // The template's heading of 33 and its decay flag are markers: the Guard's orbs must end with
    // heading 0 but keep the flag, which shows what a launch writes and what it leaves.
    SpreadOrbsTest() : m_templates(1, Ecs::Allocator::Persistent) {
        m_orb = m_battle.Em().CreatePrefab(
            Ecs::Archetype::Of<Ecs::Translation, EulerAngle2D, SimpleMovementComp, PropertyComp, IdentityComp,
                               OwnerComp, SummonData, Ecs::MaterialColor, FriendForcesTag>());
        m_battle.Em().SetComponent(m_orb, SimpleMovementComp{true, {}});
        m_battle.Em().SetComponent(m_orb, EulerAngle2D{33.0f});
        m_battle.Em().SetComponent(m_orb, Ecs::MaterialColor{kOrbColour});
        m_battle.Em().AddBuffer<DurativeActionBuffer>(m_orb);
        m_templates.TryAdd(61, m_orb);
    }
    ~SpreadOrbsTest() override { m_templates.Dispose(); }

    // Copies the property, changes two values and writes it back, so that whatever else Caster set
    // stays as it was.
    Entity Hero(float2 pos = {0.0f, -6.0f}) {
        const Entity hero = Caster(pos);
        PropertyComp property = m_battle.Get<PropertyComp>(hero);
        property.finalProperty.linkageAreaScalePower = 0.5f;
        property.finalProperty.elementType = 3;
        m_battle.Em().SetComponent(hero, property);
        return hero;
    }
    // Returns the frame data by reference, so that a test can set the generator or clear a buffer
    // before the update.
    BaseComponentData& Frame() {
        BaseComponentData& data = Data();
        data.entityTemplateMap = m_templates;
        return data;
    }
    // The update as `hero` sees it.
    void UpdateAs(Entity hero, AbilityInstance& instance) {
        // The caster and its property are switched together and before Update; otherwise the
        // ability would run with one hero's identity and another's values.
        m_caster = hero;
        m_property = m_battle.Get<PropertyComp>(hero);
        Update(instance);
    }
    // Orbs are found by SummonData. The summons made by Ended have none, so they are not counted
    // as orbs.
    std::vector<Entity> Orbs() { return m_battle.All<SummonData>(); }
    float2 Where(Entity e) { return m_battle.Get<Ecs::Translation>(e).Value.xy(); }
    std::vector<DurativeActionData> Records(Entity orb) {
        std::vector<DurativeActionData> records;
        const auto buffer = m_battle.Em().GetBuffer<DurativeActionBuffer>(orb);
        for (int i = 0; i < buffer.Length(); ++i)
            records.push_back(buffer[i].durativeActionData);
        return records;
    }
    std::vector<SpawnDomainEvent> Domains() {
        std::vector<SpawnDomainEvent> domains;
        for (const Entity e : m_battle.All<SpawnDomainEvent>())
            domains.push_back(m_battle.Get<SpawnDomainEvent>(e));
        return domains;
    }
    // A summon that ended, owned by `owner`, of ability `abilityId` (none: no identity).
    void Ended(Entity owner, int32_t abilityId, float2 at) {
        // The buffer entry holds just the owner and the summon. The place and the ability must
        // therefore come from the entity's own components, which is why it still exists here.
        const Entity summon = m_battle.Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation>());
        m_battle.Em().SetComponent(summon, Ecs::Translation{{at, 0.0f}});
        // Ability 0 stands for a summon without IdentityComp, which the conversion has to pass
        // over.
        if (abilityId != 0)
            m_battle.Em().AddComponent(
                summon, IdentityComp{61, SourceData{uint8_t(EFromType::Ability), abilityId, 0}});
        m_data.allSummonDestroyBuffer.Add(SummonDestroyEventBuffer{{owner, summon}});
    }

    Ecs::NativeHashMap<int32_t, Entity> m_templates;
    Entity m_orb;
};

// Traced through the ring test: element rate 0.5, damage radius 0.8, speed 4, life 2 and damage
// interval 0.25, with four orbs from template 61.
const AbilityHarness::Params kGuardRing{{0.5f, 0.8f, 4.0f, 2.0f, 0.25f}, {4}, {61}, {}};

// A first draw of 0.25 turns the ring a quarter: the four orbs head for 90°, 180°, 270° and 360° (0° faces
// +y), each keeping heading 0 and damaging every 0.25 s in its circle.
TEST_F(SpreadOrbsTest, TheGuardsRingStartsAtTheDrawnHeading) {
    Hero();
    Setting(79, T::Guard_FinalSkill, kGuardRing);
    // Sets the generator so that its next draw is 0.25, which the assertion confirms before
    // anything depends on it. The draw is made on a copy, so the cast still finds the generator
    // untouched.
    Frame().random.state = 0x40000000u;
    Ecs::Math::Random drawn = m_data.random;
    ASSERT_EQ(drawn.NextFloat(), 0.25f);
    AbilityInstance instance = Spelling();
    Update(instance);
    Play();
    EXPECT_TRUE(instance.finishAbility);
    // Equal states prove that the cast drew exactly once, however many orbs it sent.
    EXPECT_EQ(m_data.random.state, drawn.state) << "one draw";
    std::vector<Entity> orbs = Orbs();
    ASSERT_EQ(orbs.size(), 4u);
    // The draw gives a start of 0.25 × 360° = 90° and four orbs lie 360° / 4 = 90° apart. Headings
    // turn from +y toward -x, so 90° is (-1, 0).
    const float2 directions[] = {{-1.0f, 0.0f}, {0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
    for (const float2 d : directions) {
        SCOPED_TRACE(testing::Message() << d.x << ", " << d.y);
        // Matches by velocity, as the order of the orbs is not part of the rule. The tolerance
        // absorbs rounding in the trigonometry, which leaves tiny values where the exact result is
        // 0.
        const auto orb = std::find_if(orbs.begin(), orbs.end(), [&](Entity e) {
            const float2 v = m_battle.Get<SimpleMovementComp>(e).velocity;
            return std::fabs(v.x - 4.0f * d.x) < 1e-4f && std::fabs(v.y - 4.0f * d.y) < 1e-4f;
        });
        ASSERT_NE(orb, orbs.end());
        EXPECT_NEAR(Where(*orb).x, 0.1f * d.x, 1e-5f);
        EXPECT_NEAR(Where(*orb).y, -6.0f + 0.1f * d.y, 1e-5f);
        EXPECT_EQ(m_battle.Get<EulerAngle2D>(*orb).Value, 0.0f);
        EXPECT_TRUE(m_battle.Get<SimpleMovementComp>(*orb).canDecay);
        EXPECT_EQ(m_battle.Get<SummonData>(*orb).duration, 2.0f);
        EXPECT_EQ(m_battle.Get<Ecs::MaterialColor>(*orb).Value, kOrbColour) << "orbs keep their colour";
        const std::vector<DurativeActionData> records = Records(*orb);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_FALSE(records[0].once);
        EXPECT_EQ(records[0].interval, 0.25f);
        EXPECT_EQ(records[0].actionData.type, uint8_t(ActionData::EActionType::Damage));
        EXPECT_EQ(records[0].actionData.effectShape.float2Params.x, 0.8f);
        EXPECT_EQ(records[0].actionData.elementType, 3);
        EXPECT_EQ(records[0].actionData.effectValue.elementRate, 0.5f);
        EXPECT_EQ(records[0].actionData.effectValue.abilityRatio, 1.0f);
        // A matched orb is taken out, so two orbs flying the same way cannot both count and the
        // four directions use up the four orbs.
        orbs.erase(orb);
    }
}

TEST_F(SpreadOrbsTest, AGuardRingOfNoOrbsStillDrawsAndFinishes) {
    Hero();
    // Neither zero nor a negative count may send an orb, but the draw is still taken, so the
    // generator ends in the same state as with orbs.
    for (const int32_t count : {0, -1}) {
        SCOPED_TRACE(count);
        Setting(79, T::Guard_FinalSkill, {{0.5f, 0.8f, 4.0f, 2.0f, 0.25f}, {count}, {61}, {}});
        Ecs::Math::Random drawn = Frame().random;
        drawn.NextFloat();
        AbilityInstance instance = Spelling();
        Update(instance);
        Play();
        EXPECT_TRUE(instance.finishAbility);
        EXPECT_EQ(m_data.random.state, drawn.state);
        EXPECT_TRUE(Orbs().empty());
    }
}

// In any state, each ended orb of this hero's ability gives one Magic domain of radius 1 (scaled) for 10 s
// where it ended; another Guard's orbs of the same ability, this hero's other summons and summons without an
// identity give none, and the other Guard converts its own.
TEST_F(SpreadOrbsTest, EachOwnEndedOrbLeavesAMagicDomain) {
    const Entity guard = Hero();
    const Entity other = Hero({3.0f, -6.0f});
    Setting(79, T::Guard_FinalSkill, kGuardRing);
    Frame();
    // Of the five endings only those at x = 1 and x = 5 have both this guard as owner and ability
    // 79. The others fail on the owner, the ability and the missing identity in turn.
    Ended(guard, 79, {1.0f, -2.0f});
    Ended(other, 79, {2.0f, -2.0f});
    Ended(guard, 80, {3.0f, -2.0f});
    Ended(guard, 0, {4.0f, -2.0f});
    Ended(guard, 79, {5.0f, -2.0f});
    // A default instance is not casting; the conversion must work without a cast in progress.
    AbilityInstance idle;
    UpdateAs(guard, idle);
    Play();
    std::vector<SpawnDomainEvent> domains = Domains();
    ASSERT_EQ(domains.size(), 2u);
    // Sorted by x because the order in which the events are found is not part of the rule.
    std::sort(domains.begin(), domains.end(),
              [](const SpawnDomainEvent& a, const SpawnDomainEvent& b) { return a.point.x < b.point.x; });
    for (const auto& [domain, x] : {std::pair{domains[0], 1.0f}, std::pair{domains[1], 5.0f}}) {
        EXPECT_EQ(domain.point, float2(x, -2.0f));
        EXPECT_EQ(domain.domainType, uint8_t(EDomainType::Magic));
        EXPECT_EQ(domain.elementType, 3);
        EXPECT_TRUE(domain.isFriend);
        EXPECT_TRUE(domain.effectShape.isCircle);
        // The radius 1 grows by the hero's area power of 0.5 to 1.5.
        EXPECT_EQ(domain.effectShape.float2Params.x, 1.5f);
        EXPECT_TRUE(domain.isFixedTime);
        EXPECT_EQ(domain.duration, 10.0f);
    }
    EXPECT_TRUE(Orbs().size() == 0u) << "an idle Guard sends no orbs";
    // Removes the first round's domains, so that the count after the second update belongs to the
    // other hero alone.
    for (const Entity e : m_battle.All<SpawnDomainEvent>())
        m_battle.Em().DestroyEntity(e);
    Frame().allSummonDestroyBuffer.Clear();
    // Both heroes have an ended orb again; with the update run as the other, only the one at x = 2
    // may be converted.
    Ended(guard, 79, {1.0f, -2.0f});
    Ended(other, 79, {2.0f, -2.0f});
    UpdateAs(other, idle);
    Play();
    domains = Domains();
    ASSERT_EQ(domains.size(), 1u);
    EXPECT_EQ(domains[0].point, float2(2.0f, -2.0f));
}

// The orbs expected are the smaller of 3 and the number of candidates. FourUnits has the caster
// and three allies, so one of the four goes without.
struct WaveCase {
    const char* name;
    bool casterInTable;
    std::vector<float2> allies;
    size_t orbs;
};

class ASageWaveTest : public SpreadOrbsTest, public ::testing::WithParamInterface<WaveCase> {};

// Up to three orbs a wave, each toward another unit of the caster's side drawn at random; the caster's own
// orb leaves along +x.
TEST_P(ASageWaveTest, SendsAnOrbToEachOfUpToThreeDifferentUnits) {
    const WaveCase& c = GetParam();
    const Entity hero = Hero();
    // Without ShapeComp the caster is no longer among the units drawn from, which makes an empty
    // choice possible.
    if (!c.casterInTable)
        m_battle.Em().RemoveComponent<ShapeComp>(hero);
    // Holds one direction for each candidate. The positions are chosen so that no two directions
    // agree, which lets an orb's flight tell which unit it was sent to.
    std::vector<float2> directions;
    if (c.casterInTable)
        directions.push_back({1.0f, 0.0f});
    for (const float2 ally : c.allies) {
        Target<FriendForcesTag>(ally);
        // The offset from the caster is scaled to length 1: an ally at (2, -4) lies (2, 2) away
        // and gives about (0.71, 0.71).
        const float2 d = ally - float2(0.0f, -6.0f);
        directions.push_back(d / std::sqrt(d.x * d.x + d.y * d.y));
    }
    Target({0.0f, -3.0f});  // an enemy is never chosen
    // The pair {1, 3} asks for one wave of at most three orbs, so this single update also finishes
    // the cast.
    Setting(75, T::Sage_FinalSkill, {{0.25f, 0.5f, 0.6f, 0.5f, 4.0f, 2.0f}, {1, 3}, {61}, {}});
    Frame();
    AbilityInstance instance = Spelling();
    Update(instance);
    Play();
    EXPECT_TRUE(instance.finishAbility) << "one wave";
    const std::vector<Entity> orbs = Orbs();
    ASSERT_EQ(orbs.size(), c.orbs);
    std::vector<size_t> chosen;
    for (const Entity orb : orbs) {
        // Dividing by the speed 4 leaves the unit direction to look up.
        const float2 v = m_battle.Get<SimpleMovementComp>(orb).velocity / 4.0f;
        const auto d = std::find_if(directions.begin(), directions.end(), [&](float2 u) {
            return std::fabs(u.x - v.x) < 1e-4f && std::fabs(u.y - v.y) < 1e-4f;
        });
        ASSERT_NE(d, directions.end());
        chosen.push_back(size_t(d - directions.begin()));
        EXPECT_NEAR(Where(orb).x, 0.1f * d->x, 1e-5f);
        EXPECT_NEAR(m_battle.Get<EulerAngle2D>(orb).Value, AbilityFrame::HeadingOf(*d), 1e-3f);
        // Unlike the Guard's orbs, these take the colour of the caster's element.
        EXPECT_EQ(m_battle.Get<Ecs::MaterialColor>(orb).Value,
                  ElementUtility::GetEffectColor(EElementType(3)));
        const std::vector<DurativeActionData> records = Records(orb);
        ASSERT_EQ(records.size(), 2u);
        // The order of the two records is fixed: damage to enemies first, then the heal for
        // friends.
        EXPECT_EQ(records[0].actionData.targetType, uint8_t(ActionData::ETargetType::Enemy));
        EXPECT_EQ(records[0].actionData.type, uint8_t(ActionData::EActionType::Damage));
        EXPECT_EQ(records[0].actionData.effectValue.elementRate, 0.5f);
        EXPECT_EQ(records[1].actionData.targetType, uint8_t(ActionData::ETargetType::Friend));
        EXPECT_EQ(records[1].actionData.type, uint8_t(ActionData::EActionType::Heal));
        EXPECT_EQ(records[1].actionData.effectValue.elementRate, 0.25f);
        for (const DurativeActionData& record : records) {
            EXPECT_TRUE(record.once);
            EXPECT_EQ(record.interval, 0.05f);
            EXPECT_EQ(record.actionData.effectShape.float2Params.x, 0.6f);
            EXPECT_EQ(record.actionData.effectValue.abilityRatio, 1.0f);
        }
    }
    // Sorting brings equal indices together, so a unit chosen twice shows up as two equal
    // neighbours.
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(std::adjacent_find(chosen.begin(), chosen.end()), chosen.end()) << "nobody twice";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ASageWaveTest,
    ::testing::Values(WaveCase{"Nobody", false, {}, 0}, WaveCase{"CasterAlone", true, {}, 1},
                      WaveCase{"TwoUnits", false, {{2.0f, -4.0f}, {0.0f, -4.0f}}, 2},
                      WaveCase{"ThreeUnits", true, {{2.0f, -4.0f}, {0.0f, -4.0f}}, 3},
                      WaveCase{"FourUnits", true, {{2.0f, -4.0f}, {0.0f, -4.0f}, {-2.0f, -6.0f}}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Three waves 0.5 s apart, due at 0, 0.5 and 1.0 of the state timer, the last one finishing.
TEST_F(SpreadOrbsTest, SageWavesLeaveAtEachIntervalAndFinishWithTheLast) {
    Hero();
    Setting(75, T::Sage_FinalSkill, {{0.25f, 0.5f, 0.6f, 0.5f, 4.0f, 2.0f}, {3, 3}, {61}, {}});
    AbilityInstance instance = Spelling();
    // The schedule below holds only if entering the cast does not count on from this value.
    instance.tempInt2Params.x = 7;  // left by an earlier cast
    size_t orbs = 0;
    // With the interval 0.5 the timer passes 0, 0.5 and 1.0 in the frames 0.1, 0.5 and 1.0; the
    // frames at 0.3 and 0.9 reach no new threshold.
    for (const auto& [stateTimer, wave] :
         {std::pair{0.1f, true}, std::pair{0.3f, false}, std::pair{0.5f, true}, std::pair{0.9f, false},
          std::pair{1.0f, true}}) {
        SCOPED_TRACE(stateTimer);
        // Checked before each update, so a cast that finishes ahead of its third wave fails here.
        ASSERT_FALSE(instance.finishAbility);
        Frame();
        instance.stateTimer = stateTimer;
        Update(instance);
        Play();
        // Only the first update enters the cast; the later ones must carry on with the same
        // instance.
        instance.isEnterSpelling = false;
        // The caster is the only unit on its side, so a wave adds one orb although it may send
        // three. Nothing removes the orbs here, so their number counts the waves so far.
        orbs += wave ? 1 : 0;
        EXPECT_EQ(Orbs().size(), orbs);
    }
    EXPECT_TRUE(instance.finishAbility);
}

}  // namespace
