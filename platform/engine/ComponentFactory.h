#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"

namespace Engine {

// The component kinds that authored templates and scenes may name, each made from its JSON fields.
// Kinds register before the first template that names them loads. Main thread only.
class ComponentFactory {
public:
    // Null when the fields do not fit the kind.
    using Create = std::function<std::shared_ptr<Component>(const nlohmann::json& fields)>;

    // A later registration under the same name replaces the earlier one.
    static void Register(std::string typeName, Create create);
    // A kind without fields: a scene naming any field of it does not fit.
    static void RegisterFieldless(std::string typeName, std::function<std::shared_ptr<Component>()> make);
    static bool IsRegistered(std::string_view typeName);
    // Null for an unknown kind.
    static std::shared_ptr<Component> Make(std::string_view typeName, const nlohmann::json& fields);
};

}  // namespace Engine
