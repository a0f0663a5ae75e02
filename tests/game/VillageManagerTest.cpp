/*
 * Checks the life of the village: loading its prefab, spawning and removing workers, marking
 * buildings as violent and finding the building under a point. The tests write small prefabs into
 * a temporary resource folder, enter a world that reads from it and then let the manager create
 * its buildings, in that order. Workers are entities, so results are read back through queries on
 * the world. Buildings are numbered from 1, while the factory ids used for the violent flag start
 * at 0, so building b belongs to factory b - 1. The last test runs the same path on the sample
 * village.
 */
#include "game/VillageManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/GameKinds.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/Random.h"
#include "platform/engine/Log.h"
#include "platform/engine/StringHash.h"
#include "tests/battle/world/TemplateTestSupport.h"

namespace {

using Ecs::Math::float2;
using Manager::VillageManager;

// Replaces the file if it exists, which lets a test write the same village path several times.
void WriteJson(const std::filesystem::path& file, const nlohmann::json& json) {
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be read right after.
    std::ofstream(file) << json.dump();
}

// A building at (x, 0): its walk points, a work area of 4 x 4 on layer 30 and a house of 2 x 2 on
// layer 31 in its middle.
nlohmann::json Building(const std::string& name, float x, const std::vector<float2>& points) {
    nlohmann::json list = nlohmann::json::array();
    // Walk points are absolute positions, not offsets from the building: workers of building 1, at
    // x = 10, stand at 9 or 11.
    for (const float2 p : points)
        list.push_back({p.x, p.y});
    // Makes one child with a square collider around the building's centre. A size of 4 reaches 2
    // to each side, a size of 2 reaches 1.
    const auto box = [](const char* child, int layer, float size, bool trigger) {
        return nlohmann::json{
            {"name", child},
            {"layer", layer},
            {"components", {{{"type", "BoxCollider2D"}, {"size", {size, size}}, {"isTrigger", trigger}}}}};
    };
    return {{"name", name},
            {"position", {x, 0, 0}},
            {"components", {{{"type", "BuildingData"}, {"posList", list}}}},
            {"children", {box("WorkArea", 30, 4.0f, true), box("House", 31, 2.0f, false)}}};
}

// Owns a village manager on top of the template world. A test calls WriteVillage (or Enter) and
// then SetUpVillage before it uses m_village.
class VillageManagerTest : public TemplateTest {
protected:
    static constexpr const char* kWorker = "Walker";

    void SetUp() override {
        TemplateTest::SetUp();
        RegisterGameKinds();
        // A fixed seed makes the workers' random starting points and waits the same on each run.
        Ecs::Math::Random::SetSeedSource([] { return 12345u; });
    }
    void TearDown() override {
        // The village goes first, while the world that holds its objects and workers is still
        // there.
        m_village.OnDestroy();
        Ecs::Math::Random::SetSeedSource(nullptr);
        TemplateTest::TearDown();
    }

