/*
 * Constructing one local sets up the engine and loads the scene, and destroying it takes the
 * application down again. A benchmark therefore declares it before anything that reads the path
 * area and keeps it until the last iteration is done.
 */
#pragma once

#include <filesystem>
#include <memory>

#include "battle/world/PathArea.h"
#include "battle/world/SpawnerData.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "tests/TestPaths.h"

namespace Bench {

// The sample game's battlefield scene, loaded into an application of its own.
struct SampleBattlefield {
    SampleBattlefield() {
        PathArea::Register();
        SpawnerData::Register();
        Engine::Settings settings = Engine::Settings::Defaults(std::filesystem::temp_directory_path());
        settings.resourcesPath = ::Testing::SourceFolder() / "data" / "Resources";
        app = std::make_unique<Engine::Application>(settings);
        Engine::SceneManager::LoadScene("Battlefield", Engine::LoadSceneMode::Single);
    }
    std::unique_ptr<Engine::Application> app;
};

}  // namespace Bench
