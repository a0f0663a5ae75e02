#pragma once

#include <memory>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Font.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// A text shown with a font; only the font is kept, nothing is laid out.
class TextMesh final : public Component {
public:
    const std::shared_ptr<Engine::Font>& Font() const { return m_font; }
    void SetFont(std::shared_ptr<Engine::Font> font) { m_font = std::move(font); }

private:
    std::shared_ptr<Engine::Font> m_font;
};

TAVRIX_NATIVE_CLASS(TextMesh, "Engine.TextMesh", Component);

}  // namespace Engine
