#pragma once

#include <string>

#include "hotupdate/hook/HookSlot.h"
#include "platform/script/Domain.h"

namespace TavrixLogic {

// The system's share of the delegate signatures and convertors that interpreted code needs to hand
// its methods to native code as callbacks.
class TavrixAdaptor {
public:
    TavrixAdaptor();

    // Not read by the system.
    static inline const std::string filePath = "Data/";
    static inline const std::string dllFile = "TavrixHotFix";
    // The entry type the loader instantiates.
    static inline const std::string entryClass = "Tavrix.Main";

    // Registers every row of `TavrixDelegates()` in order with the domain's delegate registry.
    static void RegisterDelegates(Script::Domain* domain);

private:
    TAVRIX_HOOKABLE(TavrixAdaptor, "TavrixLogic.TavrixAdaptor");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(RegisterDelegates);
};

}  // namespace TavrixLogic
