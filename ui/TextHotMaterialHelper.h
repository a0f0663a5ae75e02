#pragma once

#include <memory>

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Material.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/Text.h"

namespace UI {

// Gives the text on its object's font the hot material whenever it is enabled.
class TextHotMaterialHelper : public Engine::Behaviour {
public:
    std::shared_ptr<Engine::Material> hotMaterial;
    Engine::Ptr<Engine::Text> m_text;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    TAVRIX_HOOKABLE(TextHotMaterialHelper, "UI.TextHotMaterialHelper", Engine::Behaviour);
    TAVRIX_HOTFIX(Awake);
    TAVRIX_HOTFIX(OnEnable);
};

}  // namespace UI
