#include "hotupdate/adapters/IEnumerableAdapter.h"

#include <string>

namespace qorm {
namespace {

std::vector<std::string> HostNames() {
    std::vector<std::string> names;
    for (const Runtime::NativeType* type : IEnumerableAdapter().BaseHostTypes()) {
        names.push_back(type->FullName());
    }
    return names;
}

std::shared_ptr<CrossBindingMethodInfo> Make(const char* name, const char* result) {
    return std::make_shared<CrossBindingMethodInfo>(name, std::vector<std::string>{}, result, HostNames());
}

}  // namespace

IEnumerableAdapter::Adapter::Adapter() : Adapter(nullptr) {}

IEnumerableAdapter::Adapter::Adapter(std::shared_ptr<Script::Object> instance)
    : AdapterProxy(std::move(instance)),
      mMoveNext(Make("MoveNext", "System.Boolean")),
      mGetEnumerator_0(Make("System.Collections.Generic.IEnumerable<System.Object>.GetEnumerator",
                            "System.Collections.Generic.IEnumerator`1[System.Object]")),
      mGetEnumerator_1(
          Make("System.Collections.IEnumerable.GetEnumerator", "System.Collections.IEnumerator")),
      mReset(Make("System.Collections.IEnumerator.Reset", "System.Void")),
      mDispose(Make("System.IDisposable.Dispose", "System.Void")),
      mCurrent_0(Make("System.Collections.Generic.IEnumerator<System.Object>.get_Current", "System.Object")),
      mCurrent_1(Make("System.Collections.IEnumerator.get_Current", "System.Object")) {}

Runtime::Value IEnumerableAdapter::Adapter::GetEnumerator() {
    return Forward(mGetEnumerator_0);
}

Runtime::Value IEnumerableAdapter::Adapter::GetPlainEnumerator() {
    return Forward(mGetEnumerator_1);
}

std::shared_ptr<IEnumerator_1_HotInstance> IEnumerableAdapter::Adapter::GetHotEnumerator() {
    return Forward(mGetEnumerator_1).Cast<std::shared_ptr<IEnumerator_1_HotInstance>>();
}

Runtime::Value IEnumerableAdapter::Adapter::Current() {
    return Forward(mCurrent_0);
}

void IEnumerableAdapter::Adapter::Dispose() {
    Forward(mDispose);
}

bool IEnumerableAdapter::Adapter::MoveNext() {
    return Forward(mMoveNext).Cast<bool>();
}

Runtime::Value IEnumerableAdapter::Adapter::PlainCurrent() {
    return Forward(mCurrent_1);
}

void IEnumerableAdapter::Adapter::Reset() {
    Forward(mReset);
}

Runtime::Value IEnumerableAdapter::Adapter::HotCurrent() {
    Runtime::Value current = Forward(mCurrent_1);
    if (!current.IsNull() && current.Type() != &Runtime::TypeOf<Script::Object>() &&
        !current.Type()->IsAssignableTo(Runtime::TypeOf<Script::IAdapterInstance>())) {
        throw Runtime::InvalidCastException("Specified cast is not valid.");
    }
    return current;
}

std::string IEnumerableAdapter::Adapter::ToString() const {
    return Runtime::TypeOf<Adapter>().FullName();
}

std::vector<const Runtime::NativeType*> IEnumerableAdapter::BaseHostTypes() const {
    return {&Runtime::TypeOf<IEnumerable_1_Object>(),
            &Runtime::TypeOf<IEnumerable_1_HotInstance>(),
            &Runtime::TypeOf<IEnumerable>(),
            &Runtime::TypeOf<IEnumerator_1_Object>(),
            &Runtime::TypeOf<IEnumerator_1_HotInstance>(),
            &Runtime::TypeOf<IEnumerator>(),
            &Runtime::TypeOf<IDisposable>()};
}

const Runtime::NativeType& IEnumerableAdapter::AdaptorType() const {
    return Runtime::TypeOf<Adapter>();
}

Runtime::Value IEnumerableAdapter::CreateHostInstance(std::shared_ptr<Script::Object> instance) const {
    return Runtime::Value::Box(std::make_shared<Adapter>(std::move(instance)));
}

}  // namespace qorm
