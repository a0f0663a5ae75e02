#include "battle/abilities/AbilityCatalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/battle/abilities/AbilityHarness.h"

namespace {

using AState = AbilityFactory::EAbilityState;

// Every template value of both ranges, each under a setting of its own id, on a caster without storage or
// templates, with a level whose parameter arrays are all empty.
class AbilityCatalogueTest : public AbilityHarness {
protected:
    static std::vector<uint16_t> AllValues() {
        std::vector<uint16_t> values;
        for (int v = 1; v <= kHeroCount; ++v)
            values.push_back(uint16_t(v));
        for (int v = kMonsterFirst; v < kMonsterFirst + kMonsterCount; ++v)
            values.push_back(uint16_t(v));
        return values;
    }
    void Run(uint16_t value, AState state, AbilityInstance& instance) {
        const AbilitySetting& setting = Setting(value, EAbilityTemplateType(value), {});
        RefreshAbility(state, 0.1f, m_caster, true, m_property, 1, instance, setting,
                       setting.paramsEachLevel[0], m_data, m_ecb, m_data.random);
    }
    // The lines of the dispatch's own error paths: an empty slot, a value outside both ranges, an entry
    // that threw.
    std::vector<std::string> DispatchErrors() {
        std::vector<std::string> lines;
        for (const Engine::LogEntry& entry : m_log->Entries())
            if (entry.line.starts_with("AbilityFactory: ") || entry.line.starts_with("找不到对应的技能枚举"))
                lines.push_back(entry.line);
        return lines;
    }
};

// Each value's Init, Destroy and Update (idle, then in a first Spelling frame) reach a behaviour: none
// meets an empty slot or throws. The values that do are listed, each with its first error.
TEST_F(AbilityCatalogueTest, EveryTemplateValueReachesItsBehaviour) {
    Caster();
    Target({1.0f, -6.0f});
    std::vector<std::string> unreached;
    for (const uint16_t value : AllValues()) {
        Data();
        m_log->Clear();
        AbilityInstance instance;
        Run(value, AState::Init, instance);
        Run(value, AState::Update, instance);
        AbilityInstance spelling = Spelling();
        spelling.aimPos = {1.0f, -6.0f};
        Run(value, AState::Update, spelling);
        Run(value, AState::Destroy, instance);
        const std::vector<std::string> errors = DispatchErrors();
        if (!errors.empty())
            unreached.push_back(std::to_string(value) + " (" + errors[0] + ")");
        Play();
    }
    EXPECT_EQ(unreached, std::vector<std::string>{});
}

TEST_F(AbilityCatalogueTest, AValueOutsideBothRangesStillLogsItsDispatchError) {
    Caster();
    for (const uint16_t value : {uint16_t(87), uint16_t(1000), uint16_t(1022)}) {
        SCOPED_TRACE(value);
        Data();
        m_log->Clear();
        AbilityInstance instance;
        Run(value, AState::Update, instance);
        EXPECT_EQ(DispatchErrors(),
                  std::vector<std::string>{"找不到对应的技能枚举: " + std::to_string(value) + "!"});
    }
}

}  // namespace
