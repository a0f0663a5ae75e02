#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "hotupdate/hook/DelegateBridge.h"
#include "hotupdate/hook/HookSlot.h"
#include "hotupdate/hook/Objects.h"
#include "hotupdate/reflection/TypeInfo.h"

namespace qorm {

// The native side of a replacement's handle on the native method it replaces: every call through
// it empties the hook slot, so that the hooked method runs its native body, and afterwards puts the
// handle's own bridge back, whatever the slot held meanwhile. Errors inside are logged and give
// null. Interpreted code holds it through the managed `qorm.Hotfix`. Main thread only.
class Hotfix {
public:
    Hotfix(::IL::HookSlot* field, std::optional<IL::MethodInfo> method,
           std::shared_ptr<::IL::DelegateBridge> bridge);
    // Looks up the slot `fieldName` and the method `methodName` of `type` and the static method
    // `replacementName` of `replacement`, and installs the replacement. A failed step is logged and
    // leaves what was found so far: without slot every call fails, without bridge each call leaves
    // the slot empty.
    Hotfix(const IL::TypeInfo& type, const std::string& fieldName, const std::string& methodName,
           const IL::TypeInfo& replacement, const std::string& replacementName);
    // The slot "__Hotfix_" and the name, the method and the replacement of that name.
    Hotfix(const IL::TypeInfo& type, const std::string& name, const IL::TypeInfo& replacement);

    void Run(const std::function<void()>& action);
    Runtime::Value Run(const std::function<Runtime::Value()>& function);
    // `instance` is null for a static method; null for a method without result.
    Runtime::Value Invoke(const Runtime::Value& instance, std::span<Runtime::Value> args);
    // The arguments travel in a pooled array of exactly their count, given back however it ends.
    template <class... O>
    requires(sizeof...(O) <= 10) Runtime::Value Invoke(const Runtime::Value& instance, O&&... objs) {
        if constexpr (sizeof...(O) == 0) {
            return Invoke(instance, std::span<Runtime::Value>(*::IL::EmptyObjs().objs()));
        } else {
            const ::IL::Objects holder(std::forward<O>(objs)...);
            return Invoke(instance, std::span<Runtime::Value>(*holder.objs()));
        }
    }
    // Empties the slot for good.
    void Release();

    ::IL::HookSlot* field() const { return m_field; }
    const std::optional<IL::MethodInfo>& method() const { return m_method; }
    const std::shared_ptr<::IL::DelegateBridge>& bridge() const { return m_bridge; }

    // Binds the managed `qorm.Hotfix`'s calls into this class; before managed code first makes one.
    static void AddNatives();

private:
    // Empties the slot, runs `call` in a guard and puts the bridge back.
    Runtime::Value Guarded(const std::function<Runtime::Value()>& call);

    ::IL::HookSlot* m_field = nullptr;
    std::optional<IL::MethodInfo> m_method;
    std::shared_ptr<::IL::DelegateBridge> m_bridge;
};

TAVRIX_NATIVE_CLASS(Hotfix, "qorm.Hotfix");

}  // namespace qorm
