#pragma once

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/VertexHelper.h"

// A graphic that draws nothing but still takes pointer events, for invisible click areas.
class EmptyImage : public Engine::Graphic {
protected:
    void Awake() override;
    void OnPopulateMesh(Engine::VertexHelper& toFill) override;

private:
    TAVRIX_HOOKABLE(EmptyImage, "EmptyImage", Engine::Graphic);
    TAVRIX_HOTFIX(Awake);
    TAVRIX_HOTFIX(OnPopulateMesh);
};
