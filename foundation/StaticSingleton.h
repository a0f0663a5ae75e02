#pragma once

#include <atomic>
#include <memory>
#include <mutex>

// Base of the process-wide services: StaticSingleton<T> gives T one instance, made on first use and
// kept until the process ends. The services live on the main thread, but a few (the file-path
// service) are first reached from worker threads, so the first creation is guarded; later reads are
// one atomic load.
template <class T>
class StaticSingleton {
public:
    static T& Instance() {
        if (T* instance = s_instance.load(std::memory_order_acquire)) {
            return *instance;
        }
        std::lock_guard lock(s_createLock);
        if (!s_owner) {
            s_owner = std::make_unique<T>();
            s_instance.store(s_owner.get(), std::memory_order_release);
        }
        return *s_owner;
    }
    static T& GetInstance() { return Instance(); }
    static T& CreateInstance() { return Instance(); }
    static bool HasInstance() { return s_instance.load(std::memory_order_acquire) != nullptr; }

protected:
    StaticSingleton() = default;

    // For test fixtures only: forgets the instance so the next use makes a fresh one.
    static void ResetInstance() {
        std::lock_guard lock(s_createLock);
        s_instance.store(nullptr, std::memory_order_release);
        s_owner.reset();
    }

private:
    static inline std::unique_ptr<T> s_owner;
    static inline std::atomic<T*> s_instance{nullptr};
    static inline std::mutex s_createLock;
};