    // Four buildings ten units apart (building b at x = 10 b), building 4 with a single walk point.
    void WriteVillage(nlohmann::json village) {
        const std::filesystem::path root = m_folder.Path() / "resources";
        WriteJson(root / "@village" / "Village001.prefab", village);
        WriteJson(
            root / "Role" / "@worker" / "Walker.prefab",
            {{"name", kWorker}, {"components", {{{"type", "VillageConverter"}}, {{"type", "VillageTag"}}}}});
        // The carrier asset lists the worker prefabs. Its entry has to match the path under which
        // the prefab was written above.
        WriteJson(root / "Role" / "@worker" / "PrefabCarrier.asset",
                  {{"type", "Common.PrefabCarrier"}, {"prefabs", {"Role/@worker/Walker"}}});
        // Entering comes last, after the files are in place.
        Enter(root);
    }
    static nlohmann::json FourBuildings() {
        nlohmann::json buildings = nlohmann::json::array();
        // Each of these has two walk points, 1 to the left and 1 to the right of its centre. The
        // order of the children decides the building's number.
        for (int b = 1; b <= 3; ++b)
            buildings.push_back(Building("B" + std::to_string(b), 10.0f * float(b),
                                         {{10.0f * float(b) - 1, 0}, {10.0f * float(b) + 1, 0}}));
        buildings.push_back(Building("B4", 40.0f, {{41.0f, 2.0f}}));
        return {
            {"name", "Village001"},
            {"children",
             {{{"name", "Environment"}, {"children", {{{"name", "Building"}, {"children", buildings}}}}}}}};
    }
    void SetUpVillage() {
        m_village.OnCreate(Manager::GameManager::Instance());
        Ecs::EntityManager entities = Entities();
        // This step loads the village prefab and throws if its structure is wrong, so the broken
        // cases further down call it directly.
        m_village.OnBeforeEnterGame(*m_world, entities, EGameMode::NormalMode, nullptr);
    }
    std::vector<Ecs::Entity> Workers() const {
        Ecs::QueryDesc desc;
        desc.All<GoBehaviour>();
        const Ecs::Query query = Entities().CreateQuery(desc);
        return {query.Entities().begin(), query.Entities().end()};
    }
    // The workers standing at building b (each stands on one of its points, 10 b +- 1).
    std::vector<GoBehaviour> At(int building) const {
        // Returns copies. A list taken before a call on the village keeps the old values and can
        // be compared with one taken afterwards.
        std::vector<GoBehaviour> found;
        for (const Ecs::Entity e : Workers()) {
            const float x = Get<Ecs::Translation>(e).Value.x;
            // Buildings are ten apart and the window reaches 2 to each side, so no worker is
            // counted for two buildings. The single point of building 4, x = 41, also lies inside
            // its window of 38 to 42.
            if (x > 10.0f * float(building) - 2 && x < 10.0f * float(building) + 2)
                found.push_back(Get<GoBehaviour>(e));
        }
        return found;
    }
    static std::shared_ptr<const Manager::VillageSpawnCounts> Counts(Manager::VillageSpawnCounts counts) {
        return std::make_shared<const Manager::VillageSpawnCounts>(std::move(counts));
    }
    // Worker kinds are identified by the hash of the prefab's name, so this must be built from the
    // same name that WriteVillage writes.
    const int32_t m_walker = Engine::StringHash(kWorker);
    VillageManager m_village;
};

TEST_F(VillageManagerTest, OpenMarksViolentBuildingsByFactoryId) {
    WriteVillage(FourBuildings());
    SetUpVillage();
    // The counts map a building to its worker kinds and how many of each to spawn, here 2 + 1 + 1
    // = 4. Factory ids 0 and 2 stand for buildings 1 and 3.
    m_village.Open(Counts({{1, {{m_walker, 2}}}, {2, {{m_walker, 1}}}, {3, {{m_walker, 1}}}}),
                   std::make_shared<const Manager::FactoryIdSet>(Manager::FactoryIdSet{0, 2}));
    EXPECT_TRUE(m_village.IsOpened());
    ASSERT_EQ(Workers().size(), 4u);
    const bool violent[] = {true, false, true};
    for (int b = 1; b <= 3; ++b) {
        for (const GoBehaviour& worker : At(b)) {
            EXPECT_EQ(worker.isVolient, violent[b - 1]) << "building " << b;
            EXPECT_GE(worker.waitTime, 0.0f);
            EXPECT_LT(worker.waitTime, 3.0f);
            // Both walk points of the building are reachable from the worker, not just the one it
            // starts on.
            EXPECT_EQ(worker.locationRef->posArr.Length(), 2);
        }
    }
    EXPECT_EQ(At(1).size(), 2u);
    // An unknown building or kind spawns nothing.
    Ecs::Math::Random random(7);
    m_village.Spawn(9, m_walker, random);
    m_village.Spawn(1, m_walker + 1, random);
    EXPECT_EQ(Workers().size(), 4u);
    m_village.Close();
    EXPECT_FALSE(m_village.IsOpened());
    EXPECT_TRUE(Workers().empty());
}

TEST_F(VillageManagerTest, SetViolentShortensWaitsEachTimeAndClearingKeepsThem) {
    WriteVillage(FourBuildings());
    SetUpVillage();
    // Without a set of factory ids no building starts out violent.
    m_village.Open(Counts({{1, {{m_walker, 3}}}, {2, {{m_walker, 1}}}}), nullptr);
    std::vector<float> waits;
    for (const GoBehaviour& worker : At(1))
        waits.push_back(worker.waitTime);
    const float otherWait = At(2)[0].waitTime;
    // Twice violent: each call shortens the current waits to a fifth.
    m_village.SetViolent(0, true);
    m_village.SetViolent(0, true);
    const auto violent = At(1);
    ASSERT_EQ(violent.size(), waits.size());
    for (size_t i = 0; i < violent.size(); ++i) {
        EXPECT_TRUE(violent[i].isVolient);
        // Two calls multiply by 0.2 twice, so a wait of 2.0 becomes 0.4 and then 0.08. Repeating
        // the flag is therefore not harmless: it shortens the waits again even though the workers
        // are already violent.
        EXPECT_NEAR(violent[i].waitTime, waits[i] * 0.04f, 1e-6f);
    }
    // Clearing the flag does not bring the old waits back.
    m_village.SetViolent(0, false);
    const auto cleared = At(1);
    for (size_t i = 0; i < cleared.size(); ++i) {
        EXPECT_FALSE(cleared[i].isVolient);
        EXPECT_NEAR(cleared[i].waitTime, waits[i] * 0.04f, 1e-6f);
    }
    EXPECT_FALSE(At(2)[0].isVolient);
    // Exact equality is meant here, because the wait of the other building must not be touched at
    // all.
    EXPECT_EQ(At(2)[0].waitTime, otherWait);
    // A worker spawned after the flag is set starts violent.
    m_village.SetViolent(1, true);
    Ecs::Math::Random random(3);
    m_village.Spawn(2, m_walker, random);
    int violentAt2 = 0;
    for (const GoBehaviour& worker : At(2))
        violentAt2 += worker.isVolient ? 1 : 0;
    // Both count: the worker already there was switched by SetViolent, and the new one took over
    // the flag of its building.
    EXPECT_EQ(violentAt2, 2);
}

TEST_F(VillageManagerTest, TraceFindsTheBuildingUnderAPoint) {
    WriteVillage(FourBuildings());
    SetUpVillage();
    // Building 4 covers x from 38 to 42 with its work area and 39 to 41 with its house. Where both
    // contain the point the house wins and workArea is false. In the fourth case the point lies on
    // the corner of building 1's work area, so edges count as inside, and its z of 5 is ignored.
    const struct {
        Engine::Vector3 point;
        int32_t id;
        bool workArea;
    } cases[] = {
        {{41.5f, 1.5f, 0.0f}, 4, true},                                    // work area only
        {{40.5f, -0.5f, 0.0f}, 4, false},                                  // the house, inside the work area
        {{20.0f, 0.0f, 0.0f}, 2, false},  {{12.0f, 2.0f, 5.0f}, 1, true},  // on the work area's edge
        {{25.0f, 0.0f, 0.0f}, -1, false}, {{0.0f, 0.0f, 0.0f}, -1, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so the check fails if Trace leaves it
        // unwritten, also when no building is found.
        bool workArea = !c.workArea;
        EXPECT_EQ(m_village.Trace(c.point, workArea), c.id) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(workArea, c.workArea) << c.point.x << ", " << c.point.y;
    }
    // Colliders of other layers, or that are off, are not buildings.
    Engine::Ptr<Engine::Transform> house = m_village.BuildingRoot()->GetChild(1)->Find("House");
    house->GetWorldObject()->SetLayer(5);
    bool workArea = false;
    // With the house on another layer only the work area is left at this point, so the building is
    // still found but now reported as work area.
    EXPECT_EQ(m_village.Trace({20.0f, 0.0f, 0.0f}, workArea), 2);
    EXPECT_TRUE(workArea);
    m_village.BuildingRoot()->GetChild(1)->GetWorldObject()->SetActive(false);
    EXPECT_EQ(m_village.Trace({20.0f, 0.0f, 0.0f}, workArea), -1);
    // A miss resets the flag that the previous call had set to true.
    EXPECT_FALSE(workArea);
}

TEST_F(VillageManagerTest, RemoveTakesTheNewestAndAnEmptyKindIsLeftAlone) {
    WriteVillage(FourBuildings());
    SetUpVillage();
    // Opens the village with no workers, so that the ones below come only from explicit Spawn
    // calls.
    m_village.Open(nullptr, nullptr);
    Ecs::Math::Random random(11);
    m_village.Spawn(1, m_walker, random);
    m_village.Spawn(1, m_walker, random);
    const auto workers = Workers();
    ASSERT_EQ(workers.size(), 2u);
    m_village.Remove(1, m_walker);
    const auto left = Workers();
    ASSERT_EQ(left.size(), 1u);
    // The remaining entity is the first one spawned, so removal works from the end like a stack.
    EXPECT_EQ(left[0], workers[0]);
    m_village.Remove(1, m_walker);
    EXPECT_TRUE(Workers().empty());
    // The stack is empty now, and building 2 never had one.
    m_village.Remove(1, m_walker);
    m_village.Remove(2, m_walker);
    // Clearing a building that never had workers must do nothing.
    m_village.ClearBuilding(3);
    m_village.Spawn(2, m_walker, random);
    m_village.Spawn(3, m_walker, random);
    m_village.Spawn(3, m_walker, random);
    m_village.ClearBuilding(3);
    // Both workers of building 3 are gone and the one at building 2 stays. The Remove that follows
    // finds building 3 empty again and must leave things as they are.
    EXPECT_EQ(Workers().size(), 1u);
    m_village.Remove(3, m_walker);
    m_village.Close();
    EXPECT_TRUE(Workers().empty());
}

TEST_F(VillageManagerTest, ASingleWalkPointIsStartAndTarget) {
    WriteVillage(FourBuildings());
    SetUpVillage();
    m_village.Open(Counts({{4, {{m_walker, 3}}}}), nullptr);
    ASSERT_EQ(Workers().size(), 3u);
    for (const Ecs::Entity e : Workers()) {
        EXPECT_EQ(Get<Ecs::Translation>(e).Value, Ecs::Math::float3(41.0f, 2.0f, 0.0f));
        // With only one point there is no other to walk to, so the target equals the start instead
        // of reading past the list.
        EXPECT_EQ(Get<GoBehaviour>(e).target, float2(41.0f, 2.0f));
        EXPECT_EQ(Get<SharedBehaviourComp>(e).behaviourTypeIndex, int32_t(Ecs::TypeOf<GoBehaviour>()));
    }
}

TEST_F(VillageManagerTest, ABrokenVillageIsRefusedAndNotKept) {
    // Each case breaks another level of the expected structure: Building not below Environment,
    // Environment without Building, and a building that has no BuildingData.
    const struct {
        const char* name;
        nlohmann::json village;
    } cases[] = {
        {"no environment", {{"name", "Village001"}, {"children", {{{"name", "Building"}}}}}},
        {"no building", {{"name", "Village001"}, {"children", {{{"name", "Environment"}}}}}},
        {"no building data",
         {{"name", "Village001"},
          {"children",
           {{{"name", "Environment"},
             {"children", {{{"name", "Building"}, {"children", {{{"name", "Hut"}}}}}}}}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteVillage(c.village);
        m_village.OnCreate(Manager::GameManager::Instance());
        Ecs::EntityManager entities = Entities();
        EXPECT_THROW(m_village.OnBeforeEnterGame(*m_world, entities, EGameMode::NormalMode, nullptr),
                     Runtime::InvalidOperationException);
        // A refused village must leave nothing behind: no building root in the manager and no
        // object in the app, although the prefab had been read by then.
        EXPECT_FALSE(m_village.BuildingRoot());
        EXPECT_EQ(m_app->WorldObjectCount(), 0u);
        // The loop cleans up for itself so that the next case starts from an empty world. After
        // the last case the fixture's TearDown runs the same two steps once more, so both have to
        // bear being repeated.
        m_village.OnDestroy();
        TemplateTest::TearDown();
    }
}

TEST_F(VillageManagerTest, TheSampleVillageWalksItsWorker) {
    // Without a folder argument the world uses the sample resources instead of files written by
    // the test.
    Enter();
    SetUpVillage();
    ASSERT_TRUE(m_village.BuildingRoot());
    ASSERT_EQ(m_village.BuildingRoot()->ChildCount(), 2);
    const int32_t farmer = Engine::StringHash("Farmer");
    m_village.Open(Counts({{1, {{farmer, 1}}}, {2, {{farmer, 1}}}}), nullptr);
    ASSERT_EQ(Workers().size(), 2u);
    for (const Ecs::Entity e : Workers()) {
        const GoBehaviour walker = Get<GoBehaviour>(e);
        const float2 at = Get<Ecs::Translation>(e).Value.xy();
        const auto points = walker.locationRef->posArr.AsSpan();
        // The comparison can be exact because positions and targets are copied from the walk
        // points, not computed.
        EXPECT_NE(std::find(points.begin(), points.end(), at), points.end());
        EXPECT_NE(std::find(points.begin(), points.end(), walker.target), points.end());
        EXPECT_TRUE(Has<VillageTag>(e));
    }
    bool workArea = false;
    EXPECT_EQ(m_village.Trace({-4.0f, 2.0f, 0.0f}, workArea), 1);
    EXPECT_FALSE(workArea);
    EXPECT_EQ(m_village.Trace({5.5f, -3.5f, 0.0f}, workArea), 2);
    EXPECT_TRUE(workArea);
    // Worker templates last one battle; the village itself stays.
    m_village.OnExitGame();
    Ecs::Math::Random random(5);
    m_village.Spawn(1, farmer, random);
    EXPECT_EQ(Workers().size(), 2u);
    EXPECT_TRUE(m_village.BuildingRoot());
}

}  // namespace
