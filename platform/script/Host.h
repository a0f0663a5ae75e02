#pragma once

#include <string>

#include "platform/script/NativeCall.h"

namespace Script {

// The process's one CIL runtime. It starts once, on the thread that becomes the only one allowed to
// enter it, and lives until the process ends (the runtime cannot start twice).
class Host {
public:
    // Starts the runtime on first call; later calls only check the thread.
    static void Start();
    static bool IsStarted();
    // Asserts that the runtime has started and that the caller is the thread that started it.
    static void AssertMainThread();
    // A full collection of every generation; moves and frees managed objects.
    static void Collect();

    // Binds the managed extern method `managedName` ("Namespace.Class::Method", marked as an internal
    // call) to `Function`, before managed code first calls it. Parameters and result may be
    // arithmetic, `std::string`, `Runtime::Value` (System.Object) and, for parameters,
    // `std::vector<Runtime::Value>` (object[]). A C++ exception becomes a managed one of the same
    // type name where the runtime has it, else System.Exception.
    template <auto Function>
    static void AddNative(const std::string& managedName) {
        Detail::AddInternalCall(managedName, reinterpret_cast<const void*>(&Detail::Thunk<Function>::Call));
    }
};

}  // namespace Script
