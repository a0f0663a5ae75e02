#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>

#include "battle/world/CoreData.h"
#include "battle/world/DefaultWorld.h"
#include "battle/world/EntityData.h"
#include "battle/world/EntityDataKinds.h"
#include "battle/world/IAnimationConfig.h"
#include "platform/ecs/TemplateConversion.h"
#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Resources.h"
#include "resources/ResourceMgr.h"
#include "tests/TestPaths.h"
#include "tests/battle/world/BattleTables.h"
#include "tests/platform/engine/EngineTestSupport.h"

// Stands in for the presentation's animation configuration, which lives above this folder: any clip list
// reads, and each template id is answered with a record of one clip whose `nameId` is that id, so a
// test sees which id its conversion asked for.
class StandInAnimationConfig final : public Engine::Behaviour, public IAnimationConfig {
public:
    Ecs::BlobRef<AnimationInfo> GetOrCreateRoleAnimation(int32_t templateId) override {
        static Ecs::BlobStore records;
        return records.Create<AnimationInfo>([templateId](Ecs::BlobBuilder& builder, AnimationInfo& info) {
            const ClipInfo clip{templateId};
            info.animInfoArray = builder.Array<ClipInfo>(std::span(&clip, 1));
        });
    }

    static void Register() {
        Engine::ComponentFactory::Register("AnimationConfig",
                                           [](const nlohmann::json&) -> std::shared_ptr<Engine::Component> {
                                               return std::make_shared<StandInAnimationConfig>();
                                           });
    }
};

// A battle being entered: an application over a resource folder, the sample tables (edited by the test
// before Enter), a world and its settings records.
class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEntityDataKinds();
        StandInAnimationConfig::Register();
    }

    void TearDown() override {
        EntityData::Release();
        CoreData::Release();
        m_world.reset();
        ClearResources();
        m_app.reset();
    }

    // Loads the tables and builds the settings records; templates load from `resources`.
    void Enter(const std::filesystem::path& resources = ::Testing::SourceFolder() / "data" / "Resources") {
        Engine::Settings settings = Engine::Testing::TestSettings(m_folder.Path());
        settings.resourcesPath = resources;
        m_app = std::make_unique<Engine::Application>(settings);
        ClearResources();
        m_tables.Load();
        m_world = DefaultWorld::Create(SystemList<>{});
        CoreData::Initialize(*m_world, std::make_shared<SerializableData>());
    }

    Ecs::Entity Convert(const Engine::WorldObject& root) {
        return Ecs::TemplateConversion::ConvertHierarchy(root, Ecs::ConversionSettings::FromWorld(*m_world));
    }
    Ecs::EntityManager Entities() const { return m_world->GetEntityManager(); }
    template <class T>
    bool Has(Ecs::Entity entity) const {
        return Entities().HasComponent<T>(entity);
    }
    template <class T>
    T Get(Ecs::Entity entity) const {
        return Entities().GetComponent<T>(entity);
    }

    static void ClearResources() {
        NsLib::ResMgr::ResourceMgr::Instance().OnAppExit(false);
        Engine::Resources::UnloadUnusedAssets();
    }

    Engine::Testing::TempFolder m_folder;
    std::unique_ptr<Engine::Application> m_app;
    std::unique_ptr<Ecs::World> m_world;
    BattleTables m_tables;
};
