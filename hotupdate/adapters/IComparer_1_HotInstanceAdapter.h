#pragma once

#include <memory>
#include <optional>

#include "hotupdate/adapters/AdapterProxy.h"

namespace qorm {

// The comparer interface over managed objects, as native code calls it.
class IComparer_1_HotInstance {
public:
    virtual ~IComparer_1_HotInstance() = default;
    // Each a managed object or its proxy.
    virtual int Compare(const Runtime::Value& x, const Runtime::Value& y) = 0;
};
TAVRIX_NATIVE_CLASS(IComparer_1_HotInstance, "System.Collections.Generic.IComparer`1[Script.Object]");

// Managed comparers over a managed type reach native code as an Adapter; registered by nothing in
// the system.
class IComparer_1_HotInstanceAdapter final : public Script::CrossBindingAdaptor {
public:
    class Adapter final : public IComparer_1_HotInstance, public AdapterProxy {
    public:
        using AdapterProxy::AdapterProxy;

        // The first "Compare" that the managed class itself declares, whatever its parameters; a
        // class that only inherits one fails with NotSupportedException, looked up again each call.
        int Compare(const Runtime::Value& x, const Runtime::Value& y) override;

    private:
        std::optional<Script::Method> method_Compare;
    };

    const Runtime::NativeType* BaseHostType() const override;
    const Runtime::NativeType& AdaptorType() const override;
    Runtime::Value CreateHostInstance(std::shared_ptr<Script::Object> instance) const override;
};

TAVRIX_NATIVE_CLASS(IComparer_1_HotInstanceAdapter::Adapter, "qorm.IComparer_1_HotInstanceAdapter+Adapter",
                    IComparer_1_HotInstance, Script::IAdapterInstance);

}  // namespace qorm
