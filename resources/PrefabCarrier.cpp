/*
 * Fills a carrier's template list from its JSON fields, loading each path as it goes.
 */
#include "resources/PrefabCarrier.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace Common {

bool PrefabCarrier::Read(const nlohmann::json& fields) {
    const auto list = fields.find("prefabs");
    if (list == fields.end()) {
        return true;
    }
    // The whole list is checked before the first load, so one entry that is not a string rejects
    // the asset with prefabs untouched.
    if (!list->is_array() || !std::all_of(list->begin(), list->end(),
                                          [](const nlohmann::json& path) { return path.is_string(); })) {
        Engine::Debug::LogError("PrefabCarrier " + Name() +
                                ": \"prefabs\" must be an array of template paths.");
        return false;
    }
    for (const auto& path : *list) {
        auto prefab = Engine::Resources::Load<Engine::WorldObject>(path.get<std::string>());
        if (!prefab) {
            Engine::Debug::LogError("PrefabCarrier " + Name() + ": no template \"" + path.get<std::string>() +
                                    "\".");
        }
        // Pushed even when null, so that later templates keep their positions.
        prefabs->push_back(std::move(prefab));
    }
    return true;
}

}  // namespace Common
