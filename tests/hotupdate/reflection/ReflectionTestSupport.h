#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "hotupdate/reflection/Help.h"
#include "platform/engine/Log.h"
#include "platform/script/Domain.h"

namespace ReflectionTest {

inline const std::vector<std::byte>& FixtureImage() {
    static const std::vector<std::byte> image = [] {
        std::ifstream in(TAVRIX_REFLECTION_FIXTURE, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::byte> result(bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            result[i] = std::byte(static_cast<unsigned char>(bytes[i]));
        }
        return result;
    }();
    return image;
}

// A registry built over a fresh domain holding the fixture assembly; released again afterwards.
class Fixture : public ::testing::Test {
protected:
    Fixture() {
        m_domain->LoadAssembly(FixtureImage(), "ReflectionFixture.dll");
        qorm::IL::Help::SetDomain(m_domain.get());
        qorm::IL::Help::Init();
    }
    ~Fixture() override {
        qorm::IL::Help::ReleaseAll();
        qorm::IL::Help::SetDomain(nullptr);
    }

    const qorm::IL::FieldInfo& Field(const std::string& type, const std::string& name) {
        const qorm::IL::FieldInfo* field = qorm::IL::Help::GetField(qorm::IL::Help::GetType(type), name);
        if (!field) {
            throw std::runtime_error("no field " + name);
        }
        return *field;
    }

    std::unique_ptr<Script::Domain> m_domain = std::make_unique<Script::Domain>("reflection");
    Engine::LogCapture log;
};

}  // namespace ReflectionTest
