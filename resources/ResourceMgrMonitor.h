#pragma once

#include <cstdint>
#include <string>

#include "hotupdate/hook/HookSlot.h"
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

private:
    TAVRIX_HOOKABLE(ResourceMgrMonitor, "NsLib.ResMgr.ResourceMgrMonitor", Engine::Behaviour);
    TAVRIX_HOTFIX(Update);
};

}  // namespace NsLib::ResMgr
