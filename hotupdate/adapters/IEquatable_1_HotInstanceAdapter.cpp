#include "hotupdate/adapters/IEquatable_1_HotInstanceAdapter.h"

namespace qorm {

IEquatable_1_HotInstanceAdapter::Adapter::Handles
IEquatable_1_HotInstanceAdapter::Adapter::Handles::Create() {
    return {std::make_shared<CrossBindingMethodInfo>(
        "Equals", std::vector<std::string>{Runtime::TypeOf<Script::Object>().FullName()},
        Runtime::TypeOf<bool>().FullName(),
        std::vector<std::string>{Runtime::TypeOf<IEquatable_1_HotInstance>().FullName()})};
}

bool IEquatable_1_HotInstanceAdapter::Adapter::Equals(const Runtime::Value& other) {
    return Forward(StaticHandles<Handles>::Get().mEquals_0, other).Cast<bool>();
}

void IEquatable_1_HotInstanceAdapter::Adapter::ReleaseStaticField() {
    StaticHandles<Handles>::Release();
}

const Runtime::NativeType* IEquatable_1_HotInstanceAdapter::BaseHostType() const {
    return &Runtime::TypeOf<IEquatable_1_HotInstance>();
}

const Runtime::NativeType& IEquatable_1_HotInstanceAdapter::AdaptorType() const {
    return Runtime::TypeOf<Adapter>();
}

Runtime::Value IEquatable_1_HotInstanceAdapter::CreateHostInstance(
    std::shared_ptr<Script::Object> instance) const {
    return Runtime::Value::Box(std::make_shared<Adapter>(std::move(instance)));
}

}  // namespace qorm
