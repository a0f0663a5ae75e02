#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "battle/abilities/AbilityCatalogue.h"
#include "battle/behaviour/AbilityFactory.h"
#include "battle/behaviour/AbilityUpdateSystem.h"
#include "battle/combat/AfterBeginSimulationSystem.h"
#include "battle/combat/FinalSystem.h"
#include "battle/linkage/DomainBuilder.h"
#include "battle/linkage/ELinkageEffectType.h"
#include "battle/linkage/LinkageEffectFactory.h"
#include "battle/linkage/LinkageEffectSystem.h"
#include "battle/linkage/effects/LinkageEffectCatalogue.h"
#include "battle/presentation/PresentationKinds.h"
#include "battle/world/CoreData.h"
#include "battle/world/EntityDataKinds.h"
#include "platform/ecs/Blob.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "resources/ResourceMgr.h"
#include "tests/battle/combat/CombatWorld.h"
#include "tests/battle/linkage/LinkageBattle.h"
#include "tests/battle/world/AbilityParamsBuilder.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;

constexpr int32_t kBerserker = 3107;
// Fire Area Slash.
constexpr int32_t kKey = 2 * 100 + 1 * 10 + 3;

struct Catalogues : AbilityFactory, LinkageEffectFactory {
    using AbilityFactory::ResetBehaviours;
    using LinkageEffectFactory::ResetSlots;
};

// The player's Fire berserker casts its rectangle strike into a Fire Area that was requested as an
// ability requests one; the active table fires MeteoriteImpact1 on its slash.
class DirectedStrikeLinkageTest : public ::testing::Test {
protected:
    DirectedStrikeLinkageTest() {
        Catalogues::ResetBehaviours();
        Catalogues::ResetSlots();
        AbilityCatalogue::Install();
        LinkageEffectCatalogue::Install();
        LinkageTesting::SetMeteoriteImpactSettings(m_store);
        m_linkages.Add(kKey, int32_t(ELinkageEffectType::MeteoriteImpact1));
        m_battle.World().GetExistingSystem<LinkageEffectSystem>()->SetGameState(&m_linkages);
        AfterBeginSimulationSystem::OnLinkageTriggerEvent.Add(
            [this](LinkageTriggerEvent e) { m_fired.push_back(e); });
    }
    ~DirectedStrikeLinkageTest() override {
        AfterBeginSimulationSystem::OnLinkageTriggerEvent.Clear();
        CoreData::LinkageEffectSettingMap.Dispose();
        Catalogues::ResetSlots();
        Catalogues::ResetBehaviours();
        NsLib::ResMgr::ResourceMgr::Instance().OnAppExit(false);
    }

    // A berserker of width 1 and length 4 at (0, -6), in Spelling toward +y, hitting for 10.
    Entity Berserker() {
        const Entity e = m_battle.Unit<FriendForcesTag>({0.0f, -6.0f});
        PropertyComp property;
        property.finalProperty.attackDamage = 10.0f;
        property.finalProperty.hitRate = 1.0f;
        property.finalProperty.elementType = uint8_t(EElementType::Fire);
        m_battle.Em().SetComponent(e, property);
        m_setting = m_store.Create<AbilitySetting>([](Ecs::BlobBuilder& b, AbilitySetting& s) {
            s.id = kBerserker;
            s.abilityTemplate = EAbilityTemplateType::Berserker_BasicAttack;
            // fp0 ability ratio, fp1 effect rate, fp2 element rate, fp3 width, fp4 length.
            const AbilityParams level = BuildAbilityParams(
                b, std::vector<float>{0.0f, 1.0f, 0.0f, 1.0f, 4.0f}, {}, std::vector<int32_t>{0}, {});
            s.paramsEachLevel = b.Array(std::span<const AbilityParams>(&level, 1));
        });
        AbilityInstance instance;
        instance.settingRef = m_setting;
        instance.isInit = true;
        instance.state = uint8_t(AbilityInstance::State::Spelling);
        instance.aimPos = {0.0f, 0.0f};
        m_battle.Em().AddBuffer<AbilityBuffer>(e).Add(AbilityBuffer{instance});
        return e;
    }
    void RequestDomain(float2 point) {
        Ecs::CommandBuffer ecb = m_battle.World()
                                     .GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>()
                                     ->CreateCommandBuffer();
        Property caster;
        caster.elementType = uint8_t(EElementType::Fire);
        DomainBuilder::Create(EDomainType::Area, uint8_t(EElementType::Fire), true, point, caster)
            .Circle(2.0f)
            .FixedTime(10.0f)
            .Build(ecb);
    }
    template <class T>
    int Count() {
        return m_battle.Count<T>();
    }

