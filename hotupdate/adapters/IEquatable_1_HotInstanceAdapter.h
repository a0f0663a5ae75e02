#pragma once

#include <memory>

#include "hotupdate/adapters/AdapterProxy.h"

namespace qorm {

// The equatable interface over managed objects, as native code calls it.
class IEquatable_1_HotInstance {
public:
    virtual ~IEquatable_1_HotInstance() = default;
    // `other` is a managed object or its proxy.
    virtual bool Equals(const Runtime::Value& other) = 0;
};
TAVRIX_NATIVE_CLASS(IEquatable_1_HotInstance, "System.IEquatable`1[Script.Object]");

// Managed classes implementing System.IEquatable over a managed type reach native code as an Adapter.
class IEquatable_1_HotInstanceAdapter final : public Script::CrossBindingAdaptor {
public:
    class Adapter final : public IEquatable_1_HotInstance, public AdapterProxy {
    public:
        using AdapterProxy::AdapterProxy;

        bool Equals(const Runtime::Value& other) override;

        static void ReleaseStaticField();

    private:
        struct Handles {
            std::shared_ptr<CrossBindingMethodInfo> mEquals_0;
            static Handles Create();
        };
    };

    const Runtime::NativeType* BaseHostType() const override;
    const Runtime::NativeType& AdaptorType() const override;
    Runtime::Value CreateHostInstance(std::shared_ptr<Script::Object> instance) const override;
};

TAVRIX_NATIVE_CLASS(IEquatable_1_HotInstanceAdapter::Adapter, "qorm.IEquatable_1_HotInstanceAdapter+Adapter",
                    IEquatable_1_HotInstance, Script::IAdapterInstance);

}  // namespace qorm
