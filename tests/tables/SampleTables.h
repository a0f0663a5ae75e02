#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"
#include "resources/ResourceMgr.h"
#include "tables/ConfigFinder.h"
#include "tables/ConfigInitializer.h"
#include "tests/TestPaths.h"
#include "tests/platform/engine/EngineTestSupport.h"

inline const std::filesystem::path& SampleResources() {
    static const std::filesystem::path folder = ::Testing::SourceFolder() / "data" / "Resources";
    return folder;
}

// The sample game's table files under data/Resources/.
inline std::string ReadSampleTable(std::string_view path) {
    const std::filesystem::path file = SampleResources() / path;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An application whose built-in store is the given folder, with the resource caches emptied before
// and after, so that no test sees a text another test loaded.
class TableResourcesTest : public ::testing::Test {
protected:
    void StartApplication(const std::filesystem::path& resources) {
        Engine::Settings settings = Engine::Testing::TestSettings(m_folder.Path());
        settings.resourcesPath = resources;
        m_app = std::make_unique<Engine::Application>(settings);
        ClearResources();
    }

    void TearDown() override {
        ClearResources();
        m_app.reset();
    }

    static void ClearResources() {
        NsLib::ResMgr::ResourceMgr::Instance().OnAppExit(false);
        Engine::Resources::UnloadUnusedAssets();
    }

    // Runs every table's loading action over the sample game's store.
    void LoadSampleTables() {
        StartApplication(SampleResources());
        for (const auto& action : StaticConfig::ConfigInitializer::GetInitializeAction()) {
            action();
        }
    }

    Engine::Testing::TempFolder m_folder;
    std::unique_ptr<Engine::Application> m_app;
};
