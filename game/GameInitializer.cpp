/*
 * Owns the entity world and links engine notifications to the game. Adopt stores the world and
 * lends it to GameManager, and DisposeWorld takes it back before destroying it. Start subscribes
 * to scene changes, each of which frees unused assets, refreshes the camera and calls the
 * hot-update entry. Fixed-step, pause and quit notices are passed on through static events, and
 * quit then releases the managers and resources.
 */
#include "game/GameInitializer.h"

#include "game/GameManager.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "resources/AssetCacheManager.h"
#include "resources/ResourceMgr.h"
#include "startup/HttpHelper.h"

namespace Manager {

Ecs::World& GameInitializer::Adopt(std::unique_ptr<Ecs::World> world) {
    s_world = std::move(world);
    // GameManager gets a plain pointer; ownership stays in s_world.
    GameManager::SetDefaultWorld(s_world.get());
    return *s_world;
}

void GameInitializer::DisposeWorld() {
    // The borrowed pointer is cleared before the world dies, so GameManager is not left with a
    // dangling default world.
    GameManager::SetDefaultWorld(nullptr);
    s_world.reset();
}

void GameInitializer::Register() {
    Engine::ComponentFactory::Register("GameInitializer",
                                       [](const nlohmann::json&) -> std::shared_ptr<Engine::Component> {
                                           return std::make_shared<GameInitializer>();
                                       });
}

std::shared_ptr<Engine::Component> GameInitializer::CloneComponent() const {
    // A fresh object is a full copy, because the camera, world and events are static and there are
    // no per-object fields to carry over.
    return std::make_shared<GameInitializer>();
}

bool GameInitializer::IsMobile() {
    if (hotfix_get_IsMobile) {
        return hotfix_get_IsMobile.Invoke<bool>();
    }
    return s_isMobile;
}

void GameInitializer::Start() {
    if (hotfix_Start) {
        return hotfix_Start.Invoke<void>(this);
    }
    // The object has to outlive scene changes to go on relaying notifications; OnDestroy drops the
    // subscription made on the next line.
    Engine::SceneManager::DontDestroyOnLoad(GetWorldObject());
    Engine::SceneManager::ActiveSceneChanged().Add(&GameInitializer::ActiveSceneChanged);
    // The stand-in engine runs headless, never on a phone.
    s_isMobile = false;
}

void GameInitializer::OnDestroy() {
    Engine::SceneManager::ActiveSceneChanged().Remove(&GameInitializer::ActiveSceneChanged);
}

void GameInitializer::ActiveSceneChanged(const Engine::Scene& previous, const Engine::Scene& next) {
    if (hotfix_activeSceneChanged) {
        return hotfix_activeSceneChanged.Invoke<void>(previous, next);
    }
    // Unused assets are released from the cache down to the engine, so that what an upper layer
    // lets go can be unloaded by the ones after it.
    NsLib::ResMgr::AssetCacheManager::Instance().ClearUnUsed(false);
    NsLib::ResMgr::ResourceMgr::Instance().UnloadUnUsed();
    Engine::Resources::UnloadUnusedAssets();
    // Fetched again for the new scene, and before the entry call, so the hot-update code already
    // finds the current camera.
    s_camera = Engine::Camera::Main();
    if (s_invokeEntryStart)
        s_invokeEntryStart();
}

void GameInitializer::FixedUpdate() {
    if (hotfix_FixedUpdate) {
        return hotfix_FixedUpdate.Invoke<void>(this);
    }
    OnFixedUpdateEvent.Invoke();
}

void GameInitializer::OnApplicationPause(bool pause) {
    if (hotfix_OnApplicationPause) {
        return hotfix_OnApplicationPause.Invoke<void>(this, pause);
    }
    OnApplicationPauseEvent.Invoke(pause);
}

void GameInitializer::OnApplicationQuit() {
    if (hotfix_OnApplicationQuit) {
        return hotfix_OnApplicationQuit.Invoke<void>(this);
    }
    // Raised first, while the managers and resource layers are still up for the listeners to use.
    OnApplicationQuitEvent.Invoke();
    // Reports the in-battle flag: only a quit during a battle releases the game manager.
    if (GameManager::IsInitialized())
        GameManager::Instance().Release();
    NsLib::ResMgr::AssetCacheManager::Instance().ClearUnUsed(false);
    NsLib::ResMgr::ResourceMgr::Instance().UnloadUnUsed();
    NsLib::ResMgr::ResourceMgr::Instance().OnApplicationQuit();
    Engine::Resources::UnloadUnusedAssets();
    NsHttpClient::HttpHelper::OnAppExit();
    Engine::Debug::Log("ecs exit!");
}

}  // namespace Manager
