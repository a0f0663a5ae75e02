#pragma once

#include <algorithm>
#include <vector>

#include "platform/ecs/Entity.h"
#include "platform/ecs/NativeArray.h"
#include "platform/ecs/NativeQueue.h"

// A first-in first-out pool of switched-off entities: copies share one queue. Switching an entity off
// when it enters and on when it leaves is the caller's business. Main thread only, but for the
// parallel writer, whose job must have completed before the main thread takes from the pool.
struct SimpleEntityRecycler {
    Ecs::NativeQueue<Ecs::Entity> m_queue;

    SimpleEntityRecycler() = default;
    explicit SimpleEntityRecycler(Ecs::Allocator allocator) : m_queue(allocator) {}

    bool IsCreated() const { return m_queue.IsCreated(); }
    // A recycler never constructed is left alone; the pooled entities are not destroyed.
    void Dispose() { m_queue.Dispose(); }
    int Count() const { return m_queue.Count(); }
    // The oldest entity; false, with a null entity, when the pool is empty.
    bool TryGet(Ecs::Entity& entity) {
        entity = Ecs::Entity::Null();
        return m_queue.TryDequeue(entity);
    }
    void Recycle(Ecs::Entity entity) { m_queue.Enqueue(entity); }
    Ecs::NativeQueue<Ecs::Entity>::ParallelWriter GetParallelWriter() const {
        return m_queue.AsParallelWriter();
    }
    // Up to `size` entities, oldest first; the caller frees the array.
    Ecs::NativeArray<Ecs::Entity> AllocateBySize(int size, Ecs::Allocator allocator) {
        Ecs::NativeArray<Ecs::Entity> taken(std::clamp(size, 0, m_queue.Count()), allocator);
        for (Ecs::Entity& e : taken)
            e = m_queue.Dequeue();
        return taken;
    }
    // The same, appended to `taken` (whose memory the caller keeps); returns how many were taken.
    int AllocateBySize(int size, std::vector<Ecs::Entity>& taken) {
        const int count = std::clamp(size, 0, m_queue.Count());
        for (int i = 0; i < count; ++i)
            taken.push_back(m_queue.Dequeue());
        return count;
    }
};
