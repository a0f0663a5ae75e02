#pragma once

#include <memory>
#include <vector>

#include "platform/runtime/NativeType.h"
#include "platform/runtime/Value.h"

namespace Script {

class Object;

// A native object that stands for a managed one (a proxy an adaptor made): native code holds and
// calls it like any native object, and it gives back the managed object it stands for.
class IAdapterInstance {
public:
    virtual ~IAdapterInstance() = default;
    virtual const std::shared_ptr<Object>& ILInstance() const = 0;
};
TAVRIX_NATIVE_CLASS(IAdapterInstance, "Script.IAdapterInstance");

// The managed object a value stands for: the object itself, or the one behind a proxy; null for
// anything else.
std::shared_ptr<Object> ManagedObjectOf(const Runtime::Value& value);

// Registered with a domain: objects of the loaded assemblies' classes that implement or derive from
// its host type (a managed type of the same full name; "Script.Object" stands for any type of the
// loaded assemblies among generic arguments) reach native code as the proxy it makes for them.
class CrossBindingAdaptor {
public:
    virtual ~CrossBindingAdaptor() = default;
    // None when BaseHostTypes lists the host types.
    virtual const Runtime::NativeType* BaseHostType() const = 0;
    virtual std::vector<const Runtime::NativeType*> BaseHostTypes() const { return {}; }
    // The proxy class.
    virtual const Runtime::NativeType& AdaptorType() const = 0;
    // The proxy, boxed under its class, which implements IAdapterInstance.
    virtual Runtime::Value CreateHostInstance(std::shared_ptr<Object> instance) const = 0;
};

}  // namespace Script
