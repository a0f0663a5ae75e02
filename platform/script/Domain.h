#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/runtime/NativeType.h"
#include "platform/runtime/Value.h"
#include "platform/script/CrossBindingAdaptor.h"
#include "platform/script/Type.h"

namespace Script {

class Object;

// A child domain of the runtime holding the assemblies loaded into it; destroying it unloads them,
// so that a new domain loads them afresh (static fields start again). The support assembly, which
// managed code compiles against, is loaded into every domain. Main thread only.
class Domain {
public:
    explicit Domain(const std::string& name);
    ~Domain();
    Domain(const Domain&) = delete;
    Domain& operator=(const Domain&) = delete;

    // Loads an assembly image. A rejected image is a ManagedException of type
    // "System.BadImageFormatException" and leaves the domain as it was.
    void LoadAssembly(std::span<const std::byte> image, const std::string& name);

    // Every type of the assemblies loaded with LoadAssembly, in load order and, within an assembly,
    // in metadata order (nested types included).
    std::vector<Type> Types() const;
    // A type of this domain by full name ("Outer/Inner" or "Outer+Inner" for nested types),
    // corlib's and the support assembly's included; generic instances by their arguments in
    // brackets or angle brackets ("System.Collections.Generic.List`1[System.Int32]").
    std::optional<Type> FindType(std::string_view fullName) const;

    // From now on, objects of the classes it serves reach native code as its proxies; an object is
    // served by the first adaptor registered whose host type its class implements or derives from.
    void RegisterCrossBindingAdaptor(std::shared_ptr<CrossBindingAdaptor> adaptor);

    // Makes the native delegate of one registered type that calls a managed delegate.
    using DelegateFactory = std::function<Runtime::Value(std::shared_ptr<Object> managed)>;
    // Wraps a native delegate of the convertor's source type in one of its target type.
    using DelegateConvertor = std::function<Runtime::Value(const Runtime::Value& kept)>;
    // An action or function signature: managed delegates may now become native delegates of `type`.
    // A later registration of the same type replaces the earlier.
    void RegisterDelegate(const Runtime::NativeType& type, DelegateFactory factory);
    // Native delegates of `target` are made from the managed delegate as a `source` delegate, which
    // `convert` wraps.
    void RegisterDelegateConvertor(const Runtime::NativeType& target, const Runtime::NativeType& source,
                                   DelegateConvertor convert);
    bool IsDelegateRegistered(const Runtime::NativeType& type) const;
    // The native delegate of `target` that calls the managed delegate `managed`; NotSupportedException
    // for a type neither registered nor converted to, or a convertor whose source is not registered.
    Runtime::Value ToNativeDelegate(std::shared_ptr<Object> managed, const Runtime::NativeType& target) const;

private:
    struct Convertor {
        const Runtime::NativeType* source;
        DelegateConvertor convert;
    };
    std::unordered_map<const Runtime::NativeType*, DelegateFactory> m_delegates;
    std::unordered_map<const Runtime::NativeType*, Convertor> m_convertors;

    std::shared_ptr<Detail::DomainState> m_state;
};

// The domain travels to a replacement of the delegate registration.
TAVRIX_NATIVE_CLASS(Domain, "ILRuntime.Runtime.Enviorment.AppDomain");

}  // namespace Script
