#pragma once

#include <memory>

#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ICloneableComponent.h"
#include "platform/engine/MaterialPropertyBlock.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/Renderer.h"

// Owns one property block of its object's renderer: callers change values in PropertyBlock() and then
// push them with RefreshProperty.
class MaterialPropertyBlockWrapper : public Engine::Behaviour, public Engine::ICloneableComponent {
public:
    // Made from the renderer's current block on first use.
    std::shared_ptr<Engine::MaterialPropertyBlock> PropertyBlock();
    void Initialize();
    void RefreshProperty();

    // A copy starts without a block and takes its own renderer's on first use.
    std::shared_ptr<Engine::Component> CloneComponent() const override;
    // Makes "MaterialPropertyBlockWrapper" known to templates, without fields.
    static void Register();

private:
    TAVRIX_HOOKABLE(MaterialPropertyBlockWrapper, "MaterialPropertyBlockWrapper", Engine::Behaviour);
    TAVRIX_HOTFIX_GET(PropertyBlock);
    TAVRIX_HOTFIX(Initialize);
    TAVRIX_HOTFIX(RefreshProperty);

    std::shared_ptr<Engine::MaterialPropertyBlock> m_propertyBlock;
    Engine::Ptr<Engine::Renderer> m_renderer;
};
