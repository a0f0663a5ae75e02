#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "foundation/TimerMgr.h"
#include "platform/engine/Application.h"
#include "platform/engine/Profiler.h"
#include "platform/engine/Resources.h"
#include "resources/AssetCacheManager.h"
#include "resources/ResourceMgr.h"
#include "tests/platform/engine/EngineTestSupport.h"
#include "tests/platform/engine/TestKinds.h"

namespace ResourceTesting {

using NsLib::ResMgr::AssetCacheManager;
using NsLib::ResMgr::ResourceCacheType;
using NsLib::ResMgr::ResourceMgr;

// Assets of the fixture resources that several suites load.
inline constexpr const char* cRed = "resources/Binding/Red.mat";
inline constexpr const char* cBlue = "resources/Binding/Blue.mat";
inline constexpr const char* cFace = "resources/Binding/Face.texture";
inline constexpr const char* cFaces = "resources/Binding/Faces.texture";
inline constexpr const char* cFont = "resources/Binding/Title.ttf";

// An application over the fixture resources with a clock the test moves, and empty caches.
class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Testing::RegisterTestKinds();
        Engine::Testing::TestMarker::Log().clear();
        m_previousProbe = Engine::Profiler::SetReservedMemoryProbe([] { return uint64_t{0}; });
        Engine::Settings settings = Engine::Testing::TestSettings(m_folder.Path());
        settings.resourcesPath = Engine::Testing::FixtureResources();
        settings.clock = [this] { return m_now; };
        m_app = std::make_unique<Engine::Application>(settings);
        Mgr().OnAppExit(false);
        Engine::Resources::UnloadUnusedAssets();
    }

    void TearDown() override {
        Mgr().OnAppExit(false);
        m_app.reset();
        Engine::Profiler::SetReservedMemoryProbe(m_previousProbe);
    }

    static ResourceMgr& Mgr() { return ResourceMgr::Instance(); }
    static AssetCacheManager& Caches() { return AssetCacheManager::Instance(); }
    static NsLib::ResMgr::ResourcesLoader& Loader() {
        return dynamic_cast<NsLib::ResMgr::ResourcesLoader&>(*Mgr().ResLoader());
    }
    // The reference count of the cache the object is recorded under; -1 when it is not recorded.
    static int RefCount(const Engine::Object* object) {
        const auto cache = Caches().FindOrgObjCache(object);
        return cache ? cache->RefCount() : -1;
    }

    // One upkeep tick of the timer manager, without a frame.
    void Tick(float seconds = 0.1f) {
        m_now += seconds;
        TimerMgr::Instance().ScaleTick(seconds);
    }
    // One frame, then one upkeep tick.
    void Frame(float seconds = 0.1f) {
        m_app->Step(seconds);
        Tick(seconds);
    }

    Engine::Testing::TempFolder m_folder;
    double m_now = 0.0;
    std::unique_ptr<Engine::Application> m_app;
    Engine::Profiler::MemoryProbe m_previousProbe;
};

}  // namespace ResourceTesting
