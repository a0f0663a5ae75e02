#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/engine/WorldObject.h"

namespace Engine {

// Builds templates from their authored JSON form:
//   {"name": "Hero", "active": true, "layer": 0, "position": [x, y, z], "rotation": [x, y, z, w],
//    "scale": [x, y, z], "components": [{"type": "<kind>", ...fields}], "children": [...]}
// Every key is optional; a missing name is `defaultName`. Components are made by ComponentFactory.
class TemplateReader {
public:
    // Null, with the reason in `error`, for a malformed description or an unknown component kind.
    static std::shared_ptr<WorldObject> Read(const nlohmann::json& description,
                                             const std::string& defaultName, std::string& error);
};

}  // namespace Engine
