#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/NativeType.h"

namespace Engine {

class Application;
template <class T>
class Ptr;

// Base of everything the engine can destroy. Objects live in shared ownership (owners hold
// std::shared_ptr, observers hold Ptr); a destroyed object reads as absent through every Ptr.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the process; never reused.
    int32_t GetInstanceID() const { return m_instanceId; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    bool IsDestroyed() const { return m_destroyed; }

    // Destroys at the end of the current frame, or `delay` scaled seconds later; nothing for an absent
    // object. Without a running application the object is destroyed at once.
    static void Destroy(const Ptr<Object>& object, float delay = 0.0f);
    static void DestroyImmediate(const Ptr<Object>& object);

protected:
    // The application whose frames defer this object's destruction; null for free-standing objects.
    virtual Application* OwningApplication() const;
    // Runs the destruction now; overrides deliver their callbacks and then call the base.
    virtual void DestroyNow();
    void MarkDestroyed() { m_destroyed = true; }

private:
    friend class Application;

    int32_t m_instanceId;
    std::string m_name;
    bool m_destroyed = false;
};

TAVRIX_NATIVE_CLASS(Object, "Engine.Object");

}  // namespace Engine
