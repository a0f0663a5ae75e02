#pragma once

#include <memory>
#include <mutex>

#include "foundation/DisposeObject.h"
#include "foundation/Timer.h"
#include "hotupdate/hook/HookSlot.h"
#include "resources/LinkedList.h"
#include "startup/ThreadMsg.h"

namespace NsHttpClient {

// Carries messages from any thread to the main thread, one per unscaled tick, in queueing order.
// Messages still queued when it is disposed are released, never run.
class ThreadMsgList : public Utils::DisposeObject {
public:
    ThreadMsgList();
    ~ThreadMsgList() override;

    // Any thread.
    template <class T>
    void CreateThreadMsg(T data, typename ThreadMsg<T>::OnMsgCallback onMsg) {
        std::shared_ptr<IThreadMsg> msg = ThreadMsg<T>::Create(std::move(data), std::move(onMsg));
        const std::shared_ptr<IThreadMsg::Node> node = msg->ListNode();
        std::lock_guard lock(m_Lock);
        node->Value = std::move(msg);
        m_MsgList.AddLast(node);
    }

    void ClearMsgList();

protected:
    void OnFree(bool isManual) override;

private:
    // Unlinks the first message; none for an empty queue. Under m_Lock.
    std::shared_ptr<IThreadMsg> TakeFirst();
    void OnTimerEvent(Timer& timer, float elapsed);

    TAVRIX_HOOKABLE(ThreadMsgList, "NsHttpClient.ThreadMsgList", Utils::DisposeObject);
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(ClearMsgList);
    TAVRIX_HOTFIX(OnFree);
    TAVRIX_HOTFIX(OnTimerEvent);

    NsLib::ResMgr::LinkedList<std::shared_ptr<IThreadMsg>> m_MsgList;
    mutable std::mutex m_Lock;
    std::shared_ptr<ITimer> m_Timer;
};

}  // namespace NsHttpClient
