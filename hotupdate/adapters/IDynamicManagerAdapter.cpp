#include "hotupdate/adapters/IDynamicManagerAdapter.h"

#include "game/GameManager.h"

namespace qorm {

IDynamicManagerAdapter::Adapter::Handles IDynamicManagerAdapter::Adapter::Handles::Create() {
    const ManagerHandles::Hosts hosts{&Runtime::TypeOf<Manager::IDynamicManager>(),
                                      &Runtime::TypeOf<Manager::IManager>(),
                                      &Runtime::TypeOf<Manager::IUpdater>()};
    return {ManagerHandles::OnCreate(hosts), ManagerHandles::OnDestroy(hosts),
            ManagerHandles::OnUpdate(hosts)};
}

void IDynamicManagerAdapter::Adapter::OnCreate(Manager::GameManager& manager) {
    Forward(StaticHandles<Handles>::Get().mOnCreate_0, manager);
}

void IDynamicManagerAdapter::Adapter::OnDestroy() {
    Forward(StaticHandles<Handles>::Get().mOnDestroy_1);
}

void IDynamicManagerAdapter::Adapter::OnUpdate(float deltaTime) {
    Forward(StaticHandles<Handles>::Get().mOnUpdate_2, deltaTime);
}

void IDynamicManagerAdapter::Adapter::ReleaseStaticField() {
    StaticHandles<Handles>::Release();
}

const Runtime::NativeType* IDynamicManagerAdapter::BaseHostType() const {
    return &Runtime::TypeOf<Manager::IDynamicManager>();
}

const Runtime::NativeType& IDynamicManagerAdapter::AdaptorType() const {
    return Runtime::TypeOf<Adapter>();
}

Runtime::Value IDynamicManagerAdapter::CreateHostInstance(std::shared_ptr<Script::Object> instance) const {
    return Runtime::Value::Box(std::make_shared<Adapter>(std::move(instance)));
}

}  // namespace qorm
