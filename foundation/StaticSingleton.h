#pragma once

#include <memory>

// Base of the process-wide services: StaticSingleton<T> gives T one instance, made on first use and
// kept until the process ends. Created without a lock: the services live on the main thread.
template <class T>
class StaticSingleton {
public:
    static T& Instance() {
        if (!s_instance) {
            s_instance = std::make_unique<T>();
        }
        return *s_instance;
    }
    static T& GetInstance() { return Instance(); }
    static T& CreateInstance() { return Instance(); }
    static bool HasInstance() { return s_instance != nullptr; }

protected:
    StaticSingleton() = default;

private:
    static inline std::unique_ptr<T> s_instance;
};
