#pragma once

#include <cstdint>

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Behaviour.h"

namespace NsLib::ResMgr {

// Watches an instance that the resource facade made: its destruction gives the instance's
// reference on the template's cache back.
class ResInstDestroy : public Engine::Behaviour {
public:
    // Once per component: wakes the component of an inactive instance (switching it on and straight
    // off), so that its destruction is seen even when the instance was never shown.
    void CheckVisible();

protected:
    void OnDestroy() override;

private:
    TAVRIX_HOOKABLE(ResInstDestroy, "NsLib.ResMgr.ResInstDestroy", Engine::Behaviour);
    TAVRIX_HOTFIX(CheckVisible);
    TAVRIX_HOTFIX(OnDestroy);

    bool m_IsCheckedVisible = false;
};

}  // namespace NsLib::ResMgr
