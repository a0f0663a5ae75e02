#pragma once

#include <memory>
#include <mutex>
#include <vector>

namespace GameNet {

// One process-wide, locked, last-in-first-out pool of free instances per pooled class.
template <class T>
class ObjectPool {
public:
    static std::shared_ptr<T> createObject() {
        {
            const std::lock_guard lock(s_lock);
            if (!_objects.empty()) {
                std::shared_ptr<T> item = std::move(_objects.back());
                _objects.pop_back();
                return item;
            }
        }
        return std::make_shared<T>();
    }

    // Neither clears the item nor refuses duplicates; the classes' own reclaimObject clears first.
    static void reclaimObject(std::shared_ptr<T> item) {
        const std::lock_guard lock(s_lock);
        _objects.push_back(std::move(item));
    }

private:
    static inline std::mutex s_lock;
    static inline std::vector<std::shared_ptr<T>> _objects;
};

}  // namespace GameNet
