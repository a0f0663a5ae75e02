#pragma once

#include <cstdint>
#include <vector>

#include "game/RawEquipmentInfo.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/ecs/Math.h"

namespace Manager {

// An artifact's fixed property: its type, and (x) the base value and (y) the level factor.
struct ArtifactFixProp {
    EPropertyAddType type = EPropertyAddType::Invalid;
    Ecs::Math::float2 value;
};

// An artifact decoded from its packed words; level and breakout apply in ArtifactData.
class RawArtifactInfo {
public:
    RawArtifactInfo();

    uint64_t uid = 0;
    uint32_t seed = 0;
    int32_t id = 0;
    int32_t level = 0;
    int32_t breakoutLevel = 0;
    std::vector<ArtifactFixProp> rawFixProps;
    std::vector<PropValue> rawPercentProps;

private:
    TAVRIX_HOOKABLE(RawArtifactInfo, "Manager.RawArtifactInfo");
    TAVRIX_HOTFIX_CTOR();
};

}  // namespace Manager
