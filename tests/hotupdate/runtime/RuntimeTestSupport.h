#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "hotupdate/reflection/Help.h"
#include "hotupdate/runtime/Hotfix.h"
#include "hotupdate/runtime/hotMgr.h"
#include "platform/engine/Log.h"
#include "platform/script/Domain.h"
#include "tests/hotupdate/runtime/HotSample.h"
#include "tests/platform/script/ScriptTestSupport.h"

namespace RuntimeTest {

inline const std::vector<std::byte>& Image(const std::string& path) {
    static std::map<std::string, std::vector<std::byte>> images;
    auto [image, fresh] = images.try_emplace(path);
    if (fresh) {
        image->second = ScriptTest::ReadFile(path);
    }
    return image->second;
}

// A registry over a fresh domain holding the fixture assembly, with the managed views of the test's
// native classes loaded after it. Every slot is emptied again afterwards.
class InstallFixture : public ::testing::Test {
protected:
    InstallFixture() {
        m_domain->LoadAssembly(Image(TAVRIX_HOT_FIXTURE), "HotFixture.dll");
        qorm::IL::Help::SetDomain(m_domain.get());
        qorm::IL::Help::Init();
        m_domain->LoadAssembly(Image(TAVRIX_HOT_STUBS), "HotStubs.dll");
        qorm::Hotfix::AddNatives();
        HotTests::Sample::ResetCounts();
    }
    ~InstallFixture() override {
        for (IL::HookSlot* slot : IL::HookSlot::All()) {
            slot->SetBridge(nullptr);
        }
        qorm::hotMgr::Fields().clear();
        qorm::IL::Help::ReleaseAll();
        qorm::IL::Help::SetDomain(nullptr);
    }

    static std::vector<qorm::IL::TypeInfo> Types(std::initializer_list<const char*> names) {
        std::vector<qorm::IL::TypeInfo> types;
        for (const char* name : names) {
            types.push_back(qorm::IL::Help::GetType(name));
        }
        return types;
    }
    static void Install(std::initializer_list<const char*> names) {
        const std::vector<qorm::IL::TypeInfo> types = Types(names);
        qorm::hotMgr::AutoReplace(types);
    }
    static IL::HookSlot& Slot(const char* name) { return *IL::HookSlot::Find("HotTests.Sample", name); }
    Script::Type Managed(const char* name) const { return *m_domain->FindType(name); }

    std::unique_ptr<Script::Domain> m_domain = std::make_unique<Script::Domain>("hot");
    Engine::LogCapture log;
};

}  // namespace RuntimeTest
