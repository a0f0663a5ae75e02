/*
 * Runs the map loot manager inside an initialised game manager and a small world, with no scene or
 * real spawners. A test enters a battle, adds a captain and items, and calls OnUpdate by hand,
 * because placing a waiting item and rebuilding the pickable list happen there. Results are read
 * back through the light objects in the world and through CheckPick, Pick and PickableList. The
 * game manager, the random seed source, the pick-up range and the mode state factories are static,
 * so SetUp prepares them and TearDown puts them back for the next test.
 */
#include "game/MapEquipmentManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "battle/world/PathArea.h"
#include "battle/world/UnitComponents.h"
#include "game/GameKinds.h"
#include "game/GameStateManager.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/Random.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/Shader.h"
#include "platform/engine/SpriteRenderer.h"
#include "tests/battle/world/TemplateTestSupport.h"
#include "ui/MaterialPropertyBlockWrapper.h"

namespace {

using Ecs::Math::float2;
using Manager::EQuality;
using Manager::GameManager;
using Manager::MapEquipmentManager;
using Manager::RawEquipmentInfo;

// The using-declaration makes ResetStatics public, so that the fixture can call it before and
// after each test.
class LootGameManager : public GameManager {
public:
    using GameManager::ResetStatics;
};

// A normal-mode battle on a field of 60 x 45 one-unit cells, every cell walkable.
class MapEquipmentManagerTest : public TemplateTest {
protected:
    // The order matters: the world and the state factories must be in place before Initialize, and
    // the loot manager can be fetched only after it.
    void SetUp() override {
        TemplateTest::SetUp();
        RegisterGameKinds();
        LootGameManager::ResetStatics();
        // A constant seed makes the random places the same on each run, so a failure can be
        // repeated.
        Ecs::Math::Random::SetSeedSource([] { return 777u; });
        Enter();
        m_app->CreateWorldObject("Main Camera")->AddComponent<Engine::Camera>();
        const Engine::Ptr<Engine::WorldObject> field = m_app->CreateWorldObject("PathArea");
        // The scale is the size of the field, and it is set before PathArea is added so that the
        // component finds it whenever it reads it.
        field->GetTransform()->SetLocalScale({60.0f, 45.0f, 1.0f});
        field->AddComponent<PathArea>();
        GameManager::SetDefaultWorld(m_world.get());
        // These battles have no scene spawners: no mode states.
        for (const EGameMode mode : {EGameMode::NormalMode, EGameMode::DefenseMode})
            Manager::GameStateManager::SetStateFactory(mode, nullptr);
        GameManager::Instance().Initialize();
        m_loot = GameManager::Instance().Get<MapEquipmentManager>();
    }
    // The fixture drops its own reference to the loot manager before the game manager is released.
    void TearDown() override {
        m_loot.reset();
        GameManager::Instance().Release();
        LootGameManager::ResetStatics();
        Ecs::Math::Random::SetSeedSource(nullptr);
        // Several tests widen the range to 100, which would otherwise leak into the next test.
        MapEquipmentManager::s_closePickUpRange = 0.5f;
        for (const EGameMode mode : {EGameMode::NormalMode, EGameMode::DefenseMode})
            Manager::GameStateManager::SetStateFactory(mode,
                                                       Manager::GameStateManager::DefaultStateFactory(mode));
        TemplateTest::TearDown();
    }

