#pragma once

#include <memory>

#include "game/IECSManager.h"
#include "hotupdate/adapters/AdapterProxy.h"
#include "hotupdate/adapters/ManagerHandles.h"

namespace qorm {

// Managed classes implementing Manager.IECSManager reach the game manager as an Adapter.
class IECSManagerAdapter final : public Script::CrossBindingAdaptor {
public:
    class Adapter final : public Manager::IECSManager, public AdapterProxy {
    public:
        using AdapterProxy::AdapterProxy;

        void OnBeforeEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager, EGameMode mode,
                               std::shared_ptr<Manager::IGameModeInitArgs> initArgs) override;
        void OnEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager, EGameMode mode,
                         std::shared_ptr<Manager::IGameModeInitArgs> initArgs) override;
        void OnExitGame() override;
        void OnResetGame() override;
        void OnCreate(Manager::GameManager& manager) override;
        void OnDestroy() override;

        static void ReleaseStaticField();

    private:
        struct Handles {
            ManagerHandles::Handle mOnBeforeEnterGame_0;
            ManagerHandles::Handle mOnEnterGame_1;
            ManagerHandles::Handle mOnExitGame_2;
            ManagerHandles::Handle mOnResetGame_3;
            ManagerHandles::Handle mOnCreate_4;
            ManagerHandles::Handle mOnDestroy_5;
            static Handles Create();
        };
    };

    const Runtime::NativeType* BaseHostType() const override;
    const Runtime::NativeType& AdaptorType() const override;
    Runtime::Value CreateHostInstance(std::shared_ptr<Script::Object> instance) const override;
};

TAVRIX_NATIVE_CLASS(IECSManagerAdapter::Adapter, "qorm.IECSManagerAdapter+Adapter", Manager::IECSManager,
                    Manager::IManager, Script::IAdapterInstance);

}  // namespace qorm
