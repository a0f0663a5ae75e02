/*
 * Keeps one process-wide map from type name to creator; registration fills it, and Make runs the
 * creator found there on the JSON fields.
 */
#include "platform/engine/ComponentFactory.h"

#include <map>
#include <nlohmann/json.hpp>

namespace Engine {
namespace {

std::map<std::string, ComponentFactory::Create, std::less<>>& Kinds() {
    // Built on first use, so a registration during static initialisation finds it ready.
    static std::map<std::string, ComponentFactory::Create, std::less<>> kinds;
    return kinds;
}

}  // namespace

void ComponentFactory::Register(std::string typeName, Create create) {
    Kinds().insert_or_assign(std::move(typeName), std::move(create));
}

void ComponentFactory::RegisterFieldless(std::string typeName,
                                         std::function<std::shared_ptr<Component>()> make) {
    Register(std::move(typeName),
             [make = std::move(make)](const nlohmann::json& fields) -> std::shared_ptr<Component> {
                 // Exactly one key passes, which leaves room for "type" alone: {"type": "X"} is
                 // made, while a second key gives null.
                 return fields.is_object() && fields.size() == 1 ? make() : nullptr;
             });
}

bool ComponentFactory::IsRegistered(std::string_view typeName) {
    return Kinds().find(typeName) != Kinds().end();
}

std::shared_ptr<Component> ComponentFactory::Make(std::string_view typeName, const nlohmann::json& fields) {
    const auto found = Kinds().find(typeName);
    // An empty creator counts as unknown, since calling it would throw.
    return found == Kinds().end() || !found->second ? nullptr : found->second(fields);
}

}  // namespace Engine
