#pragma once

#include <cstddef>
#include <utility>

#include "hotupdate/hook/ObjectArrayPools.h"

namespace IL {

// Holds a pooled argument array of exactly as many elements as values given (1 to 12) and gives it
// back to the pool, cleared, when it goes out of scope.
class Objects {
public:
    template <class... V>
    requires(sizeof...(V) >= 1 && sizeof...(V) <= 12) explicit Objects(V&&... values)
        : m_objs(ObjectArrayPools::New(static_cast<int>(sizeof...(V)))) {
        std::size_t index = 0;
        (((*m_objs)[index++] = Runtime::Value::Box(std::forward<V>(values))), ...);
    }
    ~Objects();
    Objects(const Objects&) = delete;
    Objects& operator=(const Objects&) = delete;

    const ObjectArray& objs() const { return m_objs; }

private:
    ObjectArray m_objs;
};

// The argument array of a call without arguments: one shared empty array, never pooled.
class EmptyObjs {
public:
    const ObjectArray& objs() const { return Emptys(); }

private:
    static const ObjectArray& Emptys();
};

}  // namespace IL
