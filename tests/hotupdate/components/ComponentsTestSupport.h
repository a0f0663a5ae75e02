#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "hotupdate/components/ScriptComponent.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/WorldObject.h"
#include "tests/hotupdate/reflection/ReflectionTestSupport.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace ComponentsTest {

class ResettableScriptComponent : public qorm::ScriptComponent {
public:
    using ScriptComponent::ResetQuitForTest;
};

// An application beside a registry over the fixture assembly (or another one); the quit flag of the
// script components is cleared before and after.
class Fixture : public ReflectionTest::RegistryFixture {
protected:
    explicit Fixture(const std::string& path = TAVRIX_COMPONENTS_FIXTURE,
                     const std::string& assembly = "ComponentsFixture.dll")
        : RegistryFixture(path, assembly) {
        ResettableScriptComponent::ResetQuitForTest();
        qorm::ScriptComponent::Register();
    }
    ~Fixture() override {
        // Shutting down reaches the hosted objects, so it runs while their domain still exists.
        m_app.reset();
        ResettableScriptComponent::ResetQuitForTest();
    }

    // An instance of a template holding one script component read from these fields.
    Engine::Ptr<qorm::ScriptComponent> Instance(const nlohmann::json& fields) {
        auto original = Engine::WorldObject::CreateTemplate("Host");
        original->AttachComponent(Engine::ComponentFactory::Make("qorm.ScriptComponent", fields));
        return Engine::WorldObject::Instantiate(*original, *m_app)->GetComponent<qorm::ScriptComponent>();
    }
    Script::Type Managed(const char* name) const { return *m_domain->FindType(name); }
    std::string Calls() const { return Managed("Comp.Hosted").GetStaticField("calls").Cast<std::string>(); }

    Engine::Testing::TempFolder m_folder;
    std::unique_ptr<Engine::Application> m_app =
        std::make_unique<Engine::Application>(Engine::Testing::TestSettings(m_folder.Path()));
};

}  // namespace ComponentsTest
