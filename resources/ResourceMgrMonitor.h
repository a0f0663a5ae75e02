#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Behaviour.h"

namespace NsLib::ResMgr {

// Editor statistics of the cache registry, refreshed every frame inside the editor only.
class ResourceMgrMonitor final : public Engine::Behaviour {
public:
    int32_t UsedAssetCount = 0;
    int32_t NotUsedAssetCount = 0;
    std::string CurrentMemory;

protected:
    void Update() override;
};

}  // namespace NsLib::ResMgr
