#include "battle/linkage/LinkageEffectFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "battle/linkage/LinkageEffectUpdaterData.h"
#include "battle/linkage/LinkageTriggerJob.h"
#include "battle/world/DefaultWorld.h"
#include "battle/world/EventComponents.h"
#include "platform/ecs/Blob.h"
#include "platform/ecs/InlineExecutor.h"
#include "platform/engine/Log.h"
#include "tests/battle/linkage/LinkageBattle.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;

struct EffectCall {
    int linkageId = 0;
    int level = 0;
    int firstInt = 0;  // intParams[0] of the parameter set handed over
    EElementType elementType{};
    ELinkageTriggerType triggerType{};
    Entity domain;
    Entity trigger;
    float2 triggerPos;
};
std::vector<EffectCall> s_calls;

void RecordingEffect(int linkageId, const LinkageEffectSetting&, const AbilityParams& effectParams, int level,
                     PropertyComp&, bool isFriend, EElementType elementType, EDomainType,
                     ELinkageTriggerType triggerType, Entity domain, float2, Entity trigger,
                     float2 triggerPos, LinkageTriggerJob&, BaseComponentData&, Ecs::CommandBuffer&,
                     Ecs::Math::Random&) {
    EXPECT_TRUE(isFriend);
    s_calls.push_back(
        {linkageId, level, effectParams.intParams[0], elementType, triggerType, domain, trigger, triggerPos});
}

// Returns what it made, as two of the families do; the dispatcher drops it.
Entity MakingEffect(int linkageId, const LinkageEffectSetting& setting, const AbilityParams& effectParams,
                    int level, PropertyComp& property, bool isFriend, EElementType elementType,
                    EDomainType domainType, ELinkageTriggerType triggerType, Entity domain, float2 domainPos,
                    Entity trigger, float2 triggerPos, LinkageTriggerJob& job, BaseComponentData& data,
                    Ecs::CommandBuffer& ecb, Ecs::Math::Random& random) {
    RecordingEffect(linkageId, setting, effectParams, level, property, isFriend, elementType, domainType,
                    triggerType, domain, domainPos, trigger, triggerPos, job, data, ecb, random);
    return ecb.CreateEntity();
}

// Writes, then fails: the write stays.
void FailingEffect(int linkageId, const LinkageEffectSetting&, const AbilityParams&, int, PropertyComp&, bool,
                   EElementType, EDomainType, ELinkageTriggerType, Entity, float2, Entity, float2,
                   LinkageTriggerJob&, BaseComponentData&, Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    ecb.AddComponent(ecb.CreateEntity(), DestroyEntityEvent{Entity{linkageId, 1}});
    throw std::runtime_error("effect broke");
}

void RecordingUpdate(Entity, int linkageId, const LinkageEffectSetting&, const AbilityParams& effectParams,
                     int level, PropertyComp&, bool, LinkageEffectUpdateComp& updateComp,
                     LinkageEffectUpdaterData&, BaseComponentData&, Ecs::CommandBuffer&, Ecs::Math::Random&) {
    s_calls.push_back({linkageId, level, effectParams.intParams[0], {}, {}, {}, {}, {}});
    updateComp.Destroy();
}

void FailingUpdate(Entity, int, const LinkageEffectSetting&, const AbilityParams&, int, PropertyComp&, bool,
                   LinkageEffectUpdateComp& updateComp, LinkageEffectUpdaterData&, BaseComponentData&,
                   Ecs::CommandBuffer&, Ecs::Math::Random&) {
    updateComp.timer = 9.0f;
    throw std::runtime_error("update broke");
}

class TestFactory : public LinkageEffectFactory {
public:
    using LinkageEffectFactory::ResetSlots;
};

using T = ELinkageEffectType;
using F = LinkageEffectFactory::EFamily;

// The dispatcher over a world of its own, with settings records of LinkageTesting::LinkageSetting.
class LinkageEffectFactoryTest : public ::testing::Test {
protected:
    LinkageEffectFactoryTest() : m_world(DefaultWorld::Open(std::make_unique<Ecs::InlineExecutor>())) {
        TestFactory::ResetSlots();
        s_calls.clear();
        m_settings = CoreData::SettingMap<LinkageEffectSetting>(8, Ecs::Allocator::Persistent);
        for (const int id : {4, 5, 10, 22, 23, 61})
            AddSetting(id, 3);
        AddSetting(7, 0);
        m_job.linkageEffectSettingMap = m_settings;
        m_updaterData.linkageEffectSettingMap = m_settings;
        m_ecb = Ecs::CommandBuffer::Create();
    }
    ~LinkageEffectFactoryTest() override {
        m_settings.Dispose();
        TestFactory::ResetSlots();
    }

