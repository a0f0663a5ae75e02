/*
 * Produces the text form of a managed object and holds the counter by which StaticHandles notices
 * a new registration.
 */
#include "hotupdate/adapters/AdapterProxy.h"

#include <optional>

namespace qorm {

int& Registrations() {
    static int registrations = 0;
    return registrations;
}

std::string AdapterProxy::ToString() {
    const Script::Type type = instance->GetType();
    const std::optional<Script::Method> own = type.FindMethod("ToString", 0);
    if (!own || !own->DeclaringType().IsInLoadedAssembly() || isInvokingToString) {
        return type.FullName();
    }
    isInvokingToString = true;
    try {
        std::string text = instance->Invoke("ToString", {}).Cast<std::string>();
        isInvokingToString = false;
        return text;
    } catch (...) {
        // Reset on failure too, or later calls would return only the type name.
        isInvokingToString = false;
        throw;
    }
}

}  // namespace qorm
