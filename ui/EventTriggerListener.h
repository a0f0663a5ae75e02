#pragma once

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/PointerEventData.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/WorldObject.h"
#include "platform/runtime/Multicast.h"

namespace UI {

// Turns the toolkit's pointer events on its object into plain callbacks; an unset callback ignores
// its event.
class EventTriggerListener : public Engine::Behaviour,
                             public Engine::IPointerClickHandler,
                             public Engine::IPointerDownHandler,
                             public Engine::IPointerUpHandler,
                             public Engine::IBeginDragHandler,
                             public Engine::IDragHandler,
                             public Engine::IEndDragHandler {
public:
    // Handlers add up, as the interface code's subscriptions do.
    using PointerCallback = Runtime::Multicast<void(const Engine::PointerEventData&)>;

    // The listener of `go`, added when it has none.
    static Engine::Ptr<EventTriggerListener> Get(const Engine::Ptr<Engine::WorldObject>& go);

    void OnPointerClick(const Engine::PointerEventData& eventData) override;
    void OnPointerDown(const Engine::PointerEventData& eventData) override;
    void OnPointerUp(const Engine::PointerEventData& eventData) override;
    void OnBeginDrag(const Engine::PointerEventData& eventData) override;
    void OnDrag(const Engine::PointerEventData& eventData) override;
    void OnEndDrag(const Engine::PointerEventData& eventData) override;

    PointerCallback onClick;
    PointerCallback onPointDown;
    PointerCallback onPointUp;
    PointerCallback onBeginDrag;
    PointerCallback onDrag;
    PointerCallback onEndDrag;

private:
    TAVRIX_HOOKABLE(EventTriggerListener, "UI.EventTriggerListener", Engine::Behaviour);
    TAVRIX_HOTFIX(Get);
    TAVRIX_HOTFIX(OnPointerClick);
    TAVRIX_HOTFIX(OnPointerDown);
    TAVRIX_HOTFIX(OnPointerUp);
    TAVRIX_HOTFIX(OnBeginDrag);
    TAVRIX_HOTFIX(OnDrag);
    TAVRIX_HOTFIX(OnEndDrag);
};

}  // namespace UI
