#include "foundation/DisposeObject.h"

#include <exception>

#include "platform/engine/Log.h"

namespace Utils {

// Waiving finalisation needs no work here: m_IsDispose already keeps the destructor from freeing again.
void DisposeObject::Dispose() {
    Dispose(true);
}

void DisposeObject::Dispose(bool Diposing) {
    if (m_IsDispose) {
        return;
    }
    m_IsDispose = true;
    OnFree(Diposing);
}

void DisposeObject::OnFree(bool /*isManual*/) {}

void DisposeObject::Finalize() noexcept {
    try {
        Dispose(false);
    } catch (const std::exception& error) {
        Engine::Debug::LogException(error);
    }
}

}  // namespace Utils
