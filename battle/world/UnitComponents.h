/*
 * Defines the plain records and empty tags that describe a battle entity. Tags hold no data and
 * serve to select entities: ValidTargetTable::Query picks a side by FriendForcesTag or
 * EnemyForcesTag. The current state is held twice, as a state component and as its type index in
 * SharedStateComp, and UnitState changes the two together.
 */
#pragma once

#include <cstdint>

#include "battle/world/SourceData.h"
#include "platform/ecs/Blob.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Math.h"

// Who an entity is, which side it fights for, what kind of thing it is, and which state and behaviour
// drive it.

enum class ESpecialPrefabId : int32_t { LinkageEffectUpdater = -1, LinkageBurst = -2, LinkageSlash = -3 };

struct RoleData {
    int32_t roleId = 0;
    int32_t configId = 0;
    uint8_t roleVocation = 0;  // ERoleVocation
    bool isRanged = false;
    uint32_t propLevel = 0;
    bool isItemDirty = false;
    bool isPropLevelDirty = false;
    bool forceInit = false;
};

struct IdentityComp {
    // The special ids are negative, from -1 to -3.
    int32_t prefabId = 0;  // template key or an ESpecialPrefabId
    SourceData srcData;
};

struct OwnerComp {
    Ecs::Entity owner;
};

struct TeamComp {
    int32_t teamIndex = 0;  // 255 is the monster team
    Ecs::Entity captain;
};

struct CommonData {
    float hpBarOffset = 0.0f;
    float mpBarOffset = 0.0f;
};

struct FriendForcesTag {};
struct EnemyForcesTag {};

struct HeroTag {};
struct MonsterTag {};
struct NormalMonsterTag {};
struct StrongMonsterTag {};
struct BossTag {};
struct BuildingTag {};
struct SummonTag {};
struct ProjectileTag {};
// Keeps a unit out of the valid target tables, even when it carries a side tag.
struct VillageTag {};
struct CaptainTag {};
struct CameraCenterTag {};
struct NoSenseTag {};
struct FixTag {};
struct BlockerTag {};
struct DisableAutoUseFinalAbilityTag {};
struct TryUseFinalAbilityTag {};
struct OutOfScreenTag {};
struct EventTag {};
struct DropTag {};
struct LivingProof {};

// stateTypeIndex has to match the state component on the entity, because UnitState::ChangeState
// removes the old state by this index; 0 reads as IdleState. A switch sets waitNext and the index
// but leaves time and completed as they were.
struct SharedStateComp {
    float time = 0.0f;
    bool waitNext = false;
    bool completed = false;
    int32_t stateTypeIndex = 0;
};

// Being empty, it is added by type alone, with no value to store; DeadState is handled the same
// way.
struct IdleState {};

// PathInterpretState is a state too; its fields are those of motion (MotionComponents.h).

struct SpellState {
    enum class State : uint8_t { Begin = 0, Spelling = 1, End = 2 };

    // Held as a raw byte, so comparing it with the scoped enum takes an explicit cast.
    uint8_t state = 0;  // State
    float timer = 0.0f;
    int32_t abilityId = 0;
    Ecs::Entity target;
    Ecs::Math::float2 targetPos;
};

struct DeadState {};

struct SharedBehaviourComp {
    int32_t behaviourTypeIndex = 0;
};

struct WaitReviveComp {
    float timer = 0.0f;
    float totalTime = 0.0f;
};

struct PatrolBehaviour {
    float fightRadius = 0.0f;
    float attackRange = 0.0f;
};

struct FollowAndPatrolBehaviour {
    enum class State : uint8_t { Warning = 0, Back = 1 };

    Ecs::Entity followedEntity;
    uint8_t state = 0;  // State
    float maxDistance = 0.0f;
    float backDistance = 0.0f;
    float fightRadius = 0.0f;
    float attackRange = 0.0f;
};

struct FollowNearestPlayerBehaviour {
    float stopDistance = 0.0f;
};

// The points a wandering unit walks between.
struct GotoLocationData {
    Ecs::BlobArray<Ecs::Math::float2> posArr;
};

struct GoBehaviour {
    // The points sit behind this reference rather than in the component itself.
    Ecs::BlobRef<GotoLocationData> locationRef;
    Ecs::Math::float2 target;
    float waitTime = 0.0f;
    bool isVolient = false;
};

struct GoAndPatrolBehaviour {
    Ecs::Math::float2 destination;
    float fightRadius = 0.0f;
    float attackRange = 0.0f;
};
