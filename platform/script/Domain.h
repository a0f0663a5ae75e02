#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/CrossBindingAdaptor.h"
#include "platform/script/Type.h"

namespace Script {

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

private:
    std::shared_ptr<Detail::DomainState> m_state;
};

}  // namespace Script
