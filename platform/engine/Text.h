#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/engine/Font.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/ICloneableComponent.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// A UI text: its string and font; nothing is laid out.
class Text final : public Graphic, public ICloneableComponent {
public:
    // The scene kind "Text", its string from "text" (empty when left out).
    static void Register();

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    const std::shared_ptr<Engine::Font>& Font() const { return m_font; }
    void SetFont(std::shared_ptr<Engine::Font> font) { m_font = std::move(font); }

    std::shared_ptr<Component> CloneComponent() const override;

private:
    std::string m_text;
    std::shared_ptr<Engine::Font> m_font;
};

TAVRIX_NATIVE_CLASS(Text, "Engine.Text", Graphic);

}  // namespace Engine
