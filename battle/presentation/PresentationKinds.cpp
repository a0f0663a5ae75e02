/*
 * Registers the component types that view templates may carry and ties each authored field name to
 * the member it fills. The battle's and the engine's own types are registered first, then
 * AnimationConfig with its list of clip records, and last the render values of bars and numbers.
 */
#include "battle/presentation/PresentationKinds.h"

#include "battle/world/ComponentCatalogue.h"
#include "battle/world/PresentationComponents.h"
#include "platform/ecs/ComponentAuthoring.h"
#include "platform/ecs/EngineTypes.h"
#include "battle/presentation/AnimationConfig.h"

void RegisterPresentationKinds() {
    RegisterBattleComponents();
    Ecs::RegisterEngineTypes();
    using Ecs::ComponentAuthoring;
    using Clip = AnimationData::TempClipInfo;
    // A nested description: each record of the list fills one TempClipInfo through the member
    // pointers. The quoted names are separate from the C++ members, so renaming a member does not
    // call for a new quoted name.
    ComponentAuthoring::RegisterBehaviour<AnimationConfig>(
        "AnimationConfig",
        {ComponentAuthoring::RecordsOf("m_clipInfoList", &AnimationConfig::m_clipInfoList,
                                       {ComponentAuthoring::FieldOf("name", &Clip::name),
                                        ComponentAuthoring::FieldOf("animType", &Clip::animType),
                                        ComponentAuthoring::FieldOf("count", &Clip::count),
                                        ComponentAuthoring::FieldOf("interval", &Clip::interval),
                                        ComponentAuthoring::FieldOf("loop", &Clip::loop),
                                        ComponentAuthoring::FieldOf("offset", &Clip::offset)})});
    // The view templates' render values; a bar's unit is set when the bar is attached, a number's
    // glyphs and motion when it is shown.
    const auto value = [](auto member) { return ComponentAuthoring::FieldOf("Value", member); };
    // The carrier is not offered as a field. The authored percent is the value from which
    // HPBarSystem starts easing.
    ComponentAuthoring::Register<HpBarComp>({ComponentAuthoring::FieldOf("percent", &HpBarComp::percent)});
    ComponentAuthoring::Register<MpBarComp>({ComponentAuthoring::FieldOf("percent", &MpBarComp::percent)});
    // Each of these wrappers holds a single member called Value, so the lambda above serves them
    // all, whatever the member's type.
    ComponentAuthoring::Register<MaterialPercent>({value(&MaterialPercent::Value)});
    ComponentAuthoring::Register<MaterialShieldPercent>({value(&MaterialShieldPercent::Value)});
    ComponentAuthoring::Register<MaterialArrIndex>({value(&MaterialArrIndex::Value)});
    ComponentAuthoring::Register<MaterialTextData1>({value(&MaterialTextData1::Value)});
    ComponentAuthoring::Register<MaterialTextData2>({value(&MaterialTextData2::Value)});
    ComponentAuthoring::Register<MaterialTextData3>({value(&MaterialTextData3::Value)});
    ComponentAuthoring::Register<Ecs::MaterialColor>({value(&Ecs::MaterialColor::Value)});
    // Only the critical-hit flag is authored here.
    ComponentAuthoring::Register<DamageTextComp>(
        {ComponentAuthoring::FieldOf("isCrit", &DamageTextComp::isCrit)});
}
