/*
 * Wraps an interpreted enumerator in a native object that finds each operation by name on the
 * interpreted class and invokes it there. Operations go through Call, which has Find resolve the
 * slot once and gives an empty value when no method matches. RoutineAdapter itself names the host
 * interfaces and creates the wrappers.
 */
#include "hotupdate/components/RoutineAdapter.h"

#include "platform/runtime/Errors.h"
#include "platform/script/Type.h"

namespace qorm {

RoutineAdapter::Adaptor::Adaptor(std::shared_ptr<Script::Object> instance)
    : AdapterProxy(std::move(instance)) {}

const std::optional<Script::Method>& RoutineAdapter::Adaptor::Find(Resolved& slot,
                                                                   std::initializer_list<const char*> names) {
    if (!slot.got) {
        slot.got = true;
        const Script::Type type = instance->GetType();
        // The first match wins. If a class has only the explicit get_Current, the first name
        // leaves the slot empty and the second one fills it.
        for (const char* name : names) {
            if ((slot.method = type.FindMethod(name, 0))) {
                break;
            }
        }
    }
    return slot.method;
}

Runtime::Value RoutineAdapter::Adaptor::Call(Resolved& slot, std::initializer_list<const char*> names) {
    const std::optional<Script::Method>& method = Find(slot, names);
    if (!method) {
        return {};
    }
    return method->Invoke(Runtime::Value::Box(instance), {});
}

Runtime::Value RoutineAdapter::Adaptor::Current() {
    return Call(mCurrentMethod, {"get_Current", "System.Collections.IEnumerator.get_Current"});
}

void RoutineAdapter::Adaptor::Dispose() {
    Call(mDisposeMethod, {"Dispose", "System.IDisposable.Dispose"});
}

bool RoutineAdapter::Adaptor::MoveNext() {
    // Checked before the call so that a missing method ends the enumeration; Call alone would
    // return an empty value, which the type check below would turn into an exception.
    if (!Find(mMoveNextMethod, {"MoveNext"})) {
        return false;
    }
    const Runtime::Value result = Call(mMoveNextMethod, {"MoveNext"});
    // The type must match exactly: an integer 1 is an error, not true.
    if (result.Type() != &Runtime::TypeOf<bool>()) {
        throw Runtime::InvalidCastException("Specified cast is not valid.");
    }
    return result.Cast<bool>();
}

void RoutineAdapter::Adaptor::Reset() {
    Call(mResetMethod, {"Reset"});
}

std::vector<const Runtime::NativeType*> RoutineAdapter::BaseHostTypes() const {
    return {&Runtime::TypeOf<IEnumerator_1_Object>(), &Runtime::TypeOf<IEnumerator>(),
            &Runtime::TypeOf<IDisposable>()};
}

const Runtime::NativeType& RoutineAdapter::AdaptorType() const {
    return Runtime::TypeOf<Adaptor>();
}

// Each wrapper starts with empty slots, so lookups are repeated per object, even for objects of
// one class.
Runtime::Value RoutineAdapter::CreateHostInstance(std::shared_ptr<Script::Object> instance) const {
    return Runtime::Value::Box(std::make_shared<Adaptor>(std::move(instance)));
}

}  // namespace qorm
