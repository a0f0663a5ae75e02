#pragma once

#include "hotupdate/hook/HookSlot.h"

namespace Utils {

// Disposable base: OnFree runs exactly once, from Dispose (isManual true) or from finalisation
// (isManual false). The destructor is the finaliser; a base destructor cannot reach a derived
// OnFree, so every class that overrides OnFree calls Finalize() from its own destructor.
class DisposeObject {
public:
    DisposeObject();
    DisposeObject(const DisposeObject&) = delete;
    DisposeObject& operator=(const DisposeObject&) = delete;
    virtual ~DisposeObject() = default;

    virtual void Dispose();

    bool IsDispose() const { return m_IsDispose; }

protected:
    void Dispose(bool Diposing);
    virtual void OnFree(bool isManual);

    // For derived destructors. An error from OnFree is logged: a destructor cannot pass it on.
    void Finalize() noexcept;

    bool m_IsDispose = false;

private:
    TAVRIX_HOOKABLE(DisposeObject, "Utils.DisposeObject");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX_OVERLOAD(Dispose, 0, void());
    TAVRIX_HOTFIX_OVERLOAD(Dispose, 1, void(bool));
    TAVRIX_HOTFIX(OnFree);
    TAVRIX_HOTFIX(Finalize);
};

}  // namespace Utils
