#pragma once

#include <memory>

#include "game/IDynamicECSManager.h"
#include "hotupdate/adapters/AdapterProxy.h"
#include "hotupdate/adapters/ManagerHandles.h"

namespace qorm {

// Managed classes implementing Manager.IDynamicECSManager reach the game manager as an Adapter.
class IDynamicECSManagerAdapter final : public Script::CrossBindingAdaptor {
public:
    class Adapter final : public Manager::IDynamicECSManager, public AdapterProxy {
    public:
        using AdapterProxy::AdapterProxy;

        void OnCreate(Manager::GameManager& manager) override;
        void OnDestroy() override;
        void OnBeforeEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager, EGameMode mode,
                               std::shared_ptr<Manager::IGameModeInitArgs> initArgs) override;
        void OnEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager, EGameMode mode,
                         std::shared_ptr<Manager::IGameModeInitArgs> initArgs) override;
        void OnExitGame() override;
        void OnResetGame() override;
        void OnUpdate(float deltaTime) override;

        static void ReleaseStaticField();

    private:
        struct Handles {
            ManagerHandles::Handle mOnCreate_0;
            ManagerHandles::Handle mOnDestroy_1;
            ManagerHandles::Handle mOnBeforeEnterGame_2;
            ManagerHandles::Handle mOnEnterGame_3;
            ManagerHandles::Handle mOnExitGame_4;
            ManagerHandles::Handle mOnResetGame_5;
            ManagerHandles::Handle mOnUpdate_6;
            static Handles Create();
        };
    };

    const Runtime::NativeType* BaseHostType() const override;
    const Runtime::NativeType& AdaptorType() const override;
    Runtime::Value CreateHostInstance(std::shared_ptr<Script::Object> instance) const override;
};

TAVRIX_NATIVE_CLASS(IDynamicECSManagerAdapter::Adapter, "qorm.IDynamicECSManagerAdapter+Adapter",
                    Manager::IDynamicECSManager, Manager::IECSManager, Manager::IManager, Manager::IUpdater,
                    Script::IAdapterInstance);

}  // namespace qorm
