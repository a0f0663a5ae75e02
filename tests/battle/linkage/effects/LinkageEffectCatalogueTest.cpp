/*
 * Checks which dispatch slots a family's Register fills, and how ids with nothing to run are
 * handled. The fixture lays out one owner, trigger and domain, then drives ids through Fire for
 * the trigger effect and Tick for one updater step. With the slots emptied and a single family
 * registered, the factory's log messages show which slots are still missing. The table kFamilies
 * supplies both the test parameters and the list of updaters ticked against each of them, so a
 * wrong row there affects more than its own case.
 */
#include "battle/linkage/effects/LinkageEffectCatalogue.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "battle/linkage/LinkageEffectFactory.h"
#include "battle/linkage/LinkageEffectUpdaterData.h"
#include "battle/linkage/effects/BladeOfStorm.h"
#include "battle/linkage/effects/BreathOfStorm.h"
#include "battle/linkage/effects/BreathOfWaterMoon.h"
#include "battle/linkage/effects/BurningEnchant.h"
#include "battle/linkage/effects/CorrodeEnchant.h"
#include "battle/linkage/effects/DarkRing.h"
#include "battle/linkage/effects/DarkSublime.h"
#include "battle/linkage/effects/DefendOfWater.h"
#include "battle/linkage/effects/FireBurst.h"
#include "battle/linkage/effects/FirePillar.h"
#include "battle/linkage/effects/HealEnchant.h"
#include "battle/linkage/effects/ImpactOfLight.h"
#include "battle/linkage/effects/LightBloom.h"
#include "battle/linkage/effects/MeteoriteImpact.h"
#include "battle/linkage/effects/MoonOfWriggle.h"
#include "battle/linkage/effects/OmenOfLight.h"
#include "battle/linkage/effects/ShadowOfViolent.h"
#include "battle/linkage/effects/StormOfStrikeBack.h"
#include "battle/linkage/effects/ThunderBall.h"
#include "battle/linkage/effects/ToughGuard.h"
#include "platform/runtime/Format.h"
#include "tests/battle/linkage/LinkageHarness.h"

