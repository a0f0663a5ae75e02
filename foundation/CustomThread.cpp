/*
 * Runs Execute repeatedly on a worker thread and reports its end through a timer. Start creates
 * the timer and launches the worker; Abort merely requests a stop, which the loop notices between
 * two Execute calls. When the loop has ended, the timer callback or OnFree calls End, whichever
 * comes first. The thread state and the alive flag are shared between threads and guarded by the
 * mutex.
 */
#include "foundation/CustomThread.h"

#include <chrono>
#include <exception>
#include <utility>

#include "foundation/TimerMgr.h"
#include "platform/engine/Log.h"

namespace Utils {

CustomThread::CustomThread() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

CustomThread::~CustomThread() {
    Finalize();
}

void CustomThread::Start() {
    if (hotfix_Start) {
        return hotfix_Start.Invoke<void>(this);
    }
    if (!m_Time) {
        m_Time = TimerMgr::Instance().CreateTimer(0.0f, true, true);
        // The timer keeps this object alive until the end check disposes it.
        m_Time->AddListener(OnTimerEvent([self = shared_from_this()](Timer& timer, float elapsed) {
            self->OnCheckEndStatus(timer, elapsed);
        }));
    }
    // A worker whose loop has ended stays joinable until OnFree joins it, and assigning over a
    // joinable std::thread would terminate the program.
    if (!m_Thread.joinable()) {
        m_IsCallEnd = false;
        {
            // The state must be set before the launch, because the worker's first loop check reads
            // it and would otherwise leave at once.
            std::lock_guard lock(m_Mutex);
            m_ThreadStatus = ThreadState::Running;
            m_Alive = true;
        }
        m_Thread = std::thread([this] { ThreadProc(); });
    }
    m_IsDispose = false;
}

void CustomThread::Abort() {
    if (hotfix_Abort) {
        return hotfix_Abort.Invoke<void>(this);
    }
    std::lock_guard lock(m_Mutex);
    // Only a running worker is marked, so a state of Aborted, which the end check waits for, is
    // not overwritten.
    if (m_ThreadStatus == ThreadState::Running) {
        m_ThreadStatus = ThreadState::AbortRequested;
    }
}

bool CustomThread::IsThreadRuning() const {
    if (hotfix_IsThreadRuning) {
        return hotfix_IsThreadRuning.Invoke<bool>(this);
    }
    std::lock_guard lock(m_Mutex);
    return m_Alive && m_ThreadStatus == ThreadState::Running;
}

ThreadState CustomThread::LocalThreadState() const {
    if (hotfix_get_LocalThreadState) {
        return hotfix_get_LocalThreadState.Invoke<ThreadState>(this);
    }
    std::lock_guard lock(m_Mutex);
    return m_ThreadStatus;
}

void CustomThread::SetLocalThreadState(ThreadState state) {
    if (hotfix_set_LocalThreadState) {
        return hotfix_set_LocalThreadState.Invoke<void>(this, state);
    }
    std::lock_guard lock(m_Mutex);
    m_ThreadStatus = state;
}

void CustomThread::ThreadProc() {
    if (hotfix_ThreadProc) {
        return hotfix_ThreadProc.Invoke<void>(this);
    }
    while (IsThreadRuning()) {
        try {
            Execute();
        } catch (const std::exception& error) {
            // An escaped error ends the worker like a stop request, so End still runs.
            Engine::Debug::LogException(error);
            break;
        } catch (...) {
            Engine::Debug::LogError("CustomThread: Execute raised an unknown error");
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Published as the worker's last step, so whoever sees Aborted knows Execute will not be
    // called again by this loop.
    std::lock_guard lock(m_Mutex);
    m_ThreadStatus = ThreadState::Aborted;
    m_Alive = false;
}

void CustomThread::OnFree(bool isManual) {
    if (hotfix_OnFree) {
        return hotfix_OnFree.Invoke<void>(this, isManual);
    }
    const bool hadThread = m_Thread.joinable();
    if (hadThread) {
        Abort();
        // A thread that joins itself raises a system error instead of returning.
        if (m_Thread.get_id() == std::this_thread::get_id()) {
            m_Thread.detach();  // disposed from its own Execute: the loop ends after this call
        } else {
            // Abort has released the mutex by now, which the worker needs in order to see the
            // request and finish.
            m_Thread.join();
        }
    }
    DisposeEndCheck();
    m_Thread = std::thread();
    if (hadThread) {
        CallEnd();
    }
}

void CustomThread::CallEnd() {
    if (hotfix_CallEnd) {
        return hotfix_CallEnd.Invoke<void>(this);
    }
    if (m_IsCallEnd) {
        return;
    }
    // Set before End runs, so a nested call from inside End returns at once.
    m_IsCallEnd = true;
    End();
}

void CustomThread::OnCheckEndStatus(Timer& timer, float elapsed) {
    if (hotfix_OnCheckEndStatus) {
        return hotfix_OnCheckEndStatus.Invoke<void>(this, timer, elapsed);
    }
    if (LocalThreadState() == ThreadState::Aborted) {
        CallEnd();
        DisposeEndCheck();
    }
}

void CustomThread::End() {
    if (hotfix_End) {
        return hotfix_End.Invoke<void>(this);
    }
}

void CustomThread::Execute() {
    if (hotfix_Execute) {
        return hotfix_Execute.Invoke<void>(this);
    }
}

void CustomThread::DisposeEndCheck() {
    // The member is emptied before Dispose, so a repeated or nested call finds no timer, while the
    // local pointer keeps it alive until Dispose returns.
    if (auto timer = std::exchange(m_Time, nullptr)) {
        timer->Dispose();
    }
}

}  // namespace Utils
