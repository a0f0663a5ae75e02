/*
 * Holds one artifact's shared raw record next to its table row and a cached property total, and
 * offers comparers for sorting lists of them. The total is computed at construction and does not
 * follow later changes to the record, so RefreshProp has to be called after them. The comparers
 * read a static order flag and dereference both the row and the record, so these must be present
 * on each element.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "battle/world/Property.h"
#include "game/RawArtifactInfo.h"
#include "hotupdate/hook/HookSlot.h"
#include "tables/ArtifactConfigItem.h"

namespace Manager {

// An artifact with its table row and its properties at its level and breakout level.
class ArtifactData {
public:
    explicit ArtifactData(std::shared_ptr<RawArtifactInfo> rawInfo);

    // Has to stay declared before rawInfo: members are initialized in declaration order, and the
    // constructor reads the id before moving the pointer.
    std::shared_ptr<const Config::ArtifactConfigItem> configItem;
    // Only the pointer is const; the level and other fields of the shared record can still change.
    const std::shared_ptr<RawArtifactInfo> rawInfo;
    PropertyAdd totalProperty;

    // Shared by all comparers, so it must not change while a sort is running, or the ordering
    // becomes inconsistent.
    static inline bool s_isAscendingOrder = false;

    void RefreshProp();
    // Static and free of instance state, so a value can be worked out for a level the artifact has
    // not reached.
    static float CalculateFixProp(EQuality quality, float baseValue, float levelFactor, int32_t level,
                                  int32_t breakoutLevel);

    // Negative when a goes first; the AllArtifact forms put artifacts new in this run first.
    static int32_t SortComparer_Quality(const std::shared_ptr<ArtifactData>& a,
                                        const std::shared_ptr<ArtifactData>& b);
    static int32_t SortComparer_Level(const std::shared_ptr<ArtifactData>& a,
                                      const std::shared_ptr<ArtifactData>& b);
    static int32_t SortComparer_BreakoutLevel(const std::shared_ptr<ArtifactData>& a,
                                              const std::shared_ptr<ArtifactData>& b);
    static int32_t SortComparer_AllArtifact_Quality(const std::shared_ptr<ArtifactData>& a,
                                                    const std::shared_ptr<ArtifactData>& b);
    static int32_t SortComparer_AllArtifact_Level(const std::shared_ptr<ArtifactData>& a,
                                                  const std::shared_ptr<ArtifactData>& b);
    static int32_t SortComparer_AllArtifact_BreakoutLevel(const std::shared_ptr<ArtifactData>& a,
                                                          const std::shared_ptr<ArtifactData>& b);

private:
    TAVRIX_HOOKABLE(ArtifactData, "Manager.ArtifactData");
    TAVRIX_HOTFIX_CTOR(std::shared_ptr<RawArtifactInfo>);
    TAVRIX_HOTFIX(RefreshProp);
    TAVRIX_HOTFIX(CalculateFixProp);
    TAVRIX_HOTFIX(SortComparer_Quality);
    TAVRIX_HOTFIX(SortComparer_Level);
    TAVRIX_HOTFIX(SortComparer_BreakoutLevel);
    TAVRIX_HOTFIX(SortComparer_AllArtifact_Quality);
    TAVRIX_HOTFIX(SortComparer_AllArtifact_Level);
    TAVRIX_HOTFIX(SortComparer_AllArtifact_BreakoutLevel);
};

}  // namespace Manager
