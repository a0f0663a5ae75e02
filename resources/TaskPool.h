#pragma once

#include <memory>

#include "foundation/ObjectPool.h"

namespace NsLib::ResMgr {

// The pool that a pooled task kind T keeps of itself: set up on first use with no pre-made tasks and
// T::PoolReset as its reset, and a flag on each task (T::m_IsInPool) so that a task released twice
// rests in the pool once.
template <class T>
class TaskPool {
public:
    static std::shared_ptr<T> GetNewTask() {
        if (!s_UsePool) {
            return std::make_shared<T>();
        }
        InitPool();
        std::shared_ptr<T> task = s_Pool.GetObject();
        task->m_IsInPool = false;
        return task;
    }
    static void InitPool() {
        if (!s_PoolInited) {
            s_PoolInited = true;
            s_Pool.Init(0, nullptr, &T::PoolReset);
        }
    }
    static void InPool(const std::shared_ptr<T>& task) {
        if (!task || !s_UsePool || task->m_IsInPool) {
            return;
        }
        InitPool();
        s_Pool.Store(task);
        task->m_IsInPool = true;
    }
    static int GetPoolCount() { return s_Pool.Count(); }

private:
    static inline bool s_UsePool = true;
    static inline bool s_PoolInited = false;
    static inline Utils::ObjectPool<T> s_Pool;
};

}  // namespace NsLib::ResMgr
