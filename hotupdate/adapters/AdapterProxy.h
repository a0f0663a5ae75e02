#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "hotupdate/adapters/CrossBindingMethodInfo.h"
#include "platform/runtime/Errors.h"
#include "platform/script/CrossBindingAdaptor.h"
#include "platform/script/Object.h"

namespace qorm {

// What every proxy of a managed object shares: the object, its text form and the forwarding of an
// operation through a handle. Equality and hash stay the native object's own identity.
class AdapterProxy : public Script::IAdapterInstance {
public:
    AdapterProxy() = default;
    explicit AdapterProxy(std::shared_ptr<Script::Object> instance) : instance(std::move(instance)) {}

    const std::shared_ptr<Script::Object>& ILInstance() const override { return instance; }

    // The managed class's own "ToString", or the type's full name when it defines none or when that
    // text form calls back into this one. Calls no handle, so it works after release.
    std::string ToString();

protected:
    // A released handle is a null-reference error.
    template <class... A>
    Runtime::Value Forward(const std::shared_ptr<CrossBindingMethodInfo>& handle, A&&... args) const {
        if (!handle) {
            throw Runtime::NullReferenceException("Object reference not set to an instance of an object.");
        }
        std::array<Runtime::Value, sizeof...(A)> values{Runtime::Value::Box(std::forward<A>(args))...};
        return handle->Invoke(instance, values);
    }

    bool isInvokingToString = false;
    std::shared_ptr<Script::Object> instance;
};

// Counts the registrations of the adapters (AllAdapter::Register).
int& Registrations();

// The static handles of a proxy class (a struct of handles with a static `Create`): made at the
// class's first use after each registration of the adapters, shared by its proxies and emptied by
// its ReleaseStaticField until the adapters are registered again.
template <class Handles>
class StaticHandles {
public:
    static const Handles& Get() {
        State& state = Current();
        if (state.registration != Registrations()) {
            state.handles = Handles::Create();
            state.registration = Registrations();
        }
        return state.handles;
    }
    static void Release() {
        Get();
        Current().handles = Handles{};
    }

private:
    struct State {
        Handles handles;
        int registration = -1;
    };
    static State& Current() {
        static State state;
        return state;
    }
};

}  // namespace qorm
