#pragma once

#include <memory>
#include <vector>

#include "platform/engine/DataAsset.h"
#include "platform/engine/WorldObject.h"

namespace Common {

// The data asset "PrefabCarrier.asset" of a template folder: the templates loaded as the folder.
// Authored as {"type": "Common.PrefabCarrier", "prefabs": [store paths of templates]}.
class PrefabCarrier final : public Engine::DataAsset {
public:
    // Shared, so that callers get this very array.
    std::shared_ptr<std::vector<std::shared_ptr<Engine::WorldObject>>> prefabs =
        std::make_shared<std::vector<std::shared_ptr<Engine::WorldObject>>>();

    // A template that is missing is logged and kept as an empty entry, as a broken reference is.
    bool Read(const nlohmann::json& fields) override;
};

}  // namespace Common
