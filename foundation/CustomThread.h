#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "foundation/DisposeObject.h"
#include "foundation/ITimer.h"
#include "foundation/Timer.h"
#include "hotupdate/hook/HookSlot.h"

namespace Utils {

// The platform's thread-state codes that the wrapper keeps as its own status.
enum class ThreadState : std::int32_t { Running = 0, Unstarted = 8, AbortRequested = 128, Aborted = 256 };
TAVRIX_NATIVE_TYPE(ThreadState, "System.Threading.ThreadState");

// One platform thread that calls Execute over and over until asked to stop; a check on every
// unscaled timer tick notices the end and runs End once on the main thread. There is no thread
// abort: Abort is a stop request that the loop sees before its next Execute. Owned through
// std::shared_ptr: while started, its end-check timer keeps it alive.
class CustomThread : public DisposeObject, public std::enable_shared_from_this<CustomThread> {
public:
    CustomThread();
    ~CustomThread() override;

    // Main thread.
    void Start();
    // Any thread; a request only, nothing waits.
    void Abort();
    bool IsThreadRuning() const;
    ThreadState LocalThreadState() const;
    void SetLocalThreadState(ThreadState state);

protected:
    // Main thread, once per started thread.
    virtual void End();
    // The worker.
    virtual void Execute();
    void OnFree(bool isManual) override;
    void CallEnd();
    void OnCheckEndStatus(Timer& timer, float elapsed);

private:
    void ThreadProc();
    void DisposeEndCheck();

    TAVRIX_HOOKABLE(CustomThread, "Utils.CustomThread", DisposeObject);
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(Start);
    TAVRIX_HOTFIX(Abort);
    TAVRIX_HOTFIX(IsThreadRuning);
    TAVRIX_HOTFIX_GET(LocalThreadState);
    TAVRIX_HOTFIX_SET(LocalThreadState);
    TAVRIX_HOTFIX(End);
    TAVRIX_HOTFIX(Execute);
    TAVRIX_HOTFIX(OnFree);
    TAVRIX_HOTFIX(CallEnd);
    TAVRIX_HOTFIX(OnCheckEndStatus);
    TAVRIX_HOTFIX(ThreadProc);

    std::thread m_Thread;
    mutable std::mutex m_Mutex;
    // Both under m_Mutex. m_Alive stands for "the platform reports the thread running", which the
    // worker cannot read from m_Thread while the main thread may be assigning it.
    ThreadState m_ThreadStatus = ThreadState::Unstarted;
    bool m_Alive = false;
    std::shared_ptr<ITimer> m_Time;
    bool m_IsCallEnd = false;
};

}  // namespace Utils
