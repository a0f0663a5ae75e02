#include "platform/script/CrossBindingAdaptor.h"

#include "platform/script/Object.h"

namespace Script {

std::shared_ptr<Object> ManagedObjectOf(const Runtime::Value& value) {
    if (value.Kind() != Runtime::ValueKind::Object) {
        return nullptr;
    }
    if (value.Type() == &Runtime::TypeOf<Object>()) {
        return value.Cast<std::shared_ptr<Object>>();
    }
    if (value.Type()->IsAssignableTo(Runtime::TypeOf<IAdapterInstance>())) {
        return value.Cast<IAdapterInstance*>()->ILInstance();
    }
    return nullptr;
}

}  // namespace Script
