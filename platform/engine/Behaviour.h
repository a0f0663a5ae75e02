#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WorldObject.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// A script component. The application calls, each at most when it applies and in this order: Awake
// once when its object is first active in the hierarchy; OnEnable whenever it becomes enabled and
// active; Start once, before its first FixedUpdate or Update; FixedUpdate on each fixed step and
// Update once a frame while enabled and active; OnDisable whenever that ends; OnDestroy at its
// destruction, only when it woke. Failures raised by a callback go to the engine log.
class Behaviour : public Component {
public:
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // OnEnable was delivered and OnDisable has not followed.
    bool IsActiveAndEnabled() const { return m_enableDelivered; }

    // Runs the routine at once up to its first wait, then across frames until it ends, it is stopped
    // or this component is destroyed. A destroyed component starts nothing (the handle reads ended).
    RoutineHandle StartRoutine(Routine routine);
    // Stops a routine started on this component; other handles are ignored.
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Application;
    friend class WorldObject;

    template <class... Args>
    void Deliver(void (Behaviour::*callback)(Args...), Args... args);
    // Delivers whatever wake, enable or disable the current state calls for.
    void Sync();
    bool Woken() const { return m_awake; }
    bool Updatable() const { return m_started && m_enableDelivered && !IsDestroyed(); }

    bool m_enabled = true;
    bool m_awake = false;
    bool m_enableDelivered = false;
    bool m_started = false;
    bool m_destroying = false;
    size_t m_registryIndex = 0;
};

TAVRIX_NATIVE_CLASS(Behaviour, "Engine.Behaviour", Component);

}  // namespace Engine
