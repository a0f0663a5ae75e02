/*
 * Gives reflection tests a script domain with one assembly loaded and the Help registry built over
 * it. googletest makes a new fixture object per test, so a test starts with its own domain and
 * registry.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "hotupdate/reflection/Help.h"
#include "platform/engine/Log.h"
#include "platform/script/Domain.h"
#include "tests/platform/script/ScriptTestSupport.h"

namespace ReflectionTest {

// A registry built over a fresh domain holding one fixture assembly; released again afterwards,
// which also empties every registry built over it.
class RegistryFixture : public ::testing::Test {
protected:
    RegistryFixture(const std::string& path, const std::string& assembly) {
        // File bytes are kept per path for the whole process, so later tests load the same bytes
        // into their own domain without reading the file again.
        static std::map<std::string, std::vector<std::byte>> images;
        auto [image, fresh] = images.try_emplace(path);
        if (fresh) {
            image->second = ScriptTest::ReadFile(path);
        }
        m_domain->LoadAssembly(image->second, assembly);
        qorm::IL::Help::SetDomain(m_domain.get());
        qorm::IL::Help::Init();
    }
    ~RegistryFixture() override {
        // Members are destroyed after this body, so m_domain is still alive while the registry is
        // emptied and then parted from it.
        qorm::IL::Help::ReleaseAll();
        qorm::IL::Help::SetDomain(nullptr);
    }

    std::unique_ptr<Script::Domain> m_domain = std::make_unique<Script::Domain>("registry");
    // Constructed before the constructor's body, so it is already in place when Init runs.
    Engine::LogCapture log;
};

#ifdef TAVRIX_REFLECTION_FIXTURE
class Fixture : public RegistryFixture {
protected:
    Fixture() : RegistryFixture(TAVRIX_REFLECTION_FIXTURE, "ReflectionFixture.dll") {}

    const qorm::IL::FieldInfo& Field(const std::string& type, const std::string& name) {
        const qorm::IL::FieldInfo* field = qorm::IL::Help::GetField(qorm::IL::Help::GetType(type), name);
        if (!field) {
            throw std::runtime_error("no field " + name);
        }
        return *field;
    }
};
#endif

}  // namespace ReflectionTest
