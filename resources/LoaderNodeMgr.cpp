#include "resources/LoaderNodeMgr.h"

#include <limits>
#include <utility>

#include "foundation/TimerMgr.h"

namespace NsLib::ResMgr {

LoaderNodeMgr::LoaderNodeMgr(float loadDelayTime)
    : m_Timer(TimerMgr::Instance().CreateTimer(false, 0.0f, true, true)), m_LoadDelayTime(loadDelayTime) {
    m_Timer->AddListener(OnTimerEvent(this, &LoaderNodeMgr::OnLoaderTime));
}

LoaderNodeMgr::~LoaderNodeMgr() {
    Clear();
    m_Timer->Stop();
    m_Timer->ClearAllListener();
    m_Timer->Dispose();
}

void LoaderNodeMgr::AddNode(const std::string& fileName, ResourceCacheType cacheType, std::type_index resType,
                            bool isAsync, std::any callBack) {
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

void LoaderNodeMgr::OnLoaderTime(Timer& /*timer*/, float delta) {
    if (!m_LoadList.First()) {
        m_LastDelayTime = 0.0f;
        return;
    }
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
    m_LoadingHash.clear();
    while (auto* head = m_LoadList.First()) {
        const std::shared_ptr<LoaderNode> node = std::exchange(head->Value, nullptr);
        m_LoadList.Remove(*head);
        node->Destroy();
    }
}

}  // namespace NsLib::ResMgr
