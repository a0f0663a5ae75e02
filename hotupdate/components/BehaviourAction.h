/*
 * Connects engine messages to interpreted code through one public delegate field per message. Each
 * override only passes its field and its arguments to Deliver, which puts this component in front
 * and calls the delegate, or returns when the field is empty. The fields are the only state the
 * class adds, and each message uses whatever its field holds when it arrives. A new message needs
 * a field and an override with matching argument lists.
 */
#pragma once

#include <span>
#include <utility>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/RenderTexture.h"
#include "platform/runtime/Delegate.h"
#include "platform/runtime/NativeType.h"

namespace qorm {

// Hands every message a component can receive to the delegate of its name that interpreted code
// assigned, the component first; an empty delegate makes the message do nothing. Failures of a
// delegate are not caught here. Main thread only.
class BehaviourAction : public Engine::Behaviour {
public:
    // The signature of a field: the component by reference, then the message's own arguments in
    // the engine's order. Message<int>, for example, is a delegate of void(BehaviourAction&, int).
    // Since the component is an argument, one function can serve many components and still tell
    // which of them received the message.
    template <class... Args>
    using Message = Runtime::Delegate<void(BehaviourAction&, Args...)>;

    // A message that arrives while its field is empty is dropped, not queued. If Awake is
    // delivered before AwakeAction is assigned, assigning it later does not make this class
    // deliver Awake again.
    Message<> AwakeAction;
    Message<> StartAction;
    Message<> OnEnableAction;
    Message<> OnDisableAction;
    Message<> OnDestroyAction;
    Message<> UpdateAction;
    Message<> LateUpdateAction;
    Message<> FixedUpdateAction;
    Message<> OnValidateAction;
    Message<> OnApplicationQuitAction;
    Message<> OnBecameVisibleAction;
    Message<> OnBecameInvisibleAction;
    // The culling and rendering messages from here to OnWillRenderObjectAction carry nothing but
    // the component, so a delegate that needs a camera or a target has to find it by itself.
    Message<> OnPreCullAction;
    Message<> OnPreRenderAction;
    Message<> OnPostRenderAction;
    Message<> OnRenderObjectAction;
    Message<> OnWillRenderObjectAction;
    Message<> OnMouseDownAction;
    Message<> OnMouseDragAction;
    Message<> OnMouseEnterAction;
    Message<> OnMouseExitAction;
    Message<> OnMouseOverAction;
    Message<> OnMouseUpAction;
    Message<> OnMouseUpAsButtonAction;
    Message<> OnBeforeTransformParentChangedAction;
    Message<> OnTransformParentChangedAction;
    Message<> OnTransformChildrenChangedAction;
    Message<> OnCanvasGroupChangedAction;
    Message<> OnRectTransformDimensionsChangeAction;
    Message<> OnRectTransformRemovedAction;
    Message<> OnAnimatorMoveAction;
    Message<> OnParticleTriggerAction;
    Message<> OnConnectedToServerAction;
    Message<int> OnAnimatorIKAction;
    // The two flags have opposite senses: this one tells that the application has focus, the next
    // one that it is paused. Both are handed on unchanged.
    Message<bool> OnApplicationFocusAction;
    Message<bool> OnApplicationPauseAction;
    // The span does not own its samples and they are not const: a delegate that writes to them
    // changes the caller's buffer, and one that wants them after the call has to copy them.
    Message<std::span<float>, int> OnAudioFilterReadAction;
    // Collision data is passed by reference for the length of the call. A delegate that needs it
    // later should copy what it uses rather than keep the reference.
    Message<const Engine::Collision&> OnCollisionEnterAction;
    Message<const Engine::Collision&> OnCollisionStayAction;
    Message<const Engine::Collision&> OnCollisionExitAction;
    Message<const Engine::Collision2D&> OnCollisionEnter2DAction;
    Message<const Engine::Collision2D&> OnCollisionStay2DAction;
    Message<const Engine::Collision2D&> OnCollisionExit2DAction;
    Message<const Engine::ControllerColliderHit&> OnControllerColliderHitAction;
    Message<float> OnJointBreakAction;
    // From here on the arguments are engine pointers. They reach the delegate as the engine gave
    // them, without a null check on the way.
    Message<const Engine::Ptr<Engine::Joint2D>&> OnJointBreak2DAction;
    Message<const Engine::Ptr<Engine::WorldObject>&> OnParticleCollisionAction;
    Message<const Engine::Ptr<Engine::RenderTexture>&, const Engine::Ptr<Engine::RenderTexture>&>
        OnRenderImageAction;
    // The triggers of Collider and of Collider2D have separate fields with different argument
    // types, so a delegate for one cannot simply be assigned to the other.
    Message<const Engine::Ptr<Engine::Collider>&> OnTriggerEnterAction;
    Message<const Engine::Ptr<Engine::Collider>&> OnTriggerStayAction;
    Message<const Engine::Ptr<Engine::Collider>&> OnTriggerExitAction;
    Message<const Engine::Ptr<Engine::Collider2D>&> OnTriggerEnter2DAction;
    Message<const Engine::Ptr<Engine::Collider2D>&> OnTriggerStay2DAction;
    Message<const Engine::Ptr<Engine::Collider2D>&> OnTriggerExit2DAction;

