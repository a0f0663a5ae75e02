#pragma once

#include <memory>
#include <mutex>
#include <utility>

#include "foundation/ObjectPool.h"
#include "platform/runtime/Delegate.h"
#include "resources/LinkedList.h"

namespace NsHttpClient {

// A message a worker thread queues for the main thread.
class IThreadMsg {
public:
    using Node = NsLib::ResMgr::LinkedListNode<std::shared_ptr<IThreadMsg>>;

    virtual ~IThreadMsg() = default;
    virtual const std::shared_ptr<Node>& ListNode() const = 0;
    virtual void DoCallMsg() = 0;
    virtual void Release() = 0;
};

// A pooled message of one data type, with its own queue node made once and reused. The pool of a
// type is process-wide and has its own lock, so queues of any lock may share it.
template <class T>
class ThreadMsg : public IThreadMsg, public std::enable_shared_from_this<ThreadMsg<T>> {
public:
    using OnMsgCallback = Runtime::Delegate<void(T)>;

    ThreadMsg() : m_ListNode(std::make_shared<IThreadMsg::Node>()) {}

    static std::shared_ptr<ThreadMsg> Create(T data, OnMsgCallback onMsg) {
        std::shared_ptr<ThreadMsg> msg;
        {
            std::lock_guard lock(s_PoolLock);
            if (!m_InitPool) {
                m_InitPool = true;
                m_Pool.Init(0, nullptr, nullptr);
            }
            msg = m_Pool.GetObject();
        }
        msg->Data = std::move(data);
        msg->OnMsg = std::move(onMsg);
        return msg;
    }

    const std::shared_ptr<IThreadMsg::Node>& ListNode() const override { return m_ListNode; }

    void DoCallMsg() override {
        if (OnMsg) {
            OnMsg(Data);
        }
    }

    void Release() override {
        Data = T();
        OnMsg = OnMsgCallback();
        std::lock_guard lock(s_PoolLock);
        m_Pool.Store(this->shared_from_this());
    }

    T Data{};
    OnMsgCallback OnMsg;

private:
    static inline Utils::ObjectPool<ThreadMsg> m_Pool;
    static inline bool m_InitPool = false;
    static inline std::mutex s_PoolLock;
    std::shared_ptr<IThreadMsg::Node> m_ListNode;
};

}  // namespace NsHttpClient
