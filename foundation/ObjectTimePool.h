#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

#include "foundation/DisposeObject.h"
#include "foundation/ITimePoolObj.h"
#include "foundation/ObjectPool.h"
#include "foundation/TimerMgr.h"
#include "platform/engine/Application.h"
#include "platform/runtime/Errors.h"

namespace Utils {

// Keyed objects with a grace period: a released object waits under its key, so a new request for
// that key gets the very same object back; after MaxNotUsedTime idle seconds it is reset and moved
// into a plain pool that serves any key. Expiry runs on every unscaled tick of the timer manager.
// Main thread only.
template <class K, class T, class Hash = std::hash<K>>
requires std::derived_from<T, ITimePoolObj<K>> && std::default_initializable<T>
class ObjectTimePool : public DisposeObject {
public:
    // Limits: negative means no bound; maxNotUsedCnt 0 sends released objects straight to the pool.
    ObjectTimePool(int poolMaxCnt, int maxNotUsedCnt, int loopCnt)
        : m_PoolMaxCnt(poolMaxCnt), m_NotUsedMaxCnt(maxNotUsedCnt), m_LoopCnt(loopCnt) {
        m_Timer = TimerMgr::Instance().CreateTimer(0.0f, true, true);
        m_Timer->AddListener(OnTimerEvent(this, &ObjectTimePool::OnTick));
    }
    ~ObjectTimePool() override { Finalize(); }

    float MaxNotUsedTime() const { return m_MaxNotUsedTime; }
    void SetMaxNotUsedTime(float seconds) { m_MaxNotUsedTime = seconds; }

    std::shared_ptr<T> Create(const K& key) {
        if (auto idle = GetFromNotUsed(key)) {
            return idle;
        }
        std::shared_ptr<T> obj = m_InitPool ? m_Pool.GetObject() : std::make_shared<T>();
        MarkUsed(*obj);
        return obj;
    }

    std::shared_ptr<T> GetFromNotUsed(const K& key) {
        const auto found = m_NotUsedHashMap.find(key);
        if (found == m_NotUsedHashMap.end()) {
            return nullptr;
        }
        std::shared_ptr<T> obj = std::move(found->second);
        m_NotUsedHashMap.erase(found);
        Unlink(*obj);
        MarkUsed(*obj);
        return obj;
    }

    bool IsNoDestroy(const K& key) const { return m_NotUsedHashMap.contains(key); }

    // Releases an object: it waits under its key. Releasing a second object of a key that is idle
    // raises the duplicate-key error.
    void Destroy(const std::shared_ptr<T>& obj) { AddToNotUsedList(obj); }

    void Clear(bool isClearPool) {
        auto idle = std::exchange(m_NotUsedList, {});
        m_NotUsedHashMap.clear();
        for (auto& entry : idle) {
            auto obj = std::static_pointer_cast<T>(entry);
            if (auto* node = obj->LinkNode()) {
                node->list = nullptr;  // the idle list is gone
            }
            if (isClearPool) {
                obj->Destroy(true);
            } else {
                InPool(obj);
            }
        }
        if (isClearPool) {
            m_Pool.Clear();
        }
    }

    int GetPoolCount() const { return m_Pool.Count(); }
    int GetNotUsedListCount() const { return static_cast<int>(m_NotUsedList.size()); }
    int PoolMaxCnt() const { return m_PoolMaxCnt; }

    // Real time since start-up of the running application; 0 without one.
    static float GetCurrentTime() {
        const Engine::Application* application = Engine::Application::Current();
        return application ? static_cast<float>(application->GetTime().RealtimeSinceStartup()) : 0.0f;
    }

protected:
    void OnFree(bool /*isManual*/) override {
        if (auto timer = std::exchange(m_Timer, nullptr)) {
            timer->Dispose();
        }
    }

private:
    using State = typename ITimePoolObj<K>::TimeObjState;

    static void MarkUsed(T& obj) {
        obj.SetState(State::to_Used);
        obj.SetUsedTime(GetCurrentTime());
    }

    static void Unlink(T& obj) {
        if (auto* node = obj.LinkNode()) {
            node->Unlink();
        }
    }

    void AddToNotUsedList(const std::shared_ptr<T>& obj) {
        if (!obj || obj->IsNotUsed()) {
            return;
        }
        if (m_NotUsedMaxCnt >= 0) {
            if (GetNotUsedListCount() >= m_NotUsedMaxCnt && !m_NotUsedList.empty()) {
                InPool(std::static_pointer_cast<T>(m_NotUsedList.front()));
            }
            if (m_NotUsedMaxCnt == 0) {
                InPool(obj);
                return;
            }
        }
        const K key = obj->GetHashKey();
        if (obj->LinkNode() && m_NotUsedHashMap.contains(key)) {
            throw Runtime::ArgumentException("An item with the same key has already been added.");
        }
        obj->SetUsedTime(GetCurrentTime());
        obj->SetState(State::to_NotUsed);
        if (auto* node = obj->LinkNode()) {
            node->Unlink();
            node->position = m_NotUsedList.insert(m_NotUsedList.end(), obj);
            node->list = &m_NotUsedList;
            m_NotUsedHashMap.emplace(key, obj);
        }
    }

    void InPool(std::shared_ptr<T> obj) {
        if (!obj || obj->IsInPool()) {
            return;
        }
        if (obj->IsNotUsed()) {
            const auto found = m_NotUsedHashMap.find(obj->GetHashKey());
            if (found != m_NotUsedHashMap.end() && found->second == obj) {
                m_NotUsedHashMap.erase(found);
            }
            Unlink(*obj);
        }
        const bool isDestroy = m_PoolMaxCnt >= 0 && m_Pool.Count() >= m_PoolMaxCnt;
        obj->Destroy(isDestroy);
        if (!isDestroy) {
            if (!m_InitPool) {
                m_Pool.Init(0, nullptr, nullptr);
                m_InitPool = true;
            }
            m_Pool.Store(std::move(obj));
        }
    }

    void OnTick(Timer& /*timer*/, float /*elapsed*/) { UpdateNotUsedList(); }

    // The idle list is ordered by release time, so the pass stops at the first young entry.
    void UpdateNotUsedList() {
        if (m_NotUsedList.empty()) {
            return;
        }
        const float now = GetCurrentTime();
        for (int examined = 0; !m_NotUsedList.empty(); ++examined) {
            if (m_LoopCnt >= 0 && examined >= m_LoopCnt) {
                break;
            }
            auto oldest = std::static_pointer_cast<T>(m_NotUsedList.front());
            if (now - oldest->UsedTime() < m_MaxNotUsedTime) {
                break;
            }
            InPool(std::move(oldest));
        }
    }

    float m_MaxNotUsedTime = 30.0f;
    std::unordered_map<K, std::shared_ptr<T>, Hash> m_NotUsedHashMap;
    typename ITimePoolObj<K>::NodeList m_NotUsedList;
    ObjectPool<T> m_Pool;
    int m_PoolMaxCnt;
    int m_NotUsedMaxCnt;
    int m_LoopCnt;
    bool m_InitPool = false;
    std::shared_ptr<ITimer> m_Timer;
};

}  // namespace Utils