    void EnterBattle(EGameMode mode = EGameMode::NormalMode) {
        GameManager::Instance().EnterGame(mode, nullptr);
    }
    // The two tags, not a registration call, mark the entity as captain. Tests that need an item
    // placed call this, since an item waits without a place until a captain exists.
    Ecs::Entity AddCaptain(float2 at) {
        Ecs::EntityManager entities = Entities();
        const Ecs::Entity captain = entities.CreateEntity();
        entities.AddComponent<HeroTag>(captain);
        entities.AddComponent<CaptainTag>(captain);
        entities.AddComponent(captain, Ecs::Translation{{at.x, at.y, 0.0f}});
        return captain;
    }
    void MoveTo(Ecs::Entity unit, float2 at) {
        Entities().SetComponent(unit, Ecs::Translation{{at.x, at.y, 0.0f}});
    }
    // The uid tells items apart, while id 1 is shared by all of them and selects the icon
    // "EquipIcon/1".
    static std::shared_ptr<RawEquipmentInfo> Item(uint64_t uid, EQuality quality = EQuality::Purple) {
        auto raw = std::make_shared<RawEquipmentInfo>();
        raw->uid = uid;
        raw->id = 1;
        raw->quality = quality;
        return raw;
    }
    // The position of the one light shown, or none.
    std::optional<float2> LightPos() const {
        // The search returns a single object, so the helper is meaningful only while at most one
        // item is lit.
        const auto glow = m_app->FindObjectOfType<MaterialPropertyBlockWrapper>();
        if (!glow)
            return std::nullopt;
        // The wrapper sits on a child of the light object, and the place of the item is that of
        // the parent.
        const Engine::Vector3 p = glow->GetTransform()->Parent()->Position();
        return float2(p.x, p.y);
    }

