/*
 * Lets an object of an interpreted class serve native code as an IComparable_1_HotInstance. The
 * description names the interface and the proxy class and wraps an object in a proxy, whose
 * CompareTo goes through the handle shared by the class.
 */
#include "hotupdate/adapters/IComparable_1_HotInstanceAdapter.h"

namespace qorm {

IComparable_1_HotInstanceAdapter::Adapter::Handles
IComparable_1_HotInstanceAdapter::Adapter::Handles::Create() {
    // The handle compares these names as text, so they are taken from the runtime types
    // themselves.
    return {std::make_shared<CrossBindingMethodInfo>(
        "CompareTo", std::vector<std::string>{Runtime::TypeOf<Script::Object>().FullName()},
        Runtime::TypeOf<std::int32_t>().FullName(),
        std::vector<std::string>{Runtime::TypeOf<IComparable_1_HotInstance>().FullName()})};
}

int IComparable_1_HotInstanceAdapter::Adapter::CompareTo(const Runtime::Value& other) {
    // The cast fits because the handle only accepts a method whose result has this type's name.
    return Forward(StaticHandles<Handles>::Get().mCompareTo_0, other).Cast<std::int32_t>();
}

void IComparable_1_HotInstanceAdapter::Adapter::ReleaseStaticField() {
    StaticHandles<Handles>::Release();
}

const Runtime::NativeType* IComparable_1_HotInstanceAdapter::BaseHostType() const {
    return &Runtime::TypeOf<IComparable_1_HotInstance>();
}

const Runtime::NativeType& IComparable_1_HotInstanceAdapter::AdaptorType() const {
    return Runtime::TypeOf<Adapter>();
}

Runtime::Value IComparable_1_HotInstanceAdapter::CreateHostInstance(
    std::shared_ptr<Script::Object> instance) const {
    return Runtime::Value::Box(std::make_shared<Adapter>(std::move(instance)));
}

}  // namespace qorm
