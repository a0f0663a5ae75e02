#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/engine/Object.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/NativeType.h"
#include "platform/runtime/Value.h"

namespace Engine {

// Observing handle on an engine object: reads as absent (equal to null) once the object is destroyed
// or freed. Dereferencing an absent handle raises the null-reference error.
template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* object) : m_object(object) {
        if (object) {
            m_life = static_cast<const Object*>(object)->weak_from_this();
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ptr(const std::shared_ptr<U>& object) : Ptr(static_cast<T*>(object.get())) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ptr(const Ptr<U>& other) : m_life(other.m_life), m_object(other.m_object) {}

    T* Get() const {
        return (m_object && !m_life.expired() && !m_object->IsDestroyed()) ? m_object : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    template <class U>
    bool operator==(const Ptr<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    template <class U>
    friend class Ptr;

    T& Checked() const {
        T* object = Get();
        if (!object) {
            throw Runtime::NullReferenceException("The object has been destroyed or was never set.");
        }
        return *object;
    }

    std::weak_ptr<const Object> m_life;
    T* m_object = nullptr;
};

}  // namespace Engine

// To hooks and reflection an engine handle stands for the object it observes.
template <class T>
struct Runtime::NativeTypeOf<Engine::Ptr<T>> : Runtime::NativeTypeOf<T*> {};
template <class T>
struct Runtime::ObjectHandle<Engine::Ptr<T>> {
    using Object = T;
    static T* Get(const Engine::Ptr<T>& handle) { return handle.Get(); }
    static Engine::Ptr<T> From(T* object) { return Engine::Ptr<T>(object); }
};