    std::shared_ptr<MapEquipmentManager> m_loot;
};

// Two radii are checked around one item. A touch still hits at 1.2 and misses at 1.3; the
// captain's reach is strict, so 0.49 lists the item and 0.5 does not.
TEST_F(MapEquipmentManagerTest, TouchAndCaptainReachStopAtTheirRadius) {
    EnterBattle();
    const Ecs::Entity captain = AddCaptain({5.0f, 5.0f});
    const auto raw = Item(1);
    m_loot->AddNewLoot(raw);
    const std::optional<float2> at = LightPos();
    ASSERT_TRUE(at);
    const struct {
        float2 offset;
        bool touched;
        bool listed;
    } cases[] = {
        {{1.2f, 0.0f}, true, false},
        {{0.0f, -1.3f}, false, false},
        {{0.49f, 0.0f}, true, true},
        {{0.0f, 0.5f}, true, false},
    };
    for (const auto& c : cases) {
        const float2 point(at->x + c.offset.x, at->y + c.offset.y);
        EXPECT_EQ(m_loot->CheckPick(point) == raw, c.touched) << c.offset.x << ", " << c.offset.y;
        // The captain stands on the touched point, so one offset tests both radii. The last case
        // also shows that an update drops an item listed by the case before.
        MoveTo(captain, point);
        m_loot->OnUpdate(0.0f);
        EXPECT_EQ(m_loot->PickableList().size(), c.listed ? 1u : 0u) << c.offset.x << ", " << c.offset.y;
    }
    // Pick returns the place of the item and removes it. A second Pick finds nothing and returns
    // the origin.
    EXPECT_EQ(m_loot->Pick(raw), *at);
    EXPECT_EQ(m_loot->CheckPick(*at), nullptr);
    EXPECT_EQ(m_loot->Pick(raw), float2(0.0f, 0.0f));
}

TEST_F(MapEquipmentManagerTest, PickableListRunsFromTheNewestItem) {
    EnterBattle();
    AddCaptain({0.0f, 0.0f});
    // The field's diagonal is 75 units (60 by 45), so a range of 100 reaches every item wherever
    // it was placed.
    MapEquipmentManager::s_closePickUpRange = 100.0f;
    std::vector<std::shared_ptr<RawEquipmentInfo>> items;
    for (uint64_t uid = 1; uid <= 3; ++uid) {
        items.push_back(Item(uid));
        m_loot->AddNewLoot(items.back());
    }
    m_loot->OnUpdate(0.0f);
    EXPECT_EQ(m_loot->PickableList(),
              (std::vector<std::shared_ptr<RawEquipmentInfo>>{items[2], items[1], items[0]}));
    // This is the overload by uid. Taking the middle item shows that the rest keep their order.
    m_loot->Pick(uint64_t(2));
    m_loot->OnUpdate(0.0f);
    EXPECT_EQ(m_loot->PickableList(), (std::vector<std::shared_ptr<RawEquipmentInfo>>{items[2], items[0]}));
}

TEST_F(MapEquipmentManagerTest, WithoutDeadEnemiesAPickupLiesOneFromAWalkableCellNearTheCaptain) {
    EXPECT_EQ(m_loot->GenerateSpawnPos({3.0f, 3.0f}), float2(0.0f, 0.0f));  // no field before a battle
    EnterBattle();
    const float2 captain(3.3f, -2.1f);
    AddCaptain(captain);
    const PathArea& field = *PathArea::Instance();
    Ecs::Math::int2 captainCell;
    field.m_pathArea.GetCoordByPoint(captain, captainCell);
    for (int draw = 0; draw < 20; ++draw) {
        // The overload without arguments works from the captain's own position.
        const float2 p = m_loot->GenerateSpawnPos();
        bool found = false;
        // The offsets run from -4 to 3 on both axes, 64 cells in all. A draw passes if it lies one
        // unit from the centre of a walkable one among them.
        for (int dx = -4; dx < 4; ++dx) {
            for (int dy = -4; dy < 4; ++dy) {
                const Ecs::Math::int2 cell(captainCell.x + dx, captainCell.y + dy);
                float2 centre;
                field.m_pathArea.GetPointByCoord(cell, centre);
                found = found || (field.m_validMap.ContainsKey(cell) &&
                                  std::abs(std::hypot(p.x - centre.x, p.y - centre.y) - 1.0f) < 1e-5f);
            }
        }
        EXPECT_TRUE(found) << p.x << ", " << p.y;
    }
}

// The six real qualities have their own colours; values outside them, here 0 and COUNT, fall back
// to white.
TEST_F(MapEquipmentManagerTest, LootColoursByQuality) {
    const struct {
        EQuality quality;
        Engine::Color color;
    } cases[] = {
        {EQuality::White, {0.3f, 0.3f, 0.3f, 1.0f}},  {EQuality::Green, {0.0f, 0.45f, 0.0f, 1.0f}},
        {EQuality::Blue, {0.0f, 0.12f, 0.8f, 1.0f}},  {EQuality::Purple, {0.5f, 0.0f, 1.0f, 1.0f}},
        {EQuality::Orange, {1.0f, 0.3f, 0.0f, 1.0f}}, {EQuality::Red, {1.0f, 0.0f, 0.1f, 1.0f}},
        {EQuality(0), {1.0f, 1.0f, 1.0f, 1.0f}},      {EQuality::COUNT, {1.0f, 1.0f, 1.0f, 1.0f}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapEquipmentManager::GetLootColor(c.quality), c.color) << int(c.quality);
    // The light shows the colour and the item's icon from the atlas.
    EnterBattle();
    AddCaptain({0.0f, 0.0f});
    m_loot->AddNewLoot(Item(9, EQuality::Purple));
    const auto glow = m_app->FindObjectOfType<MaterialPropertyBlockWrapper>();
    ASSERT_TRUE(glow);
    Engine::MaterialPropertyBlock block;
    // The colour is carried by the renderer's property block, so it is read from there.
    glow->GetComponent<Engine::SpriteRenderer>()->GetPropertyBlock(block);
    EXPECT_EQ(block.GetColor(Engine::Shader::PropertyToID("_Color")),
              (Engine::Color{0.5f, 0.0f, 1.0f, 1.0f}));
    // The icon is a sibling of the glow, reached through their common parent.
    const auto icon = glow->GetTransform()->Parent()->Find("Icon")->GetComponent<Engine::SpriteRenderer>();
    ASSERT_TRUE(icon->Sprite());
    EXPECT_EQ(icon->Sprite()->Name(), "EquipIcon/1");
}

TEST_F(MapEquipmentManagerTest, ARepeatedUidIsLoggedAndIgnored) {
    EnterBattle();
    AddCaptain({0.0f, 0.0f});
    const auto first = Item(5);
    m_loot->AddNewLoot(first);
    const std::optional<float2> at = LightPos();
    ASSERT_TRUE(at);
    {
        // The capture lives only in this block, so the count covers the refused add alone.
        Engine::LogCapture log;
        // This is a different object with the same uid, so the checks below can tell whether it
        // replaced the first.
        m_loot->AddNewLoot(Item(5));
        EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
    }
    EXPECT_EQ(m_loot->CheckPick(*at), first);
    EXPECT_EQ(m_loot->Pick(uint64_t(5)), *at);
    // Nothing of the refused item is left in the list.
    MapEquipmentManager::s_closePickUpRange = 100.0f;
    // With the wide range, a leftover entry would show up in the list.
    m_loot->OnUpdate(0.0f);
    EXPECT_TRUE(m_loot->PickableList().empty());
    EXPECT_EQ(m_loot->Pick(uint64_t(5)), float2(0.0f, 0.0f));
}

TEST_F(MapEquipmentManagerTest, AnItemAddedBeforeTheCaptainIsPlacedWhenOneComes) {
    EnterBattle();
    const auto raw = Item(3);
    m_loot->AddNewLoot(raw);
    m_loot->OnUpdate(0.0f);
    EXPECT_FALSE(LightPos());
    const Ecs::Entity captain = AddCaptain({-6.0f, 4.0f});
    m_loot->OnUpdate(0.0f);
    const std::optional<float2> at = LightPos();
    ASSERT_TRUE(at);
    // A cell up to four away plus one unit of distance gives the limit of about 5 on each axis.
    EXPECT_LT(std::abs(at->x + 6.0f), 5.0f);
    EXPECT_LT(std::abs(at->y - 4.0f), 5.0f);
    // Placed once: later frames keep the place.
    MoveTo(captain, {20.0f, 20.0f});
    // The captain is now far off, so placing the item again would move it away from the old spot.
    m_loot->OnUpdate(0.0f);
    EXPECT_EQ(m_loot->CheckPick(*at), raw);
    EXPECT_EQ(m_loot->Pick(raw), *at);
}

// An item added in defence mode is kept but not lit. The next normal battle shows it on entry,
// with no update in between, and after that battle it can still be picked at the same place.
TEST_F(MapEquipmentManagerTest, ItemsOutliveBattlesAndOnlyNormalModeShowsThem) {
    EnterBattle(EGameMode::DefenseMode);
    AddCaptain({0.0f, 0.0f});
    m_loot->AddNewLoot(Item(1));
    m_loot->OnUpdate(0.0f);
    EXPECT_FALSE(LightPos());
    GameManager::Instance().ExitGame();
    EnterBattle();
    const std::optional<float2> at = LightPos();
    ASSERT_TRUE(at);
    GameManager::Instance().ExitGame();
    EXPECT_FALSE(LightPos());  // back in the pool
    EXPECT_EQ(m_loot->Pick(uint64_t(1)), *at);
}

// Hook slots are looked up by type and method name. Overloads carry a number from 0, a method with
// a single form has none, and a nested type is joined to its outer type with a plus sign.
TEST_F(MapEquipmentManagerTest, OverloadedSlotsCarryTheRuntimesNumbers) {
    const char* const slots[][2] = {
        {"Manager.MapEquipmentManager", "__Hotfix_Pick_0"},
        {"Manager.MapEquipmentManager", "__Hotfix_Pick_1"},
        {"Manager.MapEquipmentManager", "__Hotfix_GenerateSpawnPos_0"},
        {"Manager.MapEquipmentManager", "__Hotfix_GenerateSpawnPos_1"},
        {"Manager.MapEquipmentManager", "__Hotfix_get_PickableList"},
        {"Manager.MapEquipmentManager+PickableEquipmentInfo", "__Hotfix_AddEffect"},
        {"Manager.VillageManager", "__Hotfix_Trace"},
        {"Manager.VillageManager", "__Hotfix_get_BuildingRoot"}};
    for (const auto& [type, slot] : slots)
        EXPECT_NE(IL::HookSlot::Find(type, slot), nullptr) << type << " " << slot;
}

}  // namespace
