/*
 * Tests points against a 2D box, clones the box and builds it from JSON. Register hands
 * ComponentFactory a reader that answers null for malformed fields.
 */
#include "platform/engine/BoxCollider2D.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/ComponentFactory.h"

namespace Engine {
namespace {

// A missing key keeps `value`.
bool ReadVector2(const nlohmann::json& fields, const char* key, Vector2& value) {
    const auto found = fields.find(key);
    if (found == fields.end()) {
        return true;
    }
    if (!found->is_array() || found->size() != 2 || !(*found)[0].is_number() || !(*found)[1].is_number()) {
        return false;
    }
    value = {(*found)[0].get<float>(), (*found)[1].get<float>()};
    // `value` is already overwritten when this fails, so the caller has to discard it, as the
    // reader below does by returning null.
    return std::isfinite(value.x) && std::isfinite(value.y);
}

}  // namespace

bool BoxCollider2D::ContainsLocal(Vector2 local) const {
    // Measured from the box's centre with the edges included: a size of 2 by 4 contains (1, -2)
    // but not (1.5, 0). The offset is not applied here.
    return std::abs(local.x) <= m_size.x * 0.5f && std::abs(local.y) <= m_size.y * 0.5f;
}

std::shared_ptr<Component> BoxCollider2D::CloneComponent() const {
    // Starts from a default box, so a field added to the class must be copied here too.
    auto copy = std::make_shared<BoxCollider2D>();
    copy->SetOffset(Offset());
    copy->SetIsTrigger(IsTrigger());
    copy->m_size = m_size;
    return copy;
}

void BoxCollider2D::Register() {
    ComponentFactory::Register(
        "BoxCollider2D", [](const nlohmann::json& fields) -> std::shared_ptr<Component> {
            auto box = std::make_shared<BoxCollider2D>();
            Vector2 offset;
            // Missing keys keep their defaults and a zero size is accepted; a negative one is
            // refused.
            if (!fields.is_object() || !ReadVector2(fields, "size", box->m_size) ||
                !ReadVector2(fields, "offset", offset) || box->m_size.x < 0.0f || box->m_size.y < 0.0f) {
                return nullptr;
            }
            box->SetOffset(offset);
            if (const auto trigger = fields.find("isTrigger"); trigger != fields.end()) {
                if (!trigger->is_boolean()) {
                    return nullptr;
                }
                box->SetIsTrigger(trigger->get<bool>());
            }
            for (const auto& [key, value] : fields.items()) {
                // Refuses unknown keys, so a misspelt "ofset" fails instead of being ignored.
                if (key != "type" && key != "size" && key != "offset" && key != "isTrigger") {
                    return nullptr;
                }
            }
            return box;
        });
}

}  // namespace Engine