namespace {

using Family = LinkageEffectFactory::EFamily;

// Each family's three ids are firstId to firstId + 2.
struct FamilyCase {
    Family family;
    // Called only after ResetSlots, so that the slots found filled afterwards are this family's
    // work.
    void (*registerFamily)();
    int firstId;
    // False means that an update of this family is expected to pass in silence, not that it logs a
    // missing method.
    bool hasUpdater;
};

// gtest finds this by argument-dependent lookup. Without it a failing case would be shown as the
// raw bytes of the struct, function pointer included.
void PrintTo(const FamilyCase& c, std::ostream* os) {
    *os << "family " << int(c.family);
}

// Rows step by three without a gap: row 0 starts at 1, row 1 at 4 and row 19 at 58, which covers
// 58 to 60. The ownership check relies on these ranges not overlapping.
const FamilyCase kFamilies[] = {
    {Family::MeteoriteImpact, &MeteoriteImpact::Register, 1, false},
    {Family::FirePillar, &FirePillar::Register, 4, true},
    {Family::DarkRing, &DarkRing::Register, 7, true},
    {Family::HealEnchant, &HealEnchant::Register, 10, true},
    {Family::BurningEnchant, &BurningEnchant::Register, 13, false},
    {Family::FireBurst, &FireBurst::Register, 16, false},
    {Family::DefendOfWater, &DefendOfWater::Register, 19, true},
    {Family::BreathOfStorm, &BreathOfStorm::Register, 22, false},
    {Family::OmenOfLight, &OmenOfLight::Register, 25, true},
    {Family::ToughGuard, &ToughGuard::Register, 28, true},
    {Family::StormOfStrikeBack, &StormOfStrikeBack::Register, 31, true},
    {Family::ImpactOfLight, &ImpactOfLight::Register, 34, false},
    {Family::DarkSublime, &DarkSublime::Register, 37, true},
    {Family::ThunderBall, &ThunderBall::Register, 40, true},
    {Family::ShadowOfViolent, &ShadowOfViolent::Register, 43, true},
    {Family::BreathOfWaterMoon, &BreathOfWaterMoon::Register, 46, true},
    {Family::MoonOfWriggle, &MoonOfWriggle::Register, 49, false},
    {Family::LightBloom, &LightBloom::Register, 52, false},
    {Family::CorrodeEnchant, &CorrodeEnchant::Register, 55, false},
    {Family::BladeOfStorm, &BladeOfStorm::Register, 58, true},
};

// The using-declaration makes ResetSlots public here, so the test can call it without an object.
struct FactorySlots : LinkageEffectFactory {
    using LinkageEffectFactory::ResetSlots;
};

// Every array long enough for any effect, all zeros: an effect may find nothing to do, but it is called.
const LinkageHarness::Params kZeros{std::vector<float>(16, 0.0f), std::vector<int32_t>(16, 0),
                                    std::vector<int32_t>(16, 0), std::vector<char>(16, 0)};

// Must match the factory's wording exactly, since the tests search the log for it. The words after
// the id keep a search for 1 from matching the message for 11.
std::string MissingEffect(int id) {
    return Runtime::Format("linkage effect {0} has no effect method", id);
}
std::string MissingUpdate(int id) {
    return Runtime::Format("linkage effect {0} has no update method", id);
}

// The parameter matters only to the TEST_P body; Fire and Tick take an explicit id and never call
// GetParam.
class LinkageEffectCatalogueTest : public LinkageHarness, public ::testing::WithParamInterface<FamilyCase> {
protected:
    void SetUp() override {
        Owner();
        Trigger({0.0f, 0.0f});
        Domain({0.0f, 0.0f});
        // Both lookups are put on the job before the first Fire or Tick, because any effect
        // reached by id runs against this same job.
        m_job.domainDataFromEntity = m_battle.Em().GetComponentLookup<LinkageDomainData>(true);
        m_job.damageAfterDomainDestroyFromEntity =
            m_battle.Em().GetComponentLookup<DamageAfterDomainDestroyComp>();
    }
    // The setting goes in before Data and Linkage so that the id has parameters when it is
    // dispatched, and Play then applies the recorded commands to the world.
    void Fire(int id) {
        Setting(id, {kZeros});
        Data();
        Linkage();
        Play();
    }
    // One tick of a fresh updater of `id` watching the owner; its component after the tick.
    LinkageEffectUpdateComp Tick(int id) {
        Setting(id, {kZeros});
        const Entity updater = m_battle.Em().CreateEntity(m_job.linkageEffectUpdaterArchetype);
        // The stored entry gives the updater the owner as its cached entity, so a watching family
        // has a unit to look at.
        m_battle.Em().AddBuffer<EntityStorageBuffer>(updater).Add(EntityStorageBuffer{StorageData{
            {}, m_owner, uint8_t(EStorageDirectSrcType::Linkage), 0, uint8_t(EStorageUseType::CacheEntity)}});
        // The component stays a local that is handed straight to Update, so callers must judge the
        // returned value and not the one on the updater entity.
        LinkageEffectUpdateComp comp;
        comp.linkageId = id;
        comp.elementType = m_element;
        Data();
        PropertyComp property;
        LinkageEffectUpdaterData updaterData;
        updaterData.linkageEffectSettingMap = m_job.linkageEffectSettingMap;
        LinkageEffectFactory::Update(updater, property, true, updaterData, comp, m_data, m_ecb,
                                     m_data.random);
        Play();
        return comp;
    }
};

// A family's Register fills its own three effect slots and its update slot, and no other.
TEST_P(LinkageEffectCatalogueTest, EachFamilyFillsItsOwnSlots) {
    const FamilyCase& c = GetParam();
    // Slots are static and outlive a test. Without the reset, families registered earlier would
    // answer for ids that this one does not own.
    FactorySlots::ResetSlots();
    c.registerFamily();
    for (int id = 1; id <= LinkageEffectFactory::kEffectCount; ++id) {
        SCOPED_TRACE(id);
        // A half-open range: for FirePillar, firstId 4 owns 4, 5 and 6, while 7 already belongs to
        // DarkRing.
        const bool own = id >= c.firstId && id < c.firstId + 3;
        Fire(id);
        // Comparing with !own tests both directions: an owned id must not log the message, and a
        // foreign id must.
        EXPECT_EQ(m_log->Contains(MissingEffect(id)), !own);
        EXPECT_FALSE(m_log->Contains(Runtime::Format("the effect of linkage effect {0} failed", id)));
    }
    // One updater per family, by its first id.
    for (const FamilyCase& other : kFamilies) {
        // One id is enough because the three variants of a family share one update slot.
        const int id = other.firstId;
        SCOPED_TRACE(id);
        const LinkageEffectUpdateComp ticked = Tick(id);
        // With FirePillar registered, id 4 is silent because its slot is filled, id 7 logs because
        // DarkRing has an updater that is not registered, and id 1 is silent because
        // MeteoriteImpact has none to miss.
        EXPECT_EQ(m_log->Contains(MissingUpdate(id)), other.hasUpdater && other.firstId != c.firstId);
        EXPECT_FALSE(m_log->Contains(Runtime::Format("the update of linkage effect {0} failed", id)));
        if (!other.hasUpdater) {
            EXPECT_FALSE(ticked.isCompleted);
        }
    }
}

// Test names must be unique, which holds because each family value appears in one row.
INSTANTIATE_TEST_SUITE_P(Families, LinkageEffectCatalogueTest, ::testing::ValuesIn(kFamilies),
                         [](const auto& info) { return "Family" + std::to_string(int(info.param.family)); });

// Gives the plain TEST_F cases a suite of their own on top of Fire and Tick. No parameter is set
// in them, so calling GetParam there would abort.
class LinkageEffectCatalogueInstallTest : public LinkageEffectCatalogueTest {};

// With the whole catalogue an id outside 1..60 still writes its trigger event and runs nothing, and an
// updater of a family without per-frame logic is left as it was.
TEST_F(LinkageEffectCatalogueInstallTest, IdsOutsideTheCatalogueWriteOnlyTheirEvent) {
    // The nearest ids on either side of the valid range 1 to 60.
    for (const int id : {0, 61}) {
        SCOPED_TRACE(id);
        // Counting the positioned entities before and after Fire would reveal anything an effect
        // had spawned.
        const int before = int(All<Ecs::Translation>().size());
        Fire(id);
        EXPECT_EQ(Count<LinkageTriggerEvent>(), 1);
        EXPECT_EQ(int(All<Ecs::Translation>().size()), before);
        // An id out of range is treated differently from a valid id with an empty slot: it gets no
        // missing-method message.
        EXPECT_FALSE(m_log->Contains(MissingEffect(id)));
        Data();  // the hub consumes the event
    }
    // First ids of MeteoriteImpact, FireBurst and MoonOfWriggle, three of the rows with hasUpdater
    // false.
    for (const int id : {1, 16, 49}) {
        const LinkageEffectUpdateComp ticked = Tick(id);
        EXPECT_FALSE(ticked.isCompleted);
        // Even the timer must stay at zero, so the tick may not advance it before finding that
        // there is nothing to run.
        EXPECT_EQ(ticked.timer, 0.0f);
    }
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), 0u);
}

}  // namespace
