#pragma once

#include <memory>

#include "hotupdate/adapters/AdapterProxy.h"

namespace qorm {

// The comparable interface over managed objects, as native code calls it.
class IComparable_1_HotInstance {
public:
    virtual ~IComparable_1_HotInstance() = default;
    // `other` is a managed object or its proxy.
    virtual int CompareTo(const Runtime::Value& other) = 0;
};
TAVRIX_NATIVE_CLASS(IComparable_1_HotInstance, "System.IComparable`1[Script.Object]");

// Managed classes implementing System.IComparable over a managed type reach native code as an Adapter.
class IComparable_1_HotInstanceAdapter final : public Script::CrossBindingAdaptor {
public:
    class Adapter final : public IComparable_1_HotInstance, public AdapterProxy {
    public:
        using AdapterProxy::AdapterProxy;

        int CompareTo(const Runtime::Value& other) override;

        static void ReleaseStaticField();

    private:
        struct Handles {
            std::shared_ptr<CrossBindingMethodInfo> mCompareTo_0;
            static Handles Create();
        };
    };

    const Runtime::NativeType* BaseHostType() const override;
    const Runtime::NativeType& AdaptorType() const override;
    Runtime::Value CreateHostInstance(std::shared_ptr<Script::Object> instance) const override;
};

TAVRIX_NATIVE_CLASS(IComparable_1_HotInstanceAdapter::Adapter,
                    "qorm.IComparable_1_HotInstanceAdapter+Adapter", IComparable_1_HotInstance,
                    Script::IAdapterInstance);

}  // namespace qorm
