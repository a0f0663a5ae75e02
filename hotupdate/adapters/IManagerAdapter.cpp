#include "hotupdate/adapters/IManagerAdapter.h"

#include "game/GameManager.h"

namespace qorm {

IManagerAdapter::Adapter::Handles IManagerAdapter::Adapter::Handles::Create() {
    const ManagerHandles::Hosts hosts{&Runtime::TypeOf<Manager::IManager>()};
    return {ManagerHandles::OnCreate(hosts), ManagerHandles::OnDestroy(hosts)};
}

void IManagerAdapter::Adapter::OnCreate(Manager::GameManager& manager) {
    Forward(StaticHandles<Handles>::Get().mOnCreate_0, manager);
}

void IManagerAdapter::Adapter::OnDestroy() {
    Forward(StaticHandles<Handles>::Get().mOnDestroy_1);
}

void IManagerAdapter::Adapter::ReleaseStaticField() {
    StaticHandles<Handles>::Release();
}

const Runtime::NativeType* IManagerAdapter::BaseHostType() const {
    return &Runtime::TypeOf<Manager::IManager>();
}

const Runtime::NativeType& IManagerAdapter::AdaptorType() const {
    return Runtime::TypeOf<Adapter>();
}

Runtime::Value IManagerAdapter::CreateHostInstance(std::shared_ptr<Script::Object> instance) const {
    return Runtime::Value::Box(std::make_shared<Adapter>(std::move(instance)));
}

}  // namespace qorm
