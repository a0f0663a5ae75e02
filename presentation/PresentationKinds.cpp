#include "presentation/PresentationKinds.h"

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
}
