#include "presentation/PresentationKinds.h"

#include "battle/world/PresentationComponents.h"
#include "platform/ecs/ComponentAuthoring.h"
#include "presentation/AnimationConfig.h"

void RegisterPresentationKinds() {
    using Ecs::ComponentAuthoring;
    using Clip = AnimationData::TempClipInfo;
    ComponentAuthoring::RegisterBehaviour<AnimationConfig>(
        "AnimationConfig",
        {ComponentAuthoring::RecordsOf("m_clipInfoList", &AnimationConfig::m_clipInfoList,
                                       {ComponentAuthoring::FieldOf("name", &Clip::name),
                                        ComponentAuthoring::FieldOf("animType", &Clip::animType),
                                        ComponentAuthoring::FieldOf("count", &Clip::count),
                                        ComponentAuthoring::FieldOf("interval", &Clip::interval),
                                        ComponentAuthoring::FieldOf("loop", &Clip::loop),
                                        ComponentAuthoring::FieldOf("offset", &Clip::offset)})});
    // The view templates' render values; a bar's unit is set when the bar is attached.
    ComponentAuthoring::Register<HpBarComp>({ComponentAuthoring::FieldOf("percent", &HpBarComp::percent)});
    ComponentAuthoring::Register<MpBarComp>({ComponentAuthoring::FieldOf("percent", &MpBarComp::percent)});
    ComponentAuthoring::Register<MaterialPercent>(
        {ComponentAuthoring::FieldOf("Value", &MaterialPercent::Value)});
    ComponentAuthoring::Register<MaterialShieldPercent>(
        {ComponentAuthoring::FieldOf("Value", &MaterialShieldPercent::Value)});
}
