#include "game/GameInitializer.h"

#include "game/GameManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "resources/AssetCacheManager.h"
#include "resources/ResourceMgr.h"
#include "startup/HttpHelper.h"

namespace Manager {

Ecs::World& GameInitializer::Adopt(std::unique_ptr<Ecs::World> world) {
    s_world = std::move(world);
    GameManager::SetDefaultWorld(s_world.get());
    return *s_world;
}

void GameInitializer::DisposeWorld() {
    GameManager::SetDefaultWorld(nullptr);
    s_world.reset();
}

void GameInitializer::Start() {
    Engine::SceneManager::ActiveSceneChanged().Add(&GameInitializer::ActiveSceneChanged);
    // The stand-in engine runs headless, never on a phone.
    s_isMobile = false;
}

void GameInitializer::OnDestroy() {
    Engine::SceneManager::ActiveSceneChanged().Remove(&GameInitializer::ActiveSceneChanged);
}

void GameInitializer::ActiveSceneChanged(const Engine::Scene&, const Engine::Scene&) {
    NsLib::ResMgr::AssetCacheManager::Instance().ClearUnUsed(false);
    NsLib::ResMgr::ResourceMgr::Instance().UnloadUnUsed();
    Engine::Resources::UnloadUnusedAssets();
    s_camera = Engine::Camera::Main();
    if (s_invokeEntryStart)
        s_invokeEntryStart();
}

void GameInitializer::FixedUpdate() {
    OnFixedUpdateEvent.Invoke();
}

void GameInitializer::OnApplicationPause(bool pause) {
    OnApplicationPauseEvent.Invoke(pause);
}

void GameInitializer::OnApplicationQuit() {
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
