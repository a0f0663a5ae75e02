#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/TemplateReader.h"
#include "platform/engine/WorldObject.h"

namespace Engine::Testing {

// A fresh folder per test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "tavrix-engine-" + std::string(test->test_suite_name()) + "-" + test->name() +
                           "-" + std::to_string(::getpid());
        std::replace(name.begin(), name.end(), '/', '_');
        m_path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline Settings TestSettings(const std::filesystem::path& root) {
    Settings settings = Settings::Defaults(root / "data");
    settings.persistentDataPath = root / "persistent";
    settings.temporaryCachePath = root / "temp";
    settings.clock = [] { return 0.0; };
    return settings;
}

// An application in its own folders with a still clock.
class EngineTest : public ::testing::Test {
protected:
    TempFolder m_folder;
    std::unique_ptr<Application> m_app = std::make_unique<Application>(TestSettings(m_folder.Path()));
};

// An instance of a template holding the one component as a scene describes it; null, with a failed
// check, when the template does not read.
inline Ptr<WorldObject> InstanceWith(Application& application, const std::string& component) {
    std::string error;
    const auto prefab = TemplateReader::Read(nlohmann::json::parse(R"({"components": [)" + component + "]}"),
                                             "Widget", error);
    EXPECT_TRUE(prefab) << error;
    return prefab ? WorldObject::Instantiate(*prefab, application) : nullptr;
}

// Whether a template holding the one component reads.
inline bool Reads(const std::string& component) {
    std::string error;
    return TemplateReader::Read(nlohmann::json::parse(R"({"components": [)" + component + "]}"), "Widget",
                                error) != nullptr;
}

}  // namespace Engine::Testing
