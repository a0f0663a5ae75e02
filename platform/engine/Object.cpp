/*
 * Numbers objects and carries out their destruction, either scheduled with the owning application
 * or at once through the virtual DestroyNow(). Absent handles are ignored.
 */
#include "platform/engine/Object.h"

#include <atomic>
#include <cmath>

#include "platform/engine/Application.h"
#include "platform/engine/Ptr.h"

namespace Engine {
namespace {

int32_t NextInstanceId() {
    // Atomic, so objects made on several threads get distinct ids; relaxed order is enough because
    // no other data is published through the counter.
    static std::atomic<int32_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

Object::Object() : m_instanceId(NextInstanceId()) {}

Object::Object(std::string name) : m_instanceId(NextInstanceId()), m_name(std::move(name)) {}

Application* Object::OwningApplication() const {
    return Application::Current();
}

void Object::DestroyNow() {
    MarkDestroyed();
}

void Object::Destroy(const Ptr<Object>& object, float delay) {
    Object* target = object.Get();
    if (!target) {
        return;
    }
    if (Application* application = target->OwningApplication()) {
        // A negative, infinite or NaN delay becomes 0.
        application->ScheduleDestroy(object, std::isfinite(delay) && delay > 0.0f ? delay : 0.0f);
    } else {
        target->DestroyNow();
    }
}

void Object::DestroyImmediate(const Ptr<Object>& object) {
    if (Object* target = object.Get()) {
        target->DestroyNow();
    }
}

}  // namespace Engine
