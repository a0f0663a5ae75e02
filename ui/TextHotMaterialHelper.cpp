#include "ui/TextHotMaterialHelper.h"

namespace UI {

void TextHotMaterialHelper::Awake() {
    if (hotfix_Awake) {
        return hotfix_Awake.Invoke<void>(this);
    }
    m_text = GetWorldObject()->GetComponent<Engine::Text>();
}

void TextHotMaterialHelper::OnEnable() {
    if (hotfix_OnEnable) {
        return hotfix_OnEnable.Invoke<void>(this);
    }
    if (m_text && m_text->Font()) {
        m_text->Font()->SetMaterial(hotMaterial);
    }
}

}  // namespace UI
