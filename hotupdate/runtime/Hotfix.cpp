#include "hotupdate/runtime/Hotfix.h"

#include <cstddef>
#include <exception>
#include <string>
#include <utility>

#include "hotupdate/hook/L.h"
#include "hotupdate/reflection/Help.h"
#include "hotupdate/runtime/ScriptMethodInfo.h"
#include "platform/runtime/Errors.h"
#include "platform/script/Host.h"
#include "platform/script/Object.h"

namespace qorm {
namespace {

[[noreturn]] void ThrowNull() {
    throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
}

std::shared_ptr<Hotfix> Handle(const Runtime::Value& native) {
    auto hotfix = native.Cast<std::shared_ptr<Hotfix>>();
    if (!hotfix) {
        ThrowNull();
    }
    return hotfix;
}

// A managed delegate, invoked without arguments.
Runtime::Value CallDelegate(const Runtime::Value& callback) {
    const auto object = callback.Cast<std::shared_ptr<Script::Object>>();
    if (!object) {
        ThrowNull();
    }
    return object->Invoke("Invoke", {});
}

Runtime::Value New(Runtime::Value field, Runtime::Value method, Runtime::Value bridge) {
    std::optional<IL::MethodInfo> nativeMethod;
    if (!method.IsNull()) {
        nativeMethod = method.Cast<IL::MethodInfo>();
    }
    return Runtime::Value::Box(
        std::make_shared<Hotfix>(field.Cast<::IL::HookSlot*>(), std::move(nativeMethod),
                                 bridge.Cast<std::shared_ptr<::IL::DelegateBridge>>()));
}

Runtime::Value Create(std::string type, std::string fieldName, std::string methodName,
                      std::string replacement, std::string replacementName) {
    return Runtime::Value::Box(std::make_shared<Hotfix>(IL::Help::GetTypeByFullName(type), fieldName,
                                                        methodName, IL::Help::GetTypeByFullName(replacement),
                                                        replacementName));
}

void RunAction(Runtime::Value native, Runtime::Value action) {
    Handle(native)->Run([&] { CallDelegate(action); });
}

Runtime::Value RunFunction(Runtime::Value native, Runtime::Value function) {
    return Handle(native)->Run(std::function<Runtime::Value()>([&] { return CallDelegate(function); }));
}

Runtime::Value InvokeArray(Runtime::Value native, Runtime::Value instance, std::vector<Runtime::Value> args) {
    return Handle(native)->Invoke(instance, args);
}

template <class... O>
Runtime::Value InvokeObjects(Runtime::Value native, Runtime::Value instance, O... objs) {
    return Handle(native)->Invoke(instance, std::move(objs)...);
}

void ReleaseHandle(Runtime::Value native) {
    Handle(native)->Release();
}

template <std::size_t>
using Object = Runtime::Value;

template <std::size_t... I>
void AddInvoke(std::index_sequence<I...>) {
    Script::Host::AddNative<&InvokeObjects<Object<I>...>>("qorm.Hotfix::Invoke" +
                                                          std::to_string(sizeof...(I)));
}

template <std::size_t... N>
void AddInvokes(std::index_sequence<N...>) {
    (AddInvoke(std::make_index_sequence<N>{}), ...);
}

}  // namespace

Hotfix::Hotfix(::IL::HookSlot* field, std::optional<IL::MethodInfo> method,
               std::shared_ptr<::IL::DelegateBridge> bridge)
    : m_field(field), m_method(std::move(method)), m_bridge(std::move(bridge)) {}

Hotfix::Hotfix(const IL::TypeInfo& type, const std::string& fieldName, const std::string& methodName,
               const IL::TypeInfo& replacement, const std::string& replacementName) {
    if (type.Native()) {
        m_field = ::IL::HookSlot::Find(type.FullName(), fieldName);
    }
    if (!m_field) {
        L::LogErrorFormat("type field:{0}.{1} not find!", type.FullName(), fieldName);
        return;
    }
    if (const IL::MethodInfo* method = IL::Help::GetMethod(type, methodName)) {
        m_method = *method;
    } else {
        L::LogErrorFormat("type method {0}.{1} not find!", type.FullName(), methodName);
        return;
    }
    const IL::MethodInfo* target = IL::Help::GetMethod(replacement, replacementName);
    if (!target) {
        L::LogErrorFormat("{0}.{1} Replace {2}.{3}", type.FullName(), methodName, replacement.Name(),
                          replacementName);
        return;
    }
    if (!target->IsStatic()) {
        L::LogErrorFormat("Hotfix type:{0} funName:{1} methodInfo is not static!", replacement.FullName(),
                          replacementName);
        return;
    }
    m_bridge = std::make_shared<::IL::DelegateBridge>(std::make_shared<ScriptMethodInfo>(*target));
    m_field->SetBridge(m_bridge);
    L::LogFormat("{0}.{1} Replace {2}.{3}", type.FullName(), methodName, replacement.Name(), replacementName);
}

Hotfix::Hotfix(const IL::TypeInfo& type, const std::string& name, const IL::TypeInfo& replacement)
    : Hotfix(type, "__Hotfix_" + name, name, replacement, name) {}

Runtime::Value Hotfix::Guarded(const std::function<Runtime::Value()>& call) {
    if (!m_field) {
        ThrowNull();
    }
    m_field->SetBridge(nullptr);
    Runtime::Value result;
    try {
        result = call();
    } catch (const std::exception& error) {
        L::LogException(error);
    }
    m_field->SetBridge(m_bridge);
    return result;
}

void Hotfix::Run(const std::function<void()>& action) {
    Guarded([&] {
        action();
        return Runtime::Value();
    });
}

Runtime::Value Hotfix::Run(const std::function<Runtime::Value()>& function) {
    return Guarded(function);
}

Runtime::Value Hotfix::Invoke(const Runtime::Value& instance, std::span<Runtime::Value> args) {
    return Guarded([&] {
        if (!m_method) {
            ThrowNull();
        }
        return m_method->Invoke(instance, args);
    });
}

void Hotfix::Release() {
    if (m_field) {
        m_field->SetBridge(nullptr);
    }
}

void Hotfix::AddNatives() {
    static bool added = false;
    if (added) {
        return;
    }
    added = true;
    Script::Host::AddNative<&New>("qorm.Hotfix::New");
    Script::Host::AddNative<&Create>("qorm.Hotfix::Create");
    Script::Host::AddNative<&RunAction>("qorm.Hotfix::RunAction");
    Script::Host::AddNative<&RunFunction>("qorm.Hotfix::RunFunction");
    Script::Host::AddNative<&InvokeArray>("qorm.Hotfix::InvokeArray");
    AddInvokes(std::make_index_sequence<11>{});
    Script::Host::AddNative<&ReleaseHandle>("qorm.Hotfix::Release");
}

}  // namespace qorm
