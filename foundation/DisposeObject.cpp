/*
 * Lets the virtual OnFree through once: the public Dispose and Finalize both end in Dispose(bool),
 * which tests and sets one flag. A method whose hotfix slot is set hands its call over before
 * touching that flag.
 */
#include "foundation/DisposeObject.h"

#include <exception>

#include "platform/engine/Log.h"

namespace Utils {

DisposeObject::DisposeObject() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

// Waiving finalisation needs no work here: m_IsDispose already keeps the destructor from freeing again.
void DisposeObject::Dispose() {
    if (hotfix_Dispose_0) {
        return hotfix_Dispose_0.Invoke<void>(this);
    }
    Dispose(true);
}

void DisposeObject::Dispose(bool Diposing) {
    if (hotfix_Dispose_1) {
        return hotfix_Dispose_1.Invoke<void>(this, Diposing);
    }
    if (m_IsDispose) {
        return;
    }
    // Set before OnFree runs, so a Dispose call from inside OnFree returns at once.
    m_IsDispose = true;
    OnFree(Diposing);
}

void DisposeObject::OnFree(bool isManual) {
    if (hotfix_OnFree) {
        return hotfix_OnFree.Invoke<void>(this, isManual);
    }
}

void DisposeObject::Finalize() noexcept {
    try {
        if (hotfix_Finalize) {
            return hotfix_Finalize.Invoke<void>(this);
        }
        Dispose(false);
    } catch (const std::exception& error) {
        Engine::Debug::LogException(error);
    }
}

}  // namespace Utils
