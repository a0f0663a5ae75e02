/*
 * Forwards each pointer event to the matching public callback list, unless that handler's hotfix
 * slot is filled, in which case the replacement alone decides whether the callbacks run. Callers
 * obtain the component through Get and then subscribe to its callbacks.
 */
#include "ui/EventTriggerListener.h"

namespace UI {
namespace {

void Raise(const EventTriggerListener::PointerCallback& callback, const Engine::PointerEventData& eventData) {
    callback.Invoke(eventData);
}

}  // namespace

// `go` is used without a null test, so callers must pass an existing object.
Engine::Ptr<EventTriggerListener> EventTriggerListener::Get(const Engine::Ptr<Engine::WorldObject>& go) {
    if (hotfix_Get) {
        return hotfix_Get.Invoke<EventTriggerListener*>(go.Get());
    }
    // An existing listener is reused, so callers asking for the same object share its callback
    // lists. Handlers added on every call to Get therefore pile up, and one click would run each
    // of them.
    const Engine::Ptr<EventTriggerListener> listener = go->GetComponent<EventTriggerListener>();
    return listener ? listener : go->AddComponent<EventTriggerListener>();
}

void EventTriggerListener::OnPointerClick(const Engine::PointerEventData& eventData) {
    if (hotfix_OnPointerClick) {
        return hotfix_OnPointerClick.Invoke<void>(this, eventData);
    }
    Raise(onClick, eventData);
}

void EventTriggerListener::OnPointerDown(const Engine::PointerEventData& eventData) {
    if (hotfix_OnPointerDown) {
        return hotfix_OnPointerDown.Invoke<void>(this, eventData);
    }
    Raise(onPointDown, eventData);
}

void EventTriggerListener::OnPointerUp(const Engine::PointerEventData& eventData) {
    if (hotfix_OnPointerUp) {
        return hotfix_OnPointerUp.Invoke<void>(this, eventData);
    }
    Raise(onPointUp, eventData);
}

void EventTriggerListener::OnBeginDrag(const Engine::PointerEventData& eventData) {
    if (hotfix_OnBeginDrag) {
        return hotfix_OnBeginDrag.Invoke<void>(this, eventData);
    }
    Raise(onBeginDrag, eventData);
}

void EventTriggerListener::OnDrag(const Engine::PointerEventData& eventData) {
    if (hotfix_OnDrag) {
        return hotfix_OnDrag.Invoke<void>(this, eventData);
    }
    Raise(onDrag, eventData);
}

void EventTriggerListener::OnEndDrag(const Engine::PointerEventData& eventData) {
    if (hotfix_OnEndDrag) {
        return hotfix_OnEndDrag.Invoke<void>(this, eventData);
    }
    Raise(onEndDrag, eventData);
}

}  // namespace UI
