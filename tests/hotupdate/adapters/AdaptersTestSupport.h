#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "hotupdate/adapters/AllAdapter.h"
#include "platform/engine/Camera.h"
#include "platform/engine/WorldObject.h"
#include "platform/script/Domain.h"
#include "tests/battle/world/TemplateTestSupport.h"
#include "tests/platform/script/ScriptTestSupport.h"

namespace AdaptersTest {

class ResettableGameManager : public Manager::GameManager {
public:
    using GameManager::ResetStatics;
};

// A battle world for the game manager and a fresh domain holding the fixture assembly, with the
// adapters registered; both released again afterwards.
class Fixture : public TemplateTest {
protected:
    void SetUp() override {
        TemplateTest::SetUp();
        ResettableGameManager::ResetStatics();
        Enter();
        m_app->CreateWorldObject("Main Camera")->AddComponent<Engine::Camera>();
        Manager::GameManager::SetDefaultWorld(m_world.get());
        static const std::vector<std::byte> image = ScriptTest::ReadFile(TAVRIX_ADAPTERS_FIXTURE);
        m_domain = std::make_unique<Script::Domain>("adapters");
        m_domain->LoadAssembly(image, "AdaptersFixture.dll");
        qorm::AllAdapter::Register(*m_domain);
    }
    void TearDown() override {
        Manager::GameManager::Instance().Release();
        ResettableGameManager::ResetStatics();
        qorm::AllAdapter::Release();
        m_domain.reset();
        TemplateTest::TearDown();
    }

    // A new object of the fixture's class, as native code receives it.
    Runtime::Value New(const std::string& type) const {
        std::vector<Runtime::Value> args{type};
        return Managed("AdapterTests.Make").Invoke("New", args);
    }
    Script::Type Managed(const char* name) const { return *m_domain->FindType(name); }
    Runtime::Value Static(const char* type, const char* field) const {
        return Managed(type).GetStaticField(field);
    }

    std::unique_ptr<Script::Domain> m_domain;
};

}  // namespace AdaptersTest
