#pragma once

#include "battle/behaviour/AbilityUpdateSystem.h"
#include "battle/behaviour/StateSystem.h"
#include "battle/combat/AfterBeginSimulationSystem.h"
#include "battle/combat/BeforeBeginSimulationSystem.h"
#include "battle/combat/BuffUpdateSystem.h"
#include "battle/combat/DestroyActionSystem.h"
#include "battle/combat/DurativeSystem.h"
#include "battle/combat/FinalSystem.h"
#include "battle/combat/LockTraceSystem.h"
#include "battle/combat/PropertyCollectSystem.h"
#include "battle/combat/SummonSystem.h"
#include "battle/linkage/LinkageEffectSystem.h"
#include "battle/linkage/LinkageEnchantSystem.h"
#include "battle/presentation/AnimationSystem.h"
#include "battle/presentation/BeforeTRSSimulationSystem.h"
#include "battle/presentation/DamageTextSystem.h"
#include "battle/presentation/DropSystem.h"
#include "battle/presentation/EffectSystem.h"
#include "battle/presentation/HPBarSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/BlockerSystem.h"
#include "battle/world/ColliderSystem.h"
#include "battle/world/DefaultWorld.h"
#include "battle/world/InputSystem.h"
#include "battle/world/MovementSystem.h"
#include "battle/world/PathInterpretSystem.h"
#include "battle/world/PathfindingSystem.h"
#include "battle/world/TavrixSystem.h"
#include "battle/world/VillageColliderSystem.h"

// Every group and system of the game, in the order the world set-up creates them. Members without an
// ordering constraint between them keep this order.
using DefaultWorldSystems =
    SystemList<BeforeBeginSimulationSystem, AfterBeginSimulationSystem, InputCollectSystemGroup, InputSystem,
               BeforeTRSSimulationSystem, BeforeCoreSystemGroup, PropertyCollectSystem, TavrixSystem,
               StateSystem, SummonSystem, CoreSystemGroup, AbilityUpdateSystem, BuffUpdateSystem,
               PathfindingSystem, PathInterpretSystem, AfterCoreSystemGroup, LinkageEffectSystemGroup,
               LinkageEffectSystem, LinkageEnchantSystem, DurativeEffectSystemGroup, DurativeSystem,
               LockTraceSystem, BlockerSystem, DestroyActionSystem, AnimationSystem, WorldRenderSystemGroup,
               DropSystem, HPBarSystem, EffectSystem, DamageTextSystem, PhysicsSystemGroup, MovementSystem,
               ColliderSystem, VillageColliderSystem, FinalSystem>;
