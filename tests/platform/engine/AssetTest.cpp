/*
 * Checks the two ways an asset gives up memory, dropping its data on request and being freed by a
 * sweep when nobody holds it, and the source of the profiler's reserved memory figure. Tracked
 * assets and the memory probe are shared by the whole process, so the tests count from a baseline
 * and put the previous probe back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/engine/Application.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Log.h"
#include "platform/engine/Profiler.h"
#include "platform/engine/Resources.h"

namespace {

using Engine::Asset;
using Engine::Resources;

// A texture whose pixels are its payload.
class Texture : public Asset {
public:
    using Asset::Asset;
    std::shared_ptr<Asset> material;  // what a holder may keep alive

protected:
    // Counting the calls shows that a second unload of the same asset does not drop the data
    // again.
    void OnUnloadData() override { ++payloadDrops; }

public:
    int payloadDrops = 0;
};

TEST(AssetTest, UnloadingAnAssetDropsItsDataAndKeepsTheObject) {
    auto texture = std::make_shared<Texture>("tex");
    const int id = texture->GetInstanceID();
    Resources::UnloadAsset(Engine::Ptr<Engine::Object>(texture.get()));
    Resources::UnloadAsset(Engine::Ptr<Engine::Object>(texture.get()));
    EXPECT_FALSE(texture->IsDataLoaded());
    EXPECT_EQ(texture->payloadDrops, 1);
    EXPECT_EQ(texture->GetInstanceID(), id);
    EXPECT_FALSE(texture->IsDestroyed());
    texture->MarkDataLoaded();
    EXPECT_TRUE(texture->IsDataLoaded());

    Engine::LogCapture log;
    // A plain Object is not an Asset and has no data to unload, so the request is logged as an
    // error.
    auto plain = std::make_shared<Engine::Object>("instance");
    Resources::UnloadAsset(Engine::Ptr<Engine::Object>(plain.get()));
    EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
}

TEST(AssetTest, SweepFreesOnlyAssetsNobodyHoldsAndFinishesNextFrame) {
    const auto root = std::filesystem::temp_directory_path() / "tavrix-engine-asset-test";
    Engine::Settings settings;
    settings.dataPath = root / "data";
    settings.persistentDataPath = root / "persistent";
    settings.streamingAssetsPath = root / "streaming";
    settings.temporaryCachePath = root / "temp";
    Engine::Application app(settings);
    // Sweeping first clears unheld leftovers of earlier tests, which would otherwise be freed
    // later and upset the count.
    Resources::UnloadUnusedAssets();
    const int before = Resources::TrackedCount();

    auto held = std::make_shared<Texture>("held");
    auto chained = std::make_shared<Texture>("chained");
    std::weak_ptr<Asset> chainedMaterial;
    {
        auto material = std::make_shared<Texture>("material");
        chainedMaterial = material;
        chained->material = material;
        // The material is tracked before its holder, so a single pass in that order would still
        // find it held when reached. The sweep has to go on until nothing more comes free.
        Resources::Track(material);
    }
    Resources::Track(held);
    Resources::Track(held);
    Resources::Track(chained);
    std::weak_ptr<Asset> weakChained = chained;
    chained.reset();
    // Three and not four: tracking "held" twice counts once.
    EXPECT_EQ(Resources::TrackedCount(), before + 3);

    const auto sweep = Resources::UnloadUnusedAssets();
    // Freeing one asset let go of the one it held.
    EXPECT_TRUE(weakChained.expired());
    EXPECT_TRUE(chainedMaterial.expired());
    EXPECT_TRUE(Resources::IsTracked(*held));
    EXPECT_EQ(Resources::TrackedCount(), before + 1);
    // The assets are already gone here, but the operation reports completion only after the next
    // Step.
    EXPECT_FALSE(sweep->IsDone());
    app.Step(0.016f);
    EXPECT_TRUE(sweep->IsDone());
    EXPECT_EQ(sweep->Progress(), 1.0f);
}

TEST(AssetTest, ReservedMemoryComesFromTheProbeOrTheSystem) {
    EXPECT_GT(Engine::Profiler::GetTotalReservedMemory(), 0u);
    auto previous = Engine::Profiler::SetReservedMemoryProbe([] { return uint64_t{1234}; });
    EXPECT_EQ(Engine::Profiler::GetTotalReservedMemory(), 1234u);
    // Left in place, the probe would answer 1234 to later callers in this process.
    Engine::Profiler::SetReservedMemoryProbe(previous);
    EXPECT_NE(Engine::Profiler::GetTotalReservedMemory(), 1234u);
}

}  // namespace
