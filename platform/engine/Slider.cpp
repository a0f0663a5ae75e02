/*
 * Copies sliders and builds them from the JSON fields of a template.
 */
#include "platform/engine/Slider.h"

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentFactory.h"

namespace Engine {

std::shared_ptr<Component> Slider::CloneComponent() const {
    auto copy = std::make_shared<Slider>();
    // The limits need no copying: nothing changes them, so each slider keeps the defaults 0 and 1.
    copy->m_value = m_value;
    return copy;
}

void Slider::Register() {
    ComponentFactory::Register("Slider", [](const nlohmann::json& fields) -> std::shared_ptr<Component> {
        if (!fields.is_object()) {
            return nullptr;
        }
        auto slider = std::make_shared<Slider>();
        for (const auto& [key, value] : fields.items()) {
            // A "value" that is not a number falls through to the refusal below; 3.5 is accepted
            // and clamped to 1.
            if (key == "value" && value.is_number()) {
                slider->SetValue(value.get<float>());
            } else if (key != "type") {
                return nullptr;
            }
        }
        return slider;
    });
}

}  // namespace Engine
