// Scene files: a scene that does not read is refused with an error and changes nothing loaded; one
// that reads becomes the active scene with one root object per object it lists. Script components read
// their stored data too; without an assembly loaded none hosts an object.
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>

#include "fuzz/FuzzInput.h"
#include "hotupdate/components/ScriptComponent.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::SilenceLog();
    static Engine::Application app(Fuzz::ScratchSettings());
    [[maybe_unused]] static const bool registered = (qorm::ScriptComponent::Register(), true);
    const std::filesystem::path file = app.GetSettings().resourcesPath / "Scenes" / "Fuzz.scene";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const Engine::Scene before = Engine::SceneManager::GetActiveScene();
    const int scenes = Engine::SceneManager::SceneCount();
    if (!Engine::SceneManager::LoadScene("Fuzz", Engine::LoadSceneMode::Single)) {
        TAVRIX_FUZZ_CHECK(Engine::SceneManager::GetActiveScene() == before);
        TAVRIX_FUZZ_CHECK(Engine::SceneManager::SceneCount() == scenes);
        return 0;
    }
    const auto json =
        nlohmann::json::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
    TAVRIX_FUZZ_CHECK(json.is_object() && json.contains("objects") && json["objects"].is_array());
    const Engine::Scene active = Engine::SceneManager::GetActiveScene();
    TAVRIX_FUZZ_CHECK(active.name == "Fuzz" && !(active == before));
    TAVRIX_FUZZ_CHECK(Engine::SceneManager::SceneCount() == 1);
    TAVRIX_FUZZ_CHECK(Engine::SceneManager::GetRootObjects(active).size() == json["objects"].size());
    return 0;
}
