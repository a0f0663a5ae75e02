#include "hotupdate/adapters/IComparer_1_HotInstanceAdapter.h"

#include <array>

namespace qorm {

int IComparer_1_HotInstanceAdapter::Adapter::Compare(const Runtime::Value& x, const Runtime::Value& y) {
    if (!method_Compare) {
        for (Script::Method& method : instance->GetType().Methods()) {
            if (method.Name() == "Compare") {
                method_Compare = std::move(method);
                break;
            }
        }
    }
    if (!method_Compare) {
        throw Runtime::NotSupportedException("The type " + instance->GetType().FullName() +
                                             " declares no method Compare.");
    }
    std::array<Runtime::Value, 2> args{x, y};
    return method_Compare->Invoke(Runtime::Value::Box(instance), args).Cast<std::int32_t>();
}

const Runtime::NativeType* IComparer_1_HotInstanceAdapter::BaseHostType() const {
    return &Runtime::TypeOf<IComparer_1_HotInstance>();
}

const Runtime::NativeType& IComparer_1_HotInstanceAdapter::AdaptorType() const {
    return Runtime::TypeOf<Adapter>();
}

Runtime::Value IComparer_1_HotInstanceAdapter::CreateHostInstance(
    std::shared_ptr<Script::Object> instance) const {
    return Runtime::Value::Box(std::make_shared<Adapter>(std::move(instance)));
}

}  // namespace qorm
