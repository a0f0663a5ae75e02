#include "hotupdate/adapters/IDynamicECSManagerAdapter.h"

#include "game/GameManager.h"

#include "platform/ecs/RuntimeNames.h"

namespace qorm {

IDynamicECSManagerAdapter::Adapter::Handles IDynamicECSManagerAdapter::Adapter::Handles::Create() {
    const ManagerHandles::Hosts hosts{
        &Runtime::TypeOf<Manager::IDynamicECSManager>(), &Runtime::TypeOf<Manager::IECSManager>(),
        &Runtime::TypeOf<Manager::IManager>(), &Runtime::TypeOf<Manager::IUpdater>()};
    return {ManagerHandles::OnCreate(hosts),          ManagerHandles::OnDestroy(hosts),
            ManagerHandles::OnBeforeEnterGame(hosts), ManagerHandles::OnEnterGame(hosts),
            ManagerHandles::OnExitGame(hosts),        ManagerHandles::OnResetGame(hosts),
            ManagerHandles::OnUpdate(hosts)};
}

void IDynamicECSManagerAdapter::Adapter::OnCreate(Manager::GameManager& manager) {
    Forward(StaticHandles<Handles>::Get().mOnCreate_0, manager);
}

void IDynamicECSManagerAdapter::Adapter::OnDestroy() {
    Forward(StaticHandles<Handles>::Get().mOnDestroy_1);
}

void IDynamicECSManagerAdapter::Adapter::OnBeforeEnterGame(
    Ecs::World& world, Ecs::EntityManager& entityManager, EGameMode mode,
    std::shared_ptr<Manager::IGameModeInitArgs> initArgs) {
    Forward(StaticHandles<Handles>::Get().mOnBeforeEnterGame_2, world, entityManager, mode, initArgs);
}

void IDynamicECSManagerAdapter::Adapter::OnEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager,
                                                     EGameMode mode,
                                                     std::shared_ptr<Manager::IGameModeInitArgs> initArgs) {
    Forward(StaticHandles<Handles>::Get().mOnEnterGame_3, world, entityManager, mode, initArgs);
}

void IDynamicECSManagerAdapter::Adapter::OnExitGame() {
    Forward(StaticHandles<Handles>::Get().mOnExitGame_4);
}

void IDynamicECSManagerAdapter::Adapter::OnResetGame() {
    Forward(StaticHandles<Handles>::Get().mOnResetGame_5);
}

void IDynamicECSManagerAdapter::Adapter::OnUpdate(float deltaTime) {
    Forward(StaticHandles<Handles>::Get().mOnUpdate_6, deltaTime);
}

void IDynamicECSManagerAdapter::Adapter::ReleaseStaticField() {
    StaticHandles<Handles>::Release();
}

const Runtime::NativeType* IDynamicECSManagerAdapter::BaseHostType() const {
    return &Runtime::TypeOf<Manager::IDynamicECSManager>();
}

const Runtime::NativeType& IDynamicECSManagerAdapter::AdaptorType() const {
    return Runtime::TypeOf<Adapter>();
}

Runtime::Value IDynamicECSManagerAdapter::CreateHostInstance(std::shared_ptr<Script::Object> instance) const {
    return Runtime::Value::Box(std::make_shared<Adapter>(std::move(instance)));
}

}  // namespace qorm
