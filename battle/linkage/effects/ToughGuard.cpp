#include "battle/linkage/effects/ToughGuard.h"

#include "battle/combat/ElementUtility.h"

namespace {

// i0 buff; f0 courier speed, f1 ratio of the firing block value; p0 courier, p1 arrival effect.
enum Param : int { CourierSpeed, Ratio };
enum Prefab : int { Courier, ArrivalEffect };

constexpr BuffEffect::Family kFamily{BuffEffect::kPlain, BuffEffect::kPlain, CourierSpeed, Courier,
                                     ArrivalEffect};

// This effect's own addition on the unit, the last one first; -1 when it has none.
int FindAddition(const Ecs::DynamicBuffer<PropertyAddSingleBuffer>& additions, int32_t linkageId) {
    for (int i = additions.Length() - 1; i >= 0; --i) {
        const PropertyAddSingle& addition = additions[i].singleProperty;
        if (addition.srcType == uint8_t(EPropertyAddSingleSrcType::Linkage) && addition.id == linkageId)
            return i;
    }
    return -1;
}

}  // namespace

void ToughGuard::Register() {
    BuffEffect::Register<kFamily, kCourierVariants, &Watch>(LinkageEffectFactory::EFamily::ToughGuard);
}

// The addition is rewritten every frame, so it follows the unit's current element; it goes with the buff.
void ToughGuard::Watch(const UpdateFrame& frame) {
    const BaseComponentData& data = frame.data;
    const WatchedBuff watched = WatchBuff(frame, true);
    Ecs::DynamicBuffer<PropertyAddSingleBuffer> additions;
    const bool hasAdditions = data.propertySingleBufferFromEntity.TryGetBuffer(watched.unit, additions);
    const int found = hasAdditions ? FindAddition(additions, frame.linkageId) : -1;
    if (watched.index < 0) {
        if (found >= 0)
            additions.RemoveAt(found);
        return;
    }
    PropertyComp unit;
    data.propertyFromEntity.TryGetComponent(watched.unit, unit);
    // Raises for an element outside 1-5 before anything changes.
    const EPropertyAddType type =
        ElementUtility::GetPropertyAddType_Damage(EElementType(unit.finalProperty.elementType));
    if (!hasAdditions)
        return;
    const PropertyAddSingle addition{uint8_t(EPropertyAddSingleSrcType::Linkage), frame.linkageId,
                                     uint8_t(type),
                                     frame.F(Ratio) * frame.mPropertyComp.finalProperty.blockValue, false};
    if (found >= 0)
        additions[found].singleProperty = addition;
    else
        additions.Add(PropertyAddSingleBuffer{addition});
}
