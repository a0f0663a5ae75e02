/*
 * Copies UI texts and builds them from the JSON fields of a template.
 */
#include "platform/engine/Text.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentFactory.h"

namespace Engine {

std::shared_ptr<Component> Text::CloneComponent() const {
    auto copy = std::make_shared<Text>();
    copy->m_text = m_text;
    copy->m_font = m_font;
    // Colour and material are inherited, so they go through accessors; the font above is shared
    // with the source, not duplicated.
    copy->SetColor(Color());
    copy->SetMaterial(Material());
    return copy;
}

void Text::Register() {
    ComponentFactory::Register("Text", [](const nlohmann::json& fields) -> std::shared_ptr<Component> {
        if (!fields.is_object()) {
            return nullptr;
        }
        auto text = std::make_shared<Text>();
        for (const auto& [key, value] : fields.items()) {
            if (key == "text" && value.is_string()) {
                text->m_text = value.get<std::string>();
            } else if (key != "type") {
                // Reached for an unknown key and also for a "text" that is not a string; null
                // makes TemplateReader report the component.
                return nullptr;
            }
        }
        return text;
    });
}

}  // namespace Engine
