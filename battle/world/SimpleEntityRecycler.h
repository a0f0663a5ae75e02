#pragma once

#include <algorithm>
#include <vector>

#include "platform/ecs/Entity.h"
#include "platform/ecs/NativeArray.h"
#include "platform/ecs/NativeQueue.h"

// A first-in first-out pool of disabled entities.
struct SimpleEntityRecycler {
    Ecs::NativeQueue<Ecs::Entity> m_queue;

    SimpleEntityRecycler() = default;
    explicit SimpleEntityRecycler(Ecs::Allocator allocator) : m_queue(allocator) {}

    bool IsCreated() const { return m_queue.IsCreated(); }
    void Dispose() { m_queue.Dispose(); }
    int Count() const { return m_queue.Count(); }
    Ecs::NativeQueue<Ecs::Entity>::ParallelWriter GetParallelWriter() const {
        return m_queue.AsParallelWriter();
    }
    // Up to `size` entities, taken in queue order; the caller frees the array.
    Ecs::NativeArray<Ecs::Entity> AllocateBySize(int size, Ecs::Allocator allocator) {
        Ecs::NativeArray<Ecs::Entity> taken(std::min(size, m_queue.Count()), allocator);
        for (Ecs::Entity& e : taken)
            e = m_queue.Dequeue();
        return taken;
    }
    // The same, appended to `taken` (whose memory the caller keeps); returns how many were taken.
    int AllocateBySize(int size, std::vector<Ecs::Entity>& taken) {
        const int count = std::min(size, m_queue.Count());
        for (int i = 0; i < count; ++i)
            taken.push_back(m_queue.Dequeue());
        return count;
    }
};
