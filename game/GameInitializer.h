#pragma once

#include <functional>
#include <memory>

#include "battle/world/DefaultWorld.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ICloneableComponent.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/SceneManager.h"
#include "platform/runtime/Multicast.h"

namespace Manager {

// Makes the entity world before anything else runs, hands each active-scene change to the hot-update
// entry, relays the fixed-step, pause and quit notifications, and releases the game manager and the
// resource layers at quit.
class GameInitializer final : public Engine::Behaviour, public Engine::ICloneableComponent {
public:
    using Event = Runtime::Multicast<void()>;

    // The "Default World" with the listed systems; battle entry takes it.
    template <class... Ts>
    static Ecs::World& Initialize(SystemList<Ts...> systems, std::unique_ptr<Ecs::JobExecutor> executor =
                                                                 std::make_unique<Ecs::InlineExecutor>()) {
        return Adopt(DefaultWorld::Create(systems, std::move(executor)));
    }
    // Disposes the world; the process end does it otherwise.
    static void DisposeWorld();

    // Scenes hold it as "GameInitializer", without fields.
    static void Register();

    std::shared_ptr<Engine::Component> CloneComponent() const override;

    static bool IsMobile();
    static Engine::Ptr<Engine::Camera> Camera() { return s_camera; }

    // Invokes the hot-update entry's "Start"; the hot-update loader fills it.
    static inline std::function<void()> s_invokeEntryStart;

    static inline Event OnFixedUpdateEvent;
    static inline Runtime::Multicast<void(bool)> OnApplicationPauseEvent;
    static inline Event OnApplicationQuitEvent;

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    static Ecs::World& Adopt(std::unique_ptr<Ecs::World> world);
    static void ActiveSceneChanged(const Engine::Scene& previous, const Engine::Scene& next);

    TAVRIX_HOOKABLE(GameInitializer, "GameInitializer", Engine::Behaviour);
    TAVRIX_HOTFIX_GET(IsMobile);
    TAVRIX_HOTFIX(Start);
    TAVRIX_HOTFIX(FixedUpdate);
    TAVRIX_HOTFIX(OnApplicationPause);
    TAVRIX_HOTFIX(OnApplicationQuit);
    TAVRIX_HOTFIX_NAMED(activeSceneChanged, "activeSceneChanged", &GameInitializer::ActiveSceneChanged);

    static inline bool s_isMobile = false;
    static inline Engine::Ptr<Engine::Camera> s_camera;
    static inline std::unique_ptr<Ecs::World> s_world;
};

}  // namespace Manager
