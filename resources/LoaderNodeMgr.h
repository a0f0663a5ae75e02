#pragma once

#include <any>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_set>

#include "foundation/StructComparser.h"
#include "foundation/Timer.h"
#include "hotupdate/hook/HookSlot.h"
#include "resources/AsyncOperationMgr.h"
#include "resources/LinkedList.h"
#include "resources/LoaderNode.h"
#include "resources/ResourceCacheType.h"

namespace NsLib::ResMgr {

// Hands queued typed loads to the resource facade one at a time, a fixed pause of unscaled time
// apart, so a burst of requests spreads over time. Main thread only; driven by the timer manager.
class LoaderNodeMgr {
public:
    explicit LoaderNodeMgr(float loadDelayTime);
    LoaderNodeMgr(const LoaderNodeMgr&) = delete;
    LoaderNodeMgr& operator=(const LoaderNodeMgr&) = delete;
    // Gives the timer back with the queue.
    ~LoaderNodeMgr();

    // A request for a (file, kind) already waiting takes nothing new but answers this caller too.
    void AddNode(const std::string& fileName, ResourceCacheType cacheType, std::type_index resType,
                 bool isAsync, std::any callBack);
    template <class T>
    void AddNode(const std::string& fileName, ResourceCacheType cacheType, bool isAsync,
                 const LoaderNode::OnLoadProgress<T>& callBack) {
        AddNode(fileName, cacheType, typeid(T), isAsync, std::any(callBack));
    }
    void OnLoaderTime(Timer& timer, float delta);
    // Drops every waiting request unanswered; the timer keeps running.
    void Clear();

    int Count() const;

private:
    TAVRIX_HOOKABLE(LoaderNodeMgr, "NsLib.ResMgr.LoaderNodeMgr");
    TAVRIX_HOTFIX_CTOR(float);
    TAVRIX_HOTFIX_NAMED(
        AddNode, "AddNode",
        static_cast<void (LoaderNodeMgr::*)(const std::string&, ResourceCacheType, std::type_index, bool,
                                            std::any)>(&LoaderNodeMgr::AddNode));
    TAVRIX_HOTFIX(OnLoaderTime);
    TAVRIX_HOTFIX(Clear);
    TAVRIX_HOTFIX_GET(Count);

    LinkedList<std::shared_ptr<LoaderNode>> m_LoadList;
    std::unordered_set<AsyncLoadKey, Utils::StructComparser<AsyncLoadKey>,
                       Utils::StructComparser<AsyncLoadKey>>
        m_LoadingHash;
    std::shared_ptr<Timer> m_Timer;
    float m_LoadDelayTime;
    float m_LastDelayTime = 0.0f;
};

}  // namespace NsLib::ResMgr
