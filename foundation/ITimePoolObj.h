#pragma once

#include <list>
#include <memory>

namespace Utils {

// Base of the objects an ObjectTimePool keeps under their key. K is the key type.
template <class K>
class ITimePoolObj {
public:
    enum class TimeObjState { to_None = 0, to_Used = 1, to_NotUsed = 2 };

    using NodeList = std::list<std::shared_ptr<ITimePoolObj>>;
    // Where the object stands in a pool's idle list, if anywhere.
    struct Node {
        NodeList* list = nullptr;
        typename NodeList::iterator position;

        void Unlink() {
            if (list != nullptr) {
                list->erase(position);
                list = nullptr;
            }
        }
    };

    ITimePoolObj() : m_Node(std::make_unique<Node>()) {}
    virtual ~ITimePoolObj() = default;
    ITimePoolObj(const ITimePoolObj&) = delete;
    ITimePoolObj& operator=(const ITimePoolObj&) = delete;

    virtual K GetHashKey() const = 0;

    TimeObjState State() const { return m_State; }
    void SetState(TimeObjState state) { m_State = state; }
    // Seconds of real time since start-up when the object was last handed out or released.
    float UsedTime() const { return m_UsedTime; }
    void SetUsedTime(float time) { m_UsedTime = time; }

    bool IsUsed() const { return m_State == TimeObjState::to_Used; }
    bool IsNotUsed() const { return m_State == TimeObjState::to_NotUsed; }
    bool IsInPool() const { return m_State == TimeObjState::to_None; }
    // Null once the object was destroyed for good.
    Node* LinkNode() const { return m_Node.get(); }

    // Resets the object; with isDestroy it can never be listed again.
    void Destroy(bool isDestroy) {
        OnDestroy();
        m_State = TimeObjState::to_None;
        m_UsedTime = 0;
        if (isDestroy && m_Node) {
            m_Node->Unlink();
            m_Node.reset();
        }
    }

protected:
    // A subclass resets its own state here.
    virtual void OnDestroy() {}

private:
    TimeObjState m_State = TimeObjState::to_None;
    float m_UsedTime = 0;
    std::unique_ptr<Node> m_Node;
};

}  // namespace Utils