    void Awake() override { Deliver(AwakeAction); }
    void Start() override { Deliver(StartAction); }
    void OnEnable() override { Deliver(OnEnableAction); }
    void OnDisable() override { Deliver(OnDisableAction); }
    // Delivery leaves all the fields as they are. A delegate that should stop receiving messages
    // after this one has to be cleared by the code that assigned it.
    void OnDestroy() override { Deliver(OnDestroyAction); }
    // The override exists whether or not a delegate is set, so a component without an UpdateAction
    // still costs one call and one check for each Update.
    void Update() override { Deliver(UpdateAction); }
    void LateUpdate() override { Deliver(LateUpdateAction); }
    void FixedUpdate() override { Deliver(FixedUpdateAction); }
    void OnValidate() override { Deliver(OnValidateAction); }
    void OnApplicationQuit() override { Deliver(OnApplicationQuitAction); }
    void OnBecameVisible() override { Deliver(OnBecameVisibleAction); }
    void OnBecameInvisible() override { Deliver(OnBecameInvisibleAction); }
    void OnPreCull() override { Deliver(OnPreCullAction); }
    void OnPreRender() override { Deliver(OnPreRenderAction); }
    void OnPostRender() override { Deliver(OnPostRenderAction); }
    void OnRenderObject() override { Deliver(OnRenderObjectAction); }
    void OnWillRenderObject() override { Deliver(OnWillRenderObjectAction); }
    void OnMouseDown() override { Deliver(OnMouseDownAction); }
    void OnMouseDrag() override { Deliver(OnMouseDragAction); }
    void OnMouseEnter() override { Deliver(OnMouseEnterAction); }
    void OnMouseExit() override { Deliver(OnMouseExitAction); }
    void OnMouseOver() override { Deliver(OnMouseOverAction); }
    void OnMouseUp() override { Deliver(OnMouseUpAction); }
    void OnMouseUpAsButton() override { Deliver(OnMouseUpAsButtonAction); }
    void OnBeforeTransformParentChanged() override { Deliver(OnBeforeTransformParentChangedAction); }
    void OnTransformParentChanged() override { Deliver(OnTransformParentChangedAction); }
    void OnTransformChildrenChanged() override { Deliver(OnTransformChildrenChangedAction); }
    void OnCanvasGroupChanged() override { Deliver(OnCanvasGroupChangedAction); }
    void OnRectTransformDimensionsChange() override { Deliver(OnRectTransformDimensionsChangeAction); }
    void OnRectTransformRemoved() override { Deliver(OnRectTransformRemovedAction); }
    void OnAnimatorMove() override { Deliver(OnAnimatorMoveAction); }
    void OnParticleTrigger() override { Deliver(OnParticleTriggerAction); }
    void OnConnectedToServer() override { Deliver(OnConnectedToServerAction); }
    void OnAnimatorIK(int layerIndex) override { Deliver(OnAnimatorIKAction, layerIndex); }
    void OnApplicationFocus(bool focus) override { Deliver(OnApplicationFocusAction, focus); }
    void OnApplicationPause(bool paused) override { Deliver(OnApplicationPauseAction, paused); }
    // Deliver forwards the span itself, not the samples, so no audio data is copied here.
    void OnAudioFilterRead(std::span<float> data, int channels) override {
        Deliver(OnAudioFilterReadAction, data, channels);
    }
    void OnCollisionEnter(const Engine::Collision& collision) override {
        Deliver(OnCollisionEnterAction, collision);
    }
    void OnCollisionStay(const Engine::Collision& collision) override {
        Deliver(OnCollisionStayAction, collision);
    }
    void OnCollisionExit(const Engine::Collision& collision) override {
        Deliver(OnCollisionExitAction, collision);
    }
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override {
        Deliver(OnCollisionEnter2DAction, collision);
    }
    void OnCollisionStay2D(const Engine::Collision2D& collision) override {
        Deliver(OnCollisionStay2DAction, collision);
    }
    void OnCollisionExit2D(const Engine::Collision2D& collision) override {
        Deliver(OnCollisionExit2DAction, collision);
    }
    void OnControllerColliderHit(const Engine::ControllerColliderHit& hit) override {
        Deliver(OnControllerColliderHitAction, hit);
    }
    void OnJointBreak(float breakForce) override { Deliver(OnJointBreakAction, breakForce); }
    void OnJointBreak2D(const Engine::Ptr<Engine::Joint2D>& joint) override {
        Deliver(OnJointBreak2DAction, joint);
    }
    void OnParticleCollision(const Engine::Ptr<Engine::WorldObject>& other) override {
        Deliver(OnParticleCollisionAction, other);
    }
    // With no delegate, nothing here copies source to destination; an assigned delegate has to
    // fill the destination itself.
    void OnRenderImage(const Engine::Ptr<Engine::RenderTexture>& source,
                       const Engine::Ptr<Engine::RenderTexture>& destination) override {
        Deliver(OnRenderImageAction, source, destination);
    }
    void OnTriggerEnter(const Engine::Ptr<Engine::Collider>& other) override {
        Deliver(OnTriggerEnterAction, other);
    }
    void OnTriggerStay(const Engine::Ptr<Engine::Collider>& other) override {
        Deliver(OnTriggerStayAction, other);
    }
    void OnTriggerExit(const Engine::Ptr<Engine::Collider>& other) override {
        Deliver(OnTriggerExitAction, other);
    }
    void OnTriggerEnter2D(const Engine::Ptr<Engine::Collider2D>& other) override {
        Deliver(OnTriggerEnter2DAction, other);
    }
    void OnTriggerStay2D(const Engine::Ptr<Engine::Collider2D>& other) override {
        Deliver(OnTriggerStay2DAction, other);
    }
    void OnTriggerExit2D(const Engine::Ptr<Engine::Collider2D>& other) override {
        Deliver(OnTriggerExit2DAction, other);
    }

private:
    // Action is a template parameter of its own so that one function serves every Message
    // signature. Arguments that do not fit the field's signature fail at compile time, at the call
    // inside.
    template <class Action, class... Args>
    void Deliver(const Action& action, Args&&... args) {
        // This check is what lets a field stay unassigned; without it the call below would be made
        // on an empty delegate.
        if (action) {
            // Forwarding keeps references as references, so a Collision reaches the delegate
            // without a copy made here, while an int such as layerIndex is copied only into the
            // delegate's own parameter.
            action(*this, std::forward<Args>(args)...);
        }
    }
};

// The type name is a plain string, so renaming the class in C++ does not change it.
TAVRIX_NATIVE_CLASS(BehaviourAction, "qorm.BehaviourAction", Engine::Behaviour);

}  // namespace qorm
