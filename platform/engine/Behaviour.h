#pragma once

#include <span>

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
//
// The other messages come from engine systems the stand-in does not have (physics, rendering, pointer
// input, layout, audio, animation, particles, networking, the editor): they exist so that components can
// answer them, and only their hosts and tests deliver them. LateUpdate follows the frame's routine pass.
class Collider;
class Collider2D;
class Joint2D;
class RenderTexture;
struct Collision;
struct Collision2D;
struct ControllerColliderHit;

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
    virtual void LateUpdate() {}
    virtual void OnValidate() {}
    virtual void OnApplicationFocus(bool /*focus*/) {}

    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnPreCull() {}
    virtual void OnPreRender() {}
    virtual void OnPostRender() {}
    virtual void OnRenderObject() {}
    virtual void OnWillRenderObject() {}
    virtual void OnRenderImage(const Ptr<RenderTexture>& /*source*/,
                               const Ptr<RenderTexture>& /*destination*/) {}

    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseExit() {}
    virtual void OnMouseOver() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}

    virtual void OnBeforeTransformParentChanged() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnTransformChildrenChanged() {}
    virtual void OnCanvasGroupChanged() {}
    virtual void OnRectTransformDimensionsChange() {}
    virtual void OnRectTransformRemoved() {}

    virtual void OnAnimatorMove() {}
    virtual void OnAnimatorIK(int /*layerIndex*/) {}
    virtual void OnParticleTrigger() {}
    virtual void OnParticleCollision(const Ptr<WorldObject>& /*other*/) {}
    virtual void OnConnectedToServer() {}
    virtual void OnAudioFilterRead(std::span<float> /*data*/, int /*channels*/) {}

    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}
    virtual void OnJointBreak(float /*breakForce*/) {}
    virtual void OnJointBreak2D(const Ptr<Joint2D>& /*joint*/) {}
    virtual void OnTriggerEnter(const Ptr<Collider>& /*other*/) {}
    virtual void OnTriggerStay(const Ptr<Collider>& /*other*/) {}
    virtual void OnTriggerExit(const Ptr<Collider>& /*other*/) {}
    virtual void OnTriggerEnter2D(const Ptr<Collider2D>& /*other*/) {}
    virtual void OnTriggerStay2D(const Ptr<Collider2D>& /*other*/) {}
    virtual void OnTriggerExit2D(const Ptr<Collider2D>& /*other*/) {}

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
