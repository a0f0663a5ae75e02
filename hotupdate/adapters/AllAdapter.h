#pragma once

#include "platform/script/Domain.h"

namespace qorm {

// The adapters of the system's native interfaces and lists, through which managed objects reach
// native code as proxies. The comparer and enumerable adapters are registered by nothing. Main
// thread only.
class AllAdapter {
public:
    // Registers one description of each adapter with the domain, in order; the proxies' handles are
    // made again at their first use.
    static void Register(Script::Domain& domain);
    // Empties every proxy class's static handles: a proxy's forwarded call is then a null-reference
    // error until the next registration.
    static void Release();
};

}  // namespace qorm