    // Before the world, whose battle entry converts the domain templates.
    struct Kinds {
        Kinds() {
            RegisterEntityDataKinds();
            RegisterPresentationKinds();
        }
    } m_kinds;
    Ecs::BlobStore m_store;
    Ecs::BlobRef<AbilitySetting> m_setting;
    LinkageTesting::TableGameState m_linkages;
    std::vector<LinkageTriggerEvent> m_fired;
    CombatWorld<AbilityUpdateSystem, LinkageEffectSystem, FinalSystem> m_battle;
};

TEST_F(DirectedStrikeLinkageTest, ASlashInADomainFiresItsLinkageAndTheHubHearsIt) {
    const Entity enemy = m_battle.Unit<EnemyForcesTag>({0.0f, -3.5f});
    RequestDomain({0.0f, -4.0f});
    m_battle.Step();  // the request becomes an entity
    m_battle.Step();  // a domain
    ASSERT_EQ(Count<LinkageDomainData>(), 1);

    Berserker();
    m_battle.Step();  // N: the cast strikes and leaves its slash
    const float afterStrike = m_battle.Life(enemy);
    EXPECT_LT(afterStrike, 100.0f);
    EXPECT_EQ(Count<SlashLinkageTag>(), 0);
    EXPECT_TRUE(m_fired.empty());

    m_battle.Step();  // N + 1: the slash meets the domain; the blast hits at once
    EXPECT_EQ(Count<SlashLinkageTag>(), 1);
    EXPECT_LT(m_battle.Life(enemy), afterStrike);
    EXPECT_EQ(Count<LinkageTriggerEvent>(), 0);  // recorded, played next frame
    EXPECT_TRUE(m_fired.empty());

    m_battle.Step();  // N + 2: the hub consumes the event and raises its callback
    ASSERT_EQ(m_fired.size(), 1u);
    EXPECT_EQ(m_fired[0].settingRef->id, int32_t(ELinkageEffectType::MeteoriteImpact1));
    EXPECT_EQ(m_fired[0].elementType, EElementType::Fire);
    EXPECT_EQ(m_fired[0].domainType, EDomainType::Area);
    EXPECT_EQ(m_fired[0].triggerType, ELinkageTriggerType::Slash);
    EXPECT_EQ(m_fired[0].domainPos, float2(0.0f, -4.0f));
    EXPECT_EQ(m_fired[0].triggerPos, float2(0.0f, -4.0f));
    EXPECT_EQ(Count<SlashLinkageTag>(), 0);
    // The blast's damage is in this frame's records too, under the linkage's source.
    const auto damages = m_battle.Em().GetBuffer<DamageEventBuffer>(m_battle.EventEntity());
    int fromLinkage = 0;
    for (int i = 0; i < damages.Length(); ++i) {
        const DamageEvent& damage = damages[i].eventData;
        if (damage.srcData.fromType == uint8_t(EFromType::Linkage)) {
            ++fromLinkage;
            EXPECT_EQ(damage.srcData.id, int32_t(ELinkageEffectType::MeteoriteImpact1));
            EXPECT_EQ(damage.victim, enemy);
        }
    }
    EXPECT_EQ(fromLinkage, 1);

    m_battle.Step();
    EXPECT_EQ(m_fired.size(), 1u);
}

}  // namespace
