/*
 * Applies the delegate registrations to a script domain in table order, unless a hotfix is set for
 * RegisterDelegates, which then runs in place of the whole loop.
 */
#include "hotupdate/adapters/TavrixAdaptor.h"

#include "hotupdate/adapters/DelegateTable.h"

namespace TavrixLogic {

TavrixAdaptor::TavrixAdaptor() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

void TavrixAdaptor::RegisterDelegates(Script::Domain* domain) {
    if (hotfix_RegisterDelegates) {
        return hotfix_RegisterDelegates.Invoke<void>(domain);
    }
    for (const DelegateRegistration& registration : TavrixDelegates()) {
        registration.apply(*domain);
    }
}

}  // namespace TavrixLogic
