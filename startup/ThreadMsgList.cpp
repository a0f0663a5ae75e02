#include "startup/ThreadMsgList.h"

#include <utility>

#include "foundation/Timer.h"
#include "foundation/TimerMgr.h"

namespace NsHttpClient {

ThreadMsgList::ThreadMsgList() : m_Timer(TimerMgr::Instance().CreateTimer(0, true, true)) {
    m_Timer->AddListener(::OnTimerEvent(this, &ThreadMsgList::OnTimerEvent));
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

ThreadMsgList::~ThreadMsgList() {
    Finalize();
}

void ThreadMsgList::ClearMsgList() {
    if (hotfix_ClearMsgList) {
        return hotfix_ClearMsgList.Invoke<void>(this);
    }
    std::lock_guard lock(m_Lock);
    while (const std::shared_ptr<IThreadMsg> msg = TakeFirst()) {
        msg->Release();
    }
}

void ThreadMsgList::OnFree(bool isManual) {
    if (hotfix_OnFree) {
        return hotfix_OnFree.Invoke<void>(this, isManual);
    }
    if (const std::shared_ptr<ITimer> timer = std::exchange(m_Timer, nullptr)) {
        timer->Dispose();
    }
    ClearMsgList();
}

std::shared_ptr<IThreadMsg> ThreadMsgList::TakeFirst() {
    IThreadMsg::Node* const node = m_MsgList.First();
    if (!node) {
        return nullptr;
    }
    std::shared_ptr<IThreadMsg> msg = std::move(node->Value);
    m_MsgList.Remove(*node);
    return msg;
}

void ThreadMsgList::OnTimerEvent(Timer& timer, float elapsed) {
    if (hotfix_OnTimerEvent) {
        return hotfix_OnTimerEvent.Invoke<void>(this, timer, elapsed);
    }
    std::shared_ptr<IThreadMsg> msg;
    {
        std::lock_guard lock(m_Lock);
        msg = TakeFirst();
    }
    if (!msg) {
        return;
    }
    msg->DoCallMsg();
    msg->Release();
}

}  // namespace NsHttpClient