    void AddSetting(int id, int levels) {
        m_settings.TryAdd(id, LinkageTesting::LinkageSetting(m_store, id, levels));
    }
    void Fire(int id, int level = 0) {
        PropertyComp property;
        LinkageEffectFactory::Trigger(id, level, property, EElementType::Fire, EDomainType::Ring,
                                      ELinkageTriggerType::Slash, m_domain, {1.0f, 2.0f}, m_trigger,
                                      {3.0f, 4.0f}, m_job, m_ecb, m_random);
    }
    void Tick(LinkageEffectUpdateComp& updateComp) {
        PropertyComp property;
        LinkageEffectFactory::Update(Entity{40, 1}, property, true, m_updaterData, updateComp,
                                     m_job.baseComponentData, m_ecb, m_random);
    }
    template <class C>
    std::vector<C> Played() {
        m_ecb.Playback(m_world->GetEntityManager());
        m_ecb = Ecs::CommandBuffer::Create();
        std::vector<C> found;
        m_world->GetEntityManager()
            .CreateQuery(Ecs::QueryDesc().All<C>())
            .template ForEach<C>([&](const C& c) { found.push_back(c); });
        return found;
    }

    std::unique_ptr<Ecs::World> m_world;
    Ecs::BlobStore m_store;
    CoreData::SettingMap<LinkageEffectSetting> m_settings;
    LinkageTriggerJob m_job;
    LinkageEffectUpdaterData m_updaterData;
    Ecs::CommandBuffer m_ecb;
    Ecs::Math::Random m_random{7};
    Entity m_domain{20, 1};
    Entity m_trigger{30, 1};
};

// The level picks a parameter set clamped into the record's levels, and reaches the effect as stored.
TEST_F(LinkageEffectFactoryTest, TriggerRunsTheEffectWithTheClampedParameterSet) {
    LinkageEffectFactory::SetEffect<&RecordingEffect>(T::FirePillar1);
    const struct {
        int level;
        int firstInt;
    } cases[] = {{0, 10}, {1, 11}, {2, 12}, {7, 12}, {-1, 10}};
    for (const auto& c : cases) {
        s_calls.clear();
        Fire(4, c.level);
        ASSERT_EQ(s_calls.size(), 1u) << c.level;
        EXPECT_EQ(s_calls[0].level, c.level);
        EXPECT_EQ(s_calls[0].firstInt, c.firstInt) << c.level;
        EXPECT_EQ(s_calls[0].elementType, EElementType::Fire);
        EXPECT_EQ(s_calls[0].triggerType, ELinkageTriggerType::Slash);
        EXPECT_EQ(s_calls[0].domain, m_domain);
        EXPECT_EQ(s_calls[0].trigger, m_trigger);
        EXPECT_EQ(s_calls[0].triggerPos.y, 4.0f);
    }
    const auto events = Played<LinkageTriggerEvent>();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].settingRef->id, 4);
    EXPECT_EQ(events[0].domainType, EDomainType::Ring);
    EXPECT_EQ(events[0].domainPos.x, 1.0f);
    EXPECT_EQ(events[0].trigger, m_trigger);
}

// Each effect id has a slot of its own, and an effect that returns what it made fits its slot.
TEST_F(LinkageEffectFactoryTest, EachIdDispatchesToItsOwnSlot) {
    LinkageEffectFactory::SetEffect<&RecordingEffect>(T::BreathOfStorm3);
    LinkageEffectFactory::SetEffect<&MakingEffect>(T::BreathOfStorm1);
    Fire(23);
    Fire(22);
    ASSERT_EQ(s_calls.size(), 2u);
    EXPECT_EQ(s_calls[0].linkageId, 23);
    EXPECT_EQ(s_calls[1].linkageId, 22);
}

