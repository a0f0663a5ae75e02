#pragma once

#include <cstdint>

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Image.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/Stencil.h"

// Makes the 3D content below its object test the stencil of a RectMask3D: it writes the reference,
// operation and masks onto the content's own materials; the compare function stays the content's.
class MaskItem3D : public Engine::Behaviour {
public:
    void SetMask(uint8_t id);
    void SetMask(uint8_t id, Engine::StencilOp op, uint8_t writeMask, uint8_t readMask);
    // Every renderer below the object, inactive ones included.
    void Refresh();
    void Refresh(const Engine::Ptr<Engine::Image>& img);

    uint8_t m_ID = 1;
    Engine::StencilOp m_Operation = Engine::StencilOp::Keep;
    uint8_t m_WriteMask = 255;
    uint8_t m_ReadMask = 255;

private:
    void Apply(Engine::Material& material) const;

    TAVRIX_HOOKABLE(MaskItem3D, "MaskItem3D", Engine::Behaviour);
    TAVRIX_HOTFIX_OVERLOAD(SetMask, 0, void(uint8_t));
    TAVRIX_HOTFIX_OVERLOAD(SetMask, 1, void(uint8_t, Engine::StencilOp, uint8_t, uint8_t));
    TAVRIX_HOTFIX_OVERLOAD(Refresh, 0, void());
    TAVRIX_HOTFIX_OVERLOAD(Refresh, 1, void(const Engine::Ptr<Engine::Image>&));
};
