#include "hotupdate/adapters/IECSManagerAdapter.h"

#include "game/GameManager.h"

#include "platform/ecs/RuntimeNames.h"

namespace qorm {

IECSManagerAdapter::Adapter::Handles IECSManagerAdapter::Adapter::Handles::Create() {
    const ManagerHandles::Hosts hosts{&Runtime::TypeOf<Manager::IECSManager>(),
                                      &Runtime::TypeOf<Manager::IManager>()};
    return {ManagerHandles::OnBeforeEnterGame(hosts), ManagerHandles::OnEnterGame(hosts),
            ManagerHandles::OnExitGame(hosts),        ManagerHandles::OnResetGame(hosts),
            ManagerHandles::OnCreate(hosts),          ManagerHandles::OnDestroy(hosts)};
}

void IECSManagerAdapter::Adapter::OnBeforeEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager,
                                                    EGameMode mode,
                                                    std::shared_ptr<Manager::IGameModeInitArgs> initArgs) {
    Forward(StaticHandles<Handles>::Get().mOnBeforeEnterGame_0, world, entityManager, mode, initArgs);
}

void IECSManagerAdapter::Adapter::OnEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager,
                                              EGameMode mode,
                                              std::shared_ptr<Manager::IGameModeInitArgs> initArgs) {
    Forward(StaticHandles<Handles>::Get().mOnEnterGame_1, world, entityManager, mode, initArgs);
}

void IECSManagerAdapter::Adapter::OnExitGame() {
    Forward(StaticHandles<Handles>::Get().mOnExitGame_2);
}

void IECSManagerAdapter::Adapter::OnResetGame() {
    Forward(StaticHandles<Handles>::Get().mOnResetGame_3);
}

void IECSManagerAdapter::Adapter::OnCreate(Manager::GameManager& manager) {
    Forward(StaticHandles<Handles>::Get().mOnCreate_4, manager);
}

void IECSManagerAdapter::Adapter::OnDestroy() {
    Forward(StaticHandles<Handles>::Get().mOnDestroy_5);
}

void IECSManagerAdapter::Adapter::ReleaseStaticField() {
    StaticHandles<Handles>::Release();
}

const Runtime::NativeType* IECSManagerAdapter::BaseHostType() const {
    return &Runtime::TypeOf<Manager::IECSManager>();
}

const Runtime::NativeType& IECSManagerAdapter::AdaptorType() const {
    return Runtime::TypeOf<Adapter>();
}

Runtime::Value IECSManagerAdapter::CreateHostInstance(std::shared_ptr<Script::Object> instance) const {
    return Runtime::Value::Box(std::make_shared<Adapter>(std::move(instance)));
}

}  // namespace qorm
