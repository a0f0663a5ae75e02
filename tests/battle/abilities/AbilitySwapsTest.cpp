/*
 * Checks how a final skill swaps one ability for another in the caster's AbilityBuffer while it is
 * cast, and how the first one comes back. A test builds a hero, calls Frame to step the battle and
 * refill the shared m_data, then Update or Destroy on an AbilityInstance of its own; the results
 * show in the hero's buffer and in that instance's tempBool2Params.x, which is true while
 * something is lent. A replaced entry is only marked isDestroy, so Sweep has to run between passes
 * to drop it. Frame must come before the first Update, since the entries read the maps and the
 * command buffer it sets.
 */
#include "battle/abilities/AbilitySwaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/battle/abilities/AbilityHarness.h"

namespace {

using T = EAbilityTemplateType;

// A hero of role 70 (levels 3 and 5) carrying ability 5, then the lent ability 10 (a basic attack of 4 s
// cooldown, 1.5 s left), then the swap 30 that lends 20 in place of 10 for a cast of 3 s.
class AbilitySwapsTest : public AbilityHarness {
protected:
    // Both maps are Persistent and are disposed by the destructor. Ability 20 is left undefined
    // here, so that each test chooses its type and cooldown or leaves it without a setting.
    AbilitySwapsTest() : m_settings(4, Ecs::Allocator::Persistent), m_levels(1, Ecs::Allocator::Persistent) {
        m_levels.TryAdd(70, {3, 5});
        Lendable(10, EAbilityType::BasicAttack, 4.0f);
        Lendable(5, EAbilityType::BasicAttack, 1.0f);
    }
    ~AbilitySwapsTest() override {
        m_settings.Dispose();
        m_levels.Dispose();
    }
    void Lendable(int32_t id, EAbilityType type, float cooldown) {
        // The old entry goes first because TryAdd does not replace an existing key; a test can
        // thus define the same id again with other values.
        m_settings.Remove(id);
        m_settings.TryAdd(id, m_store.Create<AbilitySetting>([&](Ecs::BlobBuilder&, AbilitySetting& s) {
            s.id = id;
            s.abilityType = uint8_t(type);
            s.cooldown = cooldown;
        }));
    }
    // Leaves the buffer as 5, 10, 30 and the setting of 30 in m_setting, where Update and Destroy
    // read it. `lent` is the id the swap looks for, not one that is added: with 11 the hero still
    // carries only 5 and 10, so the search fails.
    Entity Hero(int32_t lent = 10, T swap = T::FurFighter_FinalSkill) {
        const Entity hero = Caster();
        m_battle.Em().AddComponent(hero, RoleData{.roleId = 70});
        auto abilities = m_battle.Em().AddBuffer<AbilityBuffer>(hero);
        for (const int32_t id : {5, 10}) {
            AbilityInstance instance;
            m_settings.TryGetValue(id, instance.settingRef);
            instance.currentCooldown = 1.5f;
            abilities.Add(AbilityBuffer{instance});
        }
        const float castTime = 3.0f;
        // The two ids stand first in ip for every template, but the cast time moves: it is fp[5]
        // for PhoenixKnight_FinalSkill and fp[0] for the others. The 5 in the marksman's pf is the
        // id of its effect and has nothing to do with ability 5.
        const Params params = swap == T::PhoenixKnight_FinalSkill
                                  ? Params{{1, 1, 0, 1, 0.5f, castTime}, {lent, 20, 0}, {0}, {}}
                              : swap == T::Marksman_FinalSkill ? Params{{castTime}, {lent, 20}, {5}, {}}
                                                               : Params{{castTime}, {lent, 20}, {}, {}};
        Setting(30, swap, params);
        // This entry only holds the place of 30 in the list. The tests step a separate instance
        // from Spelling(), so flags and timers set there do not show up in the buffer.
        AbilityInstance self;
        self.settingRef = m_setting;
        abilities.Add(AbilityBuffer{self});
        return hero;
    }
    // Data assigns m_data anew, so both maps have to be put back after each call; without them
    // neither the replacement's setting nor the hero's levels could be found.
    BaseComponentData& Frame() {
        BaseComponentData& data = Data();
        data.abilitySettingMap = m_settings;
        data.abilityLevelMap = m_levels;
        return data;
    }
    // Calls the destroy entry directly, as the harness's Update only passes EAbilityState::Update.
    // The literal true and 1 match the friendly side and element type that Caster gives by
    // default.
    void Destroy(AbilityInstance& instance) {
        const AbilitySetting& setting = m_setting.Value();
        RefreshAbility(EAbilityState::Destroy, 0.1f, m_caster, true, m_property, 1, instance, setting,
                       setting.paramsEachLevel[0], m_data, m_ecb, m_data.random);
    }
    // The ids on the hero, without those the runtime is about to remove.
    std::vector<int32_t> Abilities() {
        std::vector<int32_t> ids;
        const auto buffer = m_battle.Em().GetBuffer<AbilityBuffer>(m_caster);
        for (int i = 0; i < buffer.Length(); ++i)
            if (!buffer[i].abilityInstance.isDestroy)
                ids.push_back(buffer[i].abilityInstance.settingRef->id);
        return ids;
    }
    // Returns a copy of the last entry, which is where a swap appends. Marked entries count too,
    // and the buffer must not be empty.
    AbilityInstance Last() {
        const auto buffer = m_battle.Em().GetBuffer<AbilityBuffer>(m_caster);
        return buffer[buffer.Length() - 1].abilityInstance;
    }
    // What the ability loop does with the marked instances before the next pass.
    void Sweep() {
        auto buffer = m_battle.Em().GetBuffer<AbilityBuffer>(m_caster);
        // Runs backwards so that removing an entry does not shift one that is still to be looked
        // at.
        for (int i = buffer.Length() - 1; i >= 0; --i)
            if (buffer[i].abilityInstance.isDestroy)
                buffer.RemoveAt(i);
    }
    // The first Spelling pass, then the rest of the cast up to its Finish.
    AbilityInstance Cast() {
        Frame();
        AbilityInstance instance = Spelling();
        Update(instance);
        Sweep();
        Frame();
        // The second pass is no longer an entering one, and its timer of 3 s equals the cast time,
        // so it finishes without swapping again.
        instance.isEnterSpelling = false;
        instance.stateTimer = 3.0f;
        Update(instance);
        return instance;
    }

