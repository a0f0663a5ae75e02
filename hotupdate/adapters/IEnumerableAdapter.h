#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hotupdate/adapters/AdapterProxy.h"

namespace qorm {

// The runtime's enumeration interfaces, as native code calls them; members of the same name in two
// interfaces carry the interface in their C++ name.
class IEnumerator_1_HotInstance {
public:
    virtual ~IEnumerator_1_HotInstance() = default;
    // A managed object, its proxy or null.
    virtual Runtime::Value HotCurrent() = 0;
};
TAVRIX_NATIVE_CLASS(IEnumerator_1_HotInstance, "System.Collections.Generic.IEnumerator`1[Script.Object]");

class IEnumerable_1_Object {
public:
    virtual ~IEnumerable_1_Object() = default;
    virtual Runtime::Value GetEnumerator() = 0;
};
TAVRIX_NATIVE_CLASS(IEnumerable_1_Object, "System.Collections.Generic.IEnumerable`1[System.Object]");

class IEnumerable_1_HotInstance {
public:
    virtual ~IEnumerable_1_HotInstance() = default;
    virtual std::shared_ptr<IEnumerator_1_HotInstance> GetHotEnumerator() = 0;
};
TAVRIX_NATIVE_CLASS(IEnumerable_1_HotInstance, "System.Collections.Generic.IEnumerable`1[Script.Object]");

class IEnumerable {
public:
    virtual ~IEnumerable() = default;
    virtual Runtime::Value GetPlainEnumerator() = 0;
};
TAVRIX_NATIVE_CLASS(IEnumerable, "System.Collections.IEnumerable");

class IEnumerator_1_Object {
public:
    virtual ~IEnumerator_1_Object() = default;
    virtual Runtime::Value Current() = 0;
};
TAVRIX_NATIVE_CLASS(IEnumerator_1_Object, "System.Collections.Generic.IEnumerator`1[System.Object]");

class IEnumerator {
public:
    virtual ~IEnumerator() = default;
    virtual bool MoveNext() = 0;
    virtual Runtime::Value PlainCurrent() = 0;
    virtual void Reset() = 0;
};
TAVRIX_NATIVE_CLASS(IEnumerator, "System.Collections.IEnumerator");

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};
TAVRIX_NATIVE_CLASS(IDisposable, "System.IDisposable");

// Managed enumerables and enumerators reach native code as an Adapter; registered by nothing in the
// system. Its handles belong to each proxy: the explicitly implemented members are found by their
// qualified names on the object's own class.
class IEnumerableAdapter final : public Script::CrossBindingAdaptor {
public:
    class Adapter final : public IEnumerable_1_Object,
                          public IEnumerable,
                          public IEnumerable_1_HotInstance,
                          public IEnumerator_1_Object,
                          public IDisposable,
                          public IEnumerator,
                          public IEnumerator_1_HotInstance,
                          public AdapterProxy {
    public:
        Adapter();
        explicit Adapter(std::shared_ptr<Script::Object> instance);

        Runtime::Value GetEnumerator() override;
        Runtime::Value GetPlainEnumerator() override;
        // Null stays null; anything but an enumerator of managed objects is an invalid-cast error.
        std::shared_ptr<IEnumerator_1_HotInstance> GetHotEnumerator() override;
        Runtime::Value Current() override;
        void Dispose() override;
        bool MoveNext() override;
        Runtime::Value PlainCurrent() override;
        void Reset() override;
        // Null passes; anything but a managed object is an invalid-cast error.
        Runtime::Value HotCurrent() override;
        // Not the managed object's: the native class's name.
        std::string ToString() const;

    private:
        using Handle = std::shared_ptr<CrossBindingMethodInfo>;
        Handle mMoveNext, mGetEnumerator_0, mGetEnumerator_1, mReset, mDispose, mCurrent_0, mCurrent_1;
    };

    const Runtime::NativeType* BaseHostType() const override { return nullptr; }
    std::vector<const Runtime::NativeType*> BaseHostTypes() const override;
    const Runtime::NativeType& AdaptorType() const override;
    Runtime::Value CreateHostInstance(std::shared_ptr<Script::Object> instance) const override;
};

TAVRIX_NATIVE_CLASS(IEnumerableAdapter::Adapter, "qorm.IEnumerableAdapter+Adapter", IEnumerable_1_Object,
                    IEnumerable, IEnumerable_1_HotInstance, IEnumerator_1_Object, IDisposable, IEnumerator,
                    IEnumerator_1_HotInstance, Script::IAdapterInstance);

}  // namespace qorm
