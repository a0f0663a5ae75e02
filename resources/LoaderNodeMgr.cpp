/*
 * Queues typed loads and runs at most one per timer tick, with a pause after each. AddNode keeps
 * the list and the key set in step: a new (file, kind) enters both, a repeat joins the waiting
 * request. OnLoaderTime takes the head out of both before loading it, so a callback may queue the
 * same key again. A request and its list node hold each other while linked, so removal has to
 * clear the node's Value.
 */
#include "resources/LoaderNodeMgr.h"

#include <limits>
#include <utility>

#include "foundation/TimerMgr.h"

namespace NsLib::ResMgr {

LoaderNodeMgr::LoaderNodeMgr(float loadDelayTime)
    : m_Timer(TimerMgr::Instance().CreateTimer(false, 0.0f, true, true)), m_LoadDelayTime(loadDelayTime) {
    // The listener points at this manager, so the destructor has to take it off the timer.
    m_Timer->AddListener(OnTimerEvent(this, &LoaderNodeMgr::OnLoaderTime));
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this, loadDelayTime);
    }
}

LoaderNodeMgr::~LoaderNodeMgr() {
    Clear();
    m_Timer->Stop();
    m_Timer->ClearAllListener();
    m_Timer->Dispose();
}

void LoaderNodeMgr::AddNode(const std::string& fileName, ResourceCacheType cacheType, std::type_index resType,
                            bool isAsync, std::any callBack) {
    if (hotfix_AddNode) {
        return hotfix_AddNode.Invoke<void>(this, fileName, cacheType, resType, isAsync, callBack);
    }
    AsyncLoadKey key{fileName, resType};
    if (m_LoadingHash.contains(key)) {
        for (auto* link = m_LoadList.First(); link; link = link->Next()) {
            LoaderNode& waiting = *link->Value;
            if (waiting.ResType() == resType && waiting.ResFileName() == fileName) {
                waiting.AddCallBack(std::move(callBack));
                return;
            }
        }
        return;
    }
    const auto node = LoaderNode::Create(fileName, cacheType, resType, isAsync, std::move(callBack));
    m_LoadingHash.insert(std::move(key));
    node->LinkNode()->Value = node;
    m_LoadList.AddLast(node->LinkNode());
}

void LoaderNodeMgr::OnLoaderTime(Timer& timer, float delta) {
    if (hotfix_OnLoaderTime) {
        return hotfix_OnLoaderTime.Invoke<void>(this, timer, delta);
    }
    if (!m_LoadList.First()) {
        m_LastDelayTime = 0.0f;
        return;
    }
    // With a pause of 0.1 and ticks of 0.04 the countdown goes 0.06, 0.02, -0.02, and the third
    // tick loads. An empty queue resets it to 0, so the next request loads on the first tick after
    // it.
    if (m_LastDelayTime >= std::numeric_limits<float>::denorm_min()) {
        m_LastDelayTime -= delta;
        if (m_LastDelayTime > 0.0f) {
            return;
        }
    }
    // An overrun is not carried over into the next pause.
    m_LastDelayTime = m_LoadDelayTime;
    auto* head = m_LoadList.First();
    const std::shared_ptr<LoaderNode> node = std::exchange(head->Value, nullptr);
    m_LoadList.Remove(*head);
    m_LoadingHash.erase(AsyncLoadKey{node->ResFileName(), node->ResType()});
    node->DoLoad();
    node->Destroy();
}

void LoaderNodeMgr::Clear() {
    if (hotfix_Clear) {
        return hotfix_Clear.Invoke<void>(this);
    }
    m_LoadingHash.clear();
    while (auto* head = m_LoadList.First()) {
        const std::shared_ptr<LoaderNode> node = std::exchange(head->Value, nullptr);
        m_LoadList.Remove(*head);
        node->Destroy();
    }
}

int LoaderNodeMgr::Count() const {
    if (hotfix_get_Count) {
        return hotfix_get_Count.Invoke<int>(this);
    }
    return m_LoadList.Count();
}

}  // namespace NsLib::ResMgr
