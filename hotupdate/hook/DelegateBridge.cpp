/*
 * Runs the list form of a hooked call as a session over one shared argument list and one stored
 * result. Start makes the list, Invoke boxes it as the single argument and keeps the result, and
 * both must be read before the end drops them.
 */
#include "hotupdate/hook/DelegateBridge.h"

const Runtime::NativeType& Runtime::NativeTypeOf<std::vector<Runtime::Value>>::Get() {
    static const NativeType& type =
        NativeType::ClassType<std::vector<Value>>("System.Collections.Generic.List`1[System.Object]");
    return type;
}

namespace IL {

Runtime::Value DelegateBridge::InvokeReplacement(std::span<Runtime::Value> args) const {
    if (!m_methodInfo) {
        throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
    }
    return m_methodInfo->Invoke(args);
}

void DelegateBridge::ThrowNoSession() {
    throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
}

void DelegateBridge::InvokeSessionStart() {
    m_paramList = std::make_shared<std::vector<Runtime::Value>>();
}

void DelegateBridge::Invoke(int) {
    // A fresh one-element array: the list form does not use the pool.
    std::vector<Runtime::Value> args{Runtime::Value::Box(m_paramList)};
    m_result = InvokeReplacement(args);
}

void DelegateBridge::InvokeSessionEnd() {
    // Without a list, InParam, InParams and OutParam throw until the next start.
    m_paramList.reset();
    m_result = {};
}

}  // namespace IL
