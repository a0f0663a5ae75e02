/*
 * Checks the linkage effect that turns part of the firing block value into one element damage
 * entry in its owner's addition buffer. A test fires the linkage through the harness, ticks the
 * first updater by hand and reads the buffer back. While the buff is held the entry stays single
 * and follows the owner's element; once the buff is gone the updater completes and takes back its
 * own entry only.
 */
#include "battle/linkage/effects/ToughGuard.h"

#include <gtest/gtest.h>

#include "tests/battle/linkage/effects/BuffWatcherHarness.h"

namespace {

constexpr int32_t kGuardId = int32_t(ELinkageEffectType::ToughGuard5);

class ToughGuardTest : public BuffWatcherHarness {
protected:
    // f1 ratio 0.5 of the firing block value 40, on an owner of `element` that already has another
    // source's addition.
    Entity Fire(EElementType element) {
        Scene(ELinkageEffectType::ToughGuard5, {{0.0f, 0.5f}, {kBuff}, {}, {}});
        SetElement(element);
        // This entry shares the guard's id and type 26 and differs in source type, so an updater
        // that matched by id alone would overwrite or remove it.
        m_battle.Em().AddBuffer<PropertyAddSingleBuffer>(m_owner).Add(
            PropertyAddSingleBuffer{{uint8_t(EPropertyAddSingleSrcType::Buff), kGuardId, 26, 5.0f, false}});
        m_property.finalProperty.blockValue = 40.0f;
        Buff(kBuff);
        FireLinkage();
        return Updaters().at(0);
    }
    void SetElement(EElementType element) {
        // Changes the element on a copy and writes the whole component back, so the other
        // properties keep their values.
        PropertyComp property = m_battle.Get<PropertyComp>(m_owner);
        property.finalProperty.elementType = uint8_t(element);
        m_battle.Em().SetComponent(m_owner, property);
    }
    std::vector<PropertyAddSingle> Additions() {
        std::vector<PropertyAddSingle> found;
        const auto buffer = m_battle.Em().GetBuffer<PropertyAddSingleBuffer>(m_owner);
        for (int i = 0; i < buffer.Length(); ++i)
            found.push_back(buffer[i].singleProperty);
        return found;
    }
};

TEST_F(ToughGuardTest, KeepsOneElementDamageAdditionWhileTheBuffIsValid) {
    const Entity updater = Fire(EElementType::Fire);
    // The second tick shows that the entry is kept rather than added again: the size stays 2.
    for (int tick = 0; tick < 2; ++tick) {
        EXPECT_FALSE(Tick(updater).isCompleted);
        const auto additions = Additions();
        ASSERT_EQ(additions.size(), 2u);
        const PropertyAddSingle& own = additions[1];
        EXPECT_EQ(own.srcType, uint8_t(EPropertyAddSingleSrcType::Linkage));
        EXPECT_EQ(own.id, kGuardId);
        EXPECT_EQ(own.type, 26);  // ElementDamage_Fire
        EXPECT_EQ(own.value, 20.0f);
        EXPECT_FALSE(own.multiProp);
    }
    // The entry follows the unit's element.
    SetElement(EElementType::Dark);
    Tick(updater);
    EXPECT_EQ(Additions().at(1).type, 32);

    RemoveBuffs(m_owner);
    EXPECT_TRUE(Tick(updater).isCompleted);
    const auto left = Additions();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].srcType, uint8_t(EPropertyAddSingleSrcType::Buff));
}

TEST_F(ToughGuardTest, AUnitOutsideTheFiveElementsIsAnErrorThatChangesNothing) {
    // Element 0 leaves the updater running, with the Buff entry still the one addition.
    const Entity updater = Fire(EElementType(0));
    EXPECT_FALSE(Tick(updater).isCompleted);
    EXPECT_EQ(Additions().size(), 1u);
    EXPECT_TRUE(m_log->Contains("未知参数: 0"));
}

}  // namespace