// Without an effect the event still stands; the dispatch error is one line per id, however often it fires.
// An id outside the catalogue makes its event alone, silently.
TEST_F(LinkageEffectFactoryTest, AnEmptySlotIsADispatchErrorLoggedOncePerId) {
    const Engine::LogCapture log;
    Fire(4);
    Fire(4);
    Fire(5);
    Fire(61);
    EXPECT_EQ(Played<LinkageTriggerEvent>().size(), 4u);
    EXPECT_EQ(log->Count(Engine::LogType::Error), 2u);
    EXPECT_TRUE(log->Contains("linkage effect 4 has no effect method"));
    EXPECT_TRUE(log->Contains("linkage effect 5 has no effect method"));
}

// An id without a record, or with a record of no levels, fires nothing: no event, no effect, one line.
TEST_F(LinkageEffectFactoryTest, AnIdWithoutASettingsRecordIsSkipped) {
    LinkageEffectFactory::SetEffect<&RecordingEffect>(T::DarkRing1);
    LinkageEffectFactory::SetEffect<&RecordingEffect>(T::DarkRing3);
    const Engine::LogCapture log;
    for (int i = 0; i < 2; ++i) {
        Fire(7);
        Fire(8);
    }
    EXPECT_TRUE(s_calls.empty());
    EXPECT_TRUE(Played<LinkageTriggerEvent>().empty());
    EXPECT_EQ(log->Count(Engine::LogType::Error), 2u);
    EXPECT_TRUE(log->Contains("linkage effect 8 has no settings record"));
}

// A failing effect keeps what it wrote, logs once per id, and the next call runs.
TEST_F(LinkageEffectFactoryTest, AFailingEffectIsContained) {
    LinkageEffectFactory::SetEffect<&FailingEffect>(T::FirePillar1);
    LinkageEffectFactory::SetEffect<&RecordingEffect>(T::FirePillar3);
    const Engine::LogCapture log;
    Fire(4);
    Fire(4);
    Fire(5);
    EXPECT_EQ(s_calls.size(), 1u);
    EXPECT_EQ(Played<DestroyEntityEvent>().size(), 2u);
    EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(log->Contains("the effect of linkage effect 4 failed: effect broke"));
}

// Updates go by family; a family without updaters, an id outside 4..60 and an empty slot keep the
// updater; a missing record completes it.
TEST_F(LinkageEffectFactoryTest, UpdateDispatchesByFamily) {
    LinkageEffectFactory::SetUpdate<&RecordingUpdate>(F::FirePillar);
    const Engine::LogCapture log;
    const struct {
        int linkageId;
        int level;
        bool called;
        bool completed;
    } cases[] = {
        {5, 9, true, true},     // FirePillar3 runs FirePillar_Update with the last level
        {4, -2, true, true},    // and FirePillar1 with the first
        {22, 0, false, false},  // BreathOfStorm leaves no updaters
        {61, 0, false, false},  // outside the catalogue
        {10, 0, false, false},  // HealEnchant_Update not filled: logged
        {99, 0, false, true},   // no record: logged
    };
    for (const auto& c : cases) {
        s_calls.clear();
        LinkageEffectUpdateComp updateComp;
        updateComp.linkageId = c.linkageId;
        updateComp.linkageLevel = c.level;
        Tick(updateComp);
        EXPECT_EQ(s_calls.size(), c.called ? 1u : 0u) << c.linkageId;
        EXPECT_EQ(updateComp.isCompleted, c.completed) << c.linkageId;
        if (c.called) {
            EXPECT_EQ(s_calls[0].linkageId, c.linkageId);
            EXPECT_EQ(s_calls[0].level, c.level);
            EXPECT_EQ(s_calls[0].firstInt, c.level > 0 ? 12 : 10);
        }
    }
    EXPECT_EQ(log->Count(Engine::LogType::Error), 2u);
    EXPECT_TRUE(log->Contains("linkage effect 10 has no update method"));
    EXPECT_TRUE(log->Contains("linkage effect 99 has no settings record"));
}

// A failing update keeps what it wrote to its updater, which goes on ticking.
TEST_F(LinkageEffectFactoryTest, AFailingUpdateIsContained) {
    LinkageEffectFactory::SetUpdate<&FailingUpdate>(F::FirePillar);
    const Engine::LogCapture log;
    LinkageEffectUpdateComp updateComp;
    updateComp.linkageId = 4;
    Tick(updateComp);
    Tick(updateComp);
    EXPECT_EQ(updateComp.timer, 9.0f);
    EXPECT_FALSE(updateComp.isCompleted);
    EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(log->Contains("the update of linkage effect 4 failed: update broke"));
}

}  // namespace