    Ecs::NativeHashMap<int32_t, Ecs::BlobRef<AbilitySetting>> m_settings;
    Ecs::NativeHashMap<int32_t, Ecs::Math::int2> m_levels;
};

// The level depends on the type: with the hero's {3, 5}, BasicAttack takes 3, FinalAbility and
// BasicAttackEx take 5, and the other types take 0.
struct LentCase {
    const char* name;
    EAbilityType type;
    float cooldown;
    uint8_t level;
    float startsWith;  // the smaller of the 1.5 s left and its own
};

class ALentAbilityTest : public AbilitySwapsTest, public ::testing::WithParamInterface<LentCase> {};

TEST_P(ALentAbilityTest, TakesTheHerosLevelOfItsTypeAndTheSmallerCooldown) {
    const LentCase& c = GetParam();
    Lendable(20, c.type, c.cooldown);
    Hero();
    Frame();
    AbilityInstance instance = Spelling();
    Update(instance);
    EXPECT_TRUE(instance.tempBool2Params.x);
    EXPECT_FALSE(instance.finishAbility);
    // Ability 10 is already missing because Abilities skips marked entries; it stays in the buffer
    // until a Sweep. The replacement goes to the end and does not take the place of 10.
    EXPECT_EQ(Abilities(), (std::vector<int32_t>{5, 30, 20}));
    const AbilityInstance lent = Last();
    EXPECT_EQ(lent.level, c.level);
    EXPECT_EQ(lent.currentCooldown, c.startsWith);
    EXPECT_FALSE(lent.isInit);
    EXPECT_EQ(lent.state, uint8_t(AbilityInstance::State::Idle));
}

// A cooldown of 10 s against 1.5 s left gives 1.5, and one of 1 s gives 1. NaN compares false with
// every number, so that case pins down that the remaining 1.5 s wins and NaN does not spread into
// the timer.
INSTANTIATE_TEST_SUITE_P(
    Cases, ALentAbilityTest,
    ::testing::Values(LentCase{"FinalAbility", EAbilityType::FinalAbility, 10.0f, 5, 1.5f},
                      LentCase{"BasicAttackEx", EAbilityType::BasicAttackEx, 1.0f, 5, 1.0f},
                      LentCase{"BasicAttack", EAbilityType::BasicAttack, 2.0f, 3, 1.5f},
                      LentCase{"CaptainAbility", EAbilityType::CaptainAbility, 2.0f, 0, 1.5f},
                      LentCase{"Other", EAbilityType::Other, 0.5f, 0, 0.5f},
                      LentCase{"NaNCooldown", EAbilityType::FinalAbility, std::nanf(""), 5, 1.5f}),
    [](const auto& info) { return std::string(info.param.name); });

enum class End { Exit, Interrupt, Destroy };

struct EndCase {
    const char* name;
    T swap;
    End end;
};

class ASwapBackTest : public AbilitySwapsTest, public ::testing::WithParamInterface<EndCase> {};

// However the cast ends, the lent ability comes back once, at the end of the list.
TEST_P(ASwapBackTest, ReturnsTheLentAbilityAtTheEndOfTheList) {
    const EndCase& c = GetParam();
    Lendable(20, EAbilityType::FinalAbility, 10.0f);
    Hero(10, c.swap);
    Frame();
    AbilityInstance instance = Spelling();
    Update(instance);
    Sweep();
    // Cooldown runs down on the replacement while it is lent.
    auto buffer = m_battle.Em().GetBuffer<AbilityBuffer>(m_caster);
    // The value differs from the 1.5 s that 10 had when it was lent, so the later check can tell
    // them apart: 10 returns with the smaller of 0.25 and its own 4 s, which is 0.25.
    buffer[buffer.Length() - 1].abilityInstance.currentCooldown = 0.25f;
    Frame();
    instance.isEnterSpelling = false;
    // Only the Exit case reaches the cast time of 3 s and finishes; at 0.2 s the other two are cut
    // off in the middle of the cast.
    instance.stateTimer = c.end == End::Exit ? 3.0f : 0.2f;
    Update(instance);
    EXPECT_EQ(instance.finishAbility, c.end == End::Exit);
    EXPECT_EQ(Abilities(), (std::vector<int32_t>{5, 30, 20})) << "nothing comes back before the next pass";
    Frame();
    instance.state = uint8_t(AbilityInstance::State::Idle);
    instance.finishAbility = false;
    // Exit and interrupt arrive as flags on an ordinary update, while destroy is an entry of its
    // own. All three must clear the lent flag and give the same list.
    switch (c.end) {
        case End::Exit:
            instance.isExitSpelling = true;
            Update(instance);
            break;
        case End::Interrupt:
            instance.isInterrupt = true;
            Update(instance);
            break;
        case End::Destroy:
            Destroy(instance);
            break;
    }
    EXPECT_FALSE(instance.tempBool2Params.x);
    EXPECT_EQ(Abilities(), (std::vector<int32_t>{5, 30, 10}));
    EXPECT_EQ(Last().currentCooldown, 0.25f);
    // Level 3 is looked up again from the type of 10, BasicAttack; the replacement, a
    // FinalAbility, had 5.
    EXPECT_EQ(Last().level, 3);
    Sweep();
    // A second exit pass finds nothing lent.
    Frame();
    instance.isExitSpelling = true;
    Update(instance);
    // With the flag already cleared, neither the repeated exit nor a destroy after it may add a
    // second 10.
    Destroy(instance);
    EXPECT_EQ(Abilities(), (std::vector<int32_t>{5, 30, 10}));
    EXPECT_FALSE(m_log->Contains("has no setting"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ASwapBackTest,
                         ::testing::Values(EndCase{"AfterFinish", T::FurFighter_FinalSkill, End::Exit},
                                           EndCase{"OnInterrupt", T::SpritePrincess_FinalSkill,
                                                   End::Interrupt},
                                           EndCase{"FromDestroy", T::PhoenixKnight_FinalSkill, End::Destroy},
                                           EndCase{"IceStunned", T::Ice_FinalSkill, End::Interrupt},
                                           EndCase{"MarksmanAfterFinish", T::Marksman_FinalSkill, End::Exit},
                                           EndCase{"NinjaAfterFinish", T::Ninja_FinalSkill, End::Exit},
                                           EndCase{"NinjaStunned", T::Ninja_FinalSkill, End::Interrupt},
                                           EndCase{"NinjaFromDestroy", T::Ninja_FinalSkill, End::Destroy}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AbilitySwapsTest, AMissingAbilityChangesNothingAndTheCastStillFinishes) {
    struct Case {
        const char* name;
        int32_t lent;
        bool lendable;  // the replacement has a setting
        int errors;
    };
    // A hero without the lent ability is no error, but a replacement without a setting logs one.
    // Cast updates twice, so a count of 1 also shows that only the entering pass tries the swap.
    const Case cases[] = {{"the hero lacks the lent ability", 11, true, 0},
                          {"the replacement has no setting", 10, false, 1}};
    for (const T swap : {T::FurFighter_FinalSkill, T::Ninja_FinalSkill, T::Ice_FinalSkill})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(int(swap));
            if (c.lendable)
                Lendable(20, EAbilityType::FinalAbility, 10.0f);
            else
                m_settings.Remove(20);
            Hero(c.lent, swap);
            const AbilityInstance instance = Cast();
            EXPECT_FALSE(instance.tempBool2Params.x);
            EXPECT_TRUE(instance.finishAbility);
            EXPECT_EQ(Abilities(), (std::vector<int32_t>{5, 10, 30}));
            EXPECT_EQ(int(m_log->Count(Engine::LogType::Error)), c.errors);
            // The hero and the captured log go before the next round, so that each case counts its
            // own errors.
            m_battle.Em().DestroyEntity(m_caster);
            m_log->Clear();
            ResetLog();
        }
}

// Taken away by something else while lent: the flag stays, and the destroy entry tries again.
TEST_F(AbilitySwapsTest, AReplacementGoneAtTheEndKeepsTheFlagForTheNextTry) {
    Lendable(20, EAbilityType::FinalAbility, 10.0f);
    Hero();
    AbilityInstance instance = Cast();
    auto buffer = m_battle.Em().GetBuffer<AbilityBuffer>(m_caster);
    // Keeps a copy so that the same replacement can be put back for the second try.
    const AbilityInstance lent = buffer[buffer.Length() - 1].abilityInstance;
    buffer.RemoveAt(buffer.Length() - 1);
    Frame();
    instance.state = uint8_t(AbilityInstance::State::Idle);
    instance.isExitSpelling = true;
    Update(instance);
    // The flag must outlive the failed return, since it is what lets the destroy entry below look
    // for the replacement again.
    EXPECT_TRUE(instance.tempBool2Params.x);
    EXPECT_EQ(Abilities(), (std::vector<int32_t>{5, 30}));
    m_battle.Em().GetBuffer<AbilityBuffer>(m_caster).Add(AbilityBuffer{lent});
    Destroy(instance);
    EXPECT_FALSE(instance.tempBool2Params.x);
    EXPECT_EQ(Abilities(), (std::vector<int32_t>{5, 30, 10}));
}

// The marksman's effect shows at the start of every cast, whether or not the swap found the basic attack.
TEST_F(AbilitySwapsTest, TheMarksmansEffectShowsWhetherOrNotTheSwapHappens) {
    Lendable(20, EAbilityType::BasicAttackEx, 1.0f);
    // The hero carries 10 but not 11, so the first round swaps and the second does not; the effect
    // has to be the same in both.
    for (const int32_t lent : {10, 11}) {
        SCOPED_TRACE(lent);
        Hero(lent, T::Marksman_FinalSkill);
        Frame();
        AbilityInstance instance = Spelling();
        Update(instance);
        Play();
        EXPECT_EQ(instance.tempBool2Params.x, lent == 10);
        ASSERT_EQ(Effects().size(), 1u);
        EXPECT_EQ(Effects()[0].id, 5);
        EXPECT_EQ(Effects()[0].point, Ecs::Math::float2(0.0f, -6.0f));
        EXPECT_EQ(Effects()[0].color, Ecs::Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
        // Steps the battle, which clears the request of the first pass; an empty list after the
        // next Play then means that no new one was recorded.
        Frame();
        instance.isEnterSpelling = false;
        // 2.9 s is just short of the cast time and must not finish, while exactly 3 s must.
        instance.stateTimer = 2.9f;
        Update(instance);
        Play();
        EXPECT_FALSE(instance.finishAbility);
        EXPECT_TRUE(Effects().empty()) << "once per cast";
        instance.stateTimer = 3.0f;
        Update(instance);
        EXPECT_TRUE(instance.finishAbility);
        m_battle.Em().DestroyEntity(m_caster);
    }
}

}  // namespace
