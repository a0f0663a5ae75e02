/*
 * Starts an engine application on a temporary folder and loads one scene, so a fixture holding it
 * as a member has that done before its own constructor body runs.
 */
#pragma once

#include <memory>

#include "battle/world/PathArea.h"
#include "battle/world/SpawnerData.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "tests/TestPaths.h"
#include "tests/platform/engine/EngineTestSupport.h"

// An application on the bundled sample game with its battlefield scene loaded.
class BattlefieldScene {
public:
    BattlefieldScene() {
        PathArea::Register();
        SpawnerData::Register();
        Engine::Settings settings = Engine::Testing::TestSettings(m_folder.Path());
        settings.resourcesPath = ::Testing::SourceFolder() / "data" / "Resources";
        m_app = std::make_unique<Engine::Application>(settings);
        // The result is only stored here; a failed load shows only through Loaded().
        m_loaded = Engine::SceneManager::LoadScene("Battlefield", Engine::LoadSceneMode::Single);
    }
    bool Loaded() const { return m_loaded; }
    Engine::Application& App() { return *m_app; }

private:
    // Declared before the application, so it is destroyed after it and outlives everything the
    // application does there.
    Engine::Testing::TempFolder m_folder;
    std::unique_ptr<Engine::Application> m_app;
    bool m_loaded = false;
};
