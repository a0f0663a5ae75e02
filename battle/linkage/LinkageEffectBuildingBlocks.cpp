/*
 * Supplies the steps that linkage effects are put together from: finding targets, striking,
 * granting buffs, watching them, and spawning shots and summons. A frame hands each step the
 * shared battle data, the command buffer and the parameters of the effect. Buffs and energy of
 * existing units change at once through lookups, while new entities and their components are only
 * recorded and appear at playback. An updater links the two phases: CreateBuffUpdater stores the
 * watched unit in it, and WatchBuff reads that unit back later.
 */
#include "battle/linkage/LinkageEffectBuildingBlocks.h"

#include <cmath>

#include "battle/combat/ElementUtility.h"
#include "battle/combat/PropertyUtility.h"
#include "battle/world/ECSUtility.h"
#include "platform/ecs/EngineTypes.h"
#include "battle/presentation/EffectBuilder.h"

using Ecs::Entity;
using Ecs::Math::float2;
using Ecs::Math::float4;

namespace {

constexpr const char* kOwner = "linkage effect";
constexpr float kRadiansToDegrees = 57.29578f;

}  // namespace

// An index counts within the list of its own type, so B(0), I(0), F(0) and P(0) read four
// different lists.
bool LinkageEffectBuildingBlocks::Frame::B(int index) const {
    return Param(kOwner, linkageId, effectParams.boolParams, "boolParams", index);
}

int32_t LinkageEffectBuildingBlocks::Frame::I(int index) const {
    return Param(kOwner, linkageId, effectParams.intParams, "intParams", index);
}

float LinkageEffectBuildingBlocks::Frame::F(int index) const {
    return Param(kOwner, linkageId, effectParams.floatParams, "floatParams", index);
}

int32_t LinkageEffectBuildingBlocks::Frame::P(int index) const {
    return Param(kOwner, linkageId, effectParams.prefabIdParams, "prefabIdParams", index);
}

// The owner is that of the trigger, not of the domain.
Entity LinkageEffectBuildingBlocks::EffectFrame::Owner() const {
    OwnerComp owner;
    data.ownerFromEntity.TryGetComponent(trigger, owner);
    return owner.owner;
}

// Copies the frame's values into a component, so that an updater can still use them in later
// frames, when this frame is gone.
LinkageEffectUpdateComp LinkageEffectBuildingBlocks::EffectFrame::UpdateComp() const {
    LinkageEffectUpdateComp comp;
    comp.linkageId = linkageId;
    comp.elementType = elementType;
    comp.domainType = domainType;
    comp.triggerType = triggerType;
    comp.domain = domain;
    comp.domainPos = domainPos;
    comp.trigger = trigger;
    comp.triggerPos = triggerPos;
    return comp;
}

// The enemy tables serve only a friendly effect aimed at the opposing side. An enemy effect aimed
// at its opponents, and any search for the player's side, use the friend tables. False means
// `result` was not filled; after true the caller disposes it, even when no target lies in the
// shape.
bool LinkageEffectBuildingBlocks::QueryTargets(const Frame& frame, ESide side, float2 center,
                                               const ShapeComp& shape, float heading, Targets& result) {
    const BaseComponentData& data = frame.data;
    const bool enemyTables = side == ESide::Opposing && frame.isFriend;
    const auto& array = enemyTables ? data.validEnemyTargets : data.validFriendTargets;
    const auto& map = enemyTables ? data.validEnemyTargetWithGridMap : data.validFriendTargetWithGridMap;
    if (!array.IsCreated() || array.Length() == 0 || !map.IsCreated())
        return false;
    ECSUtility::GetValidTargets(data.colliderArea, map, array, center, shape, heading, result);
    return true;
}

void LinkageEffectBuildingBlocks::LinkageStrike(const Frame& frame, Entity striker, const Property& attacker,
                                                float2 center, const ShapeComp& shape, float heading,
                                                const EffectValue& effectValue, ESide side) {
    BaseComponentData& data = frame.data;
    Targets found;
    if (!QueryTargets(frame, side, center, shape, heading, found))
        return;
    const SourceData source = frame.Source();
    // The same random generator goes into each call, so a change of the walking order can change
    // which target gets which roll. The indexed property lookup relies on the targets in the
    // tables having a property component.
    for (int i = found.Length() - 1; i >= 0; --i) {
        const Entity target = found[i].entity;
        ActionData::Damage(source, effectValue, attacker.elementType, striker, target, attacker,
                           data.propertyFromEntity[target].finalProperty, data.lifeFromEntity,
                           data.shieldBufferFromEntity, data.ecb, data.random);
    }
    found.Dispose();
}

// False covers an unknown buff, a recipient without a buff buffer and a refusal by AddBuff; only
// the unknown buff is logged here. Callers use the result to decide whether an updater is worth
// making.
bool LinkageEffectBuildingBlocks::GrantBuff(const Frame& frame, int32_t buffId, Entity recipient,
                                            Entity source, const FullBuff* full) {
    BaseComponentData& data = frame.data;
    Ecs::BlobRef<BuffSetting> setting;
    if (!data.buffSettingMap.IsCreated() || !data.buffSettingMap.TryGetValue(buffId, setting)) {
        // The key holds the buff id alone, so several effects that lack the same buff share one
        // message, which names the first of them.
        LogOnce(Runtime::Format("linkage-buff:{0}", buffId),
                Runtime::Format("linkage effect {0}: buff {1} is not in the buff settings: not granted",
                                frame.linkageId, buffId));
        return false;
    }
    Ecs::DynamicBuffer<BuffBuffer> buffs;
    if (!data.buffBufferFromEntity.TryGetBuffer(recipient, buffs))
        return false;
    // Without `full` the buff goes in with its setting alone; with it, the effect value, the
    // element and a snapshot of the caster's properties go along.
    if (!full)
        return ActionData::AddBuff(buffId, frame.Source(), source, setting, buffs);
    // Taken from the caster's final properties at the moment of the grant, so the buff gets the
    // values of now.
    const BuffProperty snapshot = BuffProperty::Build(frame.mPropertyComp.finalProperty);
    return ActionData::AddBuff(buffId, frame.Source(), full->effectValue, uint8_t(frame.elementType), source,
                               snapshot, setting, buffs);
}

Entity LinkageEffectBuildingBlocks::CreateBuffUpdater(const EffectFrame& frame, Entity watched,
                                                      Entity owner) {
    return CreateBuffUpdater(frame, frame.linkageEffectUpdaterArchetype, frame.UpdateComp(), watched, owner);
}

// `watched` is the unit whose buff is followed and `owner` goes into the OwnerComp; the two may
// differ.
Entity LinkageEffectBuildingBlocks::CreateBuffUpdater(const Frame& frame,
                                                      const Ecs::Archetype& updaterArchetype,
                                                      const LinkageEffectUpdateComp& updateComp,
                                                      Entity watched, Entity owner) {
    Ecs::CommandBuffer& ecb = frame.ecb;
    const Entity updater = CreateUpdater(frame, updaterArchetype, updateComp, owner);
    // The watched unit must be the first entry, since WatchBuff and CachedEntity read entry 0. The
    // buffer is added before the append, which needs it at playback.
    ecb.AddBuffer<EntityStorageBuffer>(updater);
    ecb.AppendToBuffer(updater, EntityStorageBuffer{StorageData{frame.Source(), watched,
                                                                uint8_t(EStorageDirectSrcType::Linkage), 0,
                                                                uint8_t(EStorageUseType::CacheEntity)}});
    return updater;
}

// The components are set, not added, so the archetype must already contain all four.
Entity LinkageEffectBuildingBlocks::CreateUpdater(const Frame& frame, const Ecs::Archetype& updaterArchetype,
                                                  const LinkageEffectUpdateComp& updateComp, Entity owner) {
    Ecs::CommandBuffer& ecb = frame.ecb;
    const Entity updater = ecb.CreateEntity(updaterArchetype);
    ecb.SetComponent(updater, OwnerComp{owner});
    ecb.SetComponent(updater, IdentityComp{int32_t(ESpecialPrefabId::LinkageEffectUpdater), frame.Source()});
    ecb.SetComponent(updater, updateComp);
    ecb.SetComponent(updater, frame.mPropertyComp);
    return updater;
}

// Finds the watched unit's first entry of the buff and returns its place. On each path that finds
// none, the updater is told to destroy itself, so the caller must not go on watching. `unitGone`
// tells a unit without a life component from one that has merely lost the buff. The index holds
// only until the buff buffer changes.
LinkageEffectBuildingBlocks::WatchedBuff LinkageEffectBuildingBlocks::WatchBuff(const UpdateFrame& frame,
                                                                                bool validOnly) {
    const BaseComponentData& data = frame.data;
    WatchedBuff watched;
    Ecs::DynamicBuffer<EntityStorageBuffer> storage;
    if (data.entityStorageBufferFromEntity.TryGetBuffer(frame.updater, storage) && storage.Length() > 0)
        watched.unit = storage[0].storageData.entity;
    if (!data.lifeFromEntity.HasComponent(watched.unit)) {
        watched.unitGone = true;
        frame.updateComp.Destroy();
        return watched;
    }
    Ecs::DynamicBuffer<BuffBuffer> buffs;
    if (!data.buffBufferFromEntity.TryGetBuffer(watched.unit, buffs)) {
        frame.updateComp.Destroy();
        return watched;
    }
    // Effects that use this watch must keep the id of the watched buff in their integer parameter
    // 0.
    const int32_t buffId = frame.I(0);
    for (int i = 0; i < buffs.Length(); ++i) {
        const BuffInstance& instance = buffs[i].buffInstance;
        // The reference is tested before it is followed, as an entry may have no setting. With
        // `validOnly` an expired entry is passed over and the search goes on to a later one of the
        // same id.
        if (instance.settingRef.IsCreated() && instance.settingRef->id == buffId &&
            (!validOnly || instance.IsValid())) {
            watched.index = i;
            return watched;
        }
    }
    frame.updateComp.Destroy();
    return watched;
}

// Grants the buff to the player's units inside the trigger's own shape, turned by the trigger's
// heading, and leaves out the trigger's owner. Each unit is passed as the source of its own buff.
void LinkageEffectBuildingBlocks::FriendSpread(const EffectFrame& frame, int32_t buffId, bool withUpdaters) {
    const BaseComponentData& data = frame.data;
    ShapeComp shape;
    data.shapeFromEntity.TryGetComponent(frame.trigger, shape);
    EulerAngle2D heading;
    data.eulerAngleFromEntity.TryGetComponent(frame.trigger, heading);
    Targets found;
    if (!QueryTargets(frame, ESide::Player, frame.triggerPos, shape, heading.Value, found))
        return;
    const Entity owner = frame.Owner();
    for (int i = 0; i < found.Length(); ++i) {
        const Entity unit = found[i].entity;
        if (IsOwner(unit, owner))
            continue;
        // The order matters: the grant is tried for each unit, and an updater follows only a grant
        // that succeeded, so none is left watching a buff that was refused.
        if (GrantBuff(frame, buffId, unit, unit) && withUpdaters)
            CreateBuffUpdater(frame, unit, unit);
    }
    found.Dispose();
}

LinkageEffectBuildingBlocks::CourierPayload LinkageEffectBuildingBlocks::CourierPayload::Action(
    const ActionData& action) {
    // isAction keeps its default here; BuffAndUpdater is the one that clears it.
    CourierPayload payload;
    payload.action = action;
    return payload;
}

LinkageEffectBuildingBlocks::CourierPayload LinkageEffectBuildingBlocks::CourierPayload::BuffAndUpdater(
    bool simpleBuff, int32_t buffId, int32_t effectId, const EffectValue& effectValue) {
    CourierPayload payload;
    // Sends BuffCourier past `payload.action`, which is not filled in here, to the buff fields.
    payload.isAction = false;
    payload.simpleBuff = simpleBuff;
    payload.buffId = buffId;
    payload.effectId = effectId;
    payload.effectValue = effectValue;
    return payload;
}

// Sends one homing shot to each of the player's units in the domain, except the trigger's owner.
// The search is centred on the domain, but the shots start at the trigger. What a shot does on
// arrival is recorded on it as an action or as a buff with an updater.
void LinkageEffectBuildingBlocks::BuffCourier(const EffectFrame& frame, const LinkageDomainData& domainData,
                                              int32_t templateId, float moveSpeed,
                                              const CourierPayload& payload) {
    const BaseComponentData& data = frame.data;
    EulerAngle2D domainHeading;
    data.eulerAngleFromEntity.TryGetComponent(frame.domain, domainHeading);
    Targets found;
    if (!QueryTargets(frame, ESide::Player, frame.domainPos, domainData.effectShape, domainHeading.Value,
                      found))
        return;
    Entity prefab;
    // The template is looked up only when someone was found, so an empty domain logs no missing
    // template. The colour in turn is asked for only when the template is known.
    const bool known = found.Length() > 0 && FindTemplate(frame, templateId, prefab);
    float4 color;
    const bool tinted = known && EffectColor(frame.elementType, color);
    const Entity owner = frame.Owner();
    const SourceData source = frame.Source();
    Ecs::CommandBuffer& ecb = frame.ecb;
    for (int i = 0; i < found.Length(); ++i) {
        // Drawn before the tests below, so each unit found uses up one random number: four units
        // with the owner among them take four draws for three shots. Drawing after the tests would
        // shift the sequence for whatever uses the generator next.
        const float2 d = RandomDirection(frame.random);
        const Entity unit = found[i].entity;
        if (IsOwner(unit, owner) || !known)
            continue;
        // The colour is passed as a pointer to a local and is read during the call; null leaves
        // the shot untinted.
        const Entity courier = CurvedShot(frame, prefab, templateId, frame.triggerPos, d, owner, unit,
                                          moveSpeed, tinted ? &color : nullptr);
        if (payload.isAction) {
            AddArrivalAction(frame, courier, payload.action);
            continue;
        }
        AddBuffAndAddLinkageEffectUpdaterWhenIsAddAfterTraceComp arrival;
        arrival.simpleBuff = payload.simpleBuff;
        arrival.buffId = payload.buffId;
        arrival.effectId = payload.effectId;
        arrival.effectValue = payload.effectValue;
        arrival.elementType = uint8_t(frame.elementType);
        arrival.srcData = source;
        // The archetype and the update data travel with the shot, because the updater is to be
        // made only after the chase, when this frame no longer exists.
        arrival.linkageEffectUpdaterArchetype = frame.linkageEffectUpdaterArchetype;
        arrival.updateComp = frame.UpdateComp();
        ecb.AddComponent(courier, arrival);
    }
    found.Dispose();
}

// One draw gives an angle over the full circle and a vector of length 1: 0.25 becomes a quarter
// turn, about (0, 1).
float2 LinkageEffectBuildingBlocks::RandomDirection(Ecs::Math::Random& random) {
    const float a = random.NextFloat() * 3.1415927f * 2.0f;
    return {float(std::cos(double(a))), float(std::sin(double(a)))};
}

// Position, heading, properties, identity, owner and summon data are set, so the template must
// already have them; the side tag, the colour and the chase are added. The caller must have found
// `prefab` first, as it is not tested here.
Entity LinkageEffectBuildingBlocks::CurvedShot(const Frame& frame, Entity prefab, int32_t templateId,
                                               float2 from, float2 direction, Entity owner, Entity target,
                                               float moveSpeed, const float4* color) {
    Ecs::CommandBuffer& ecb = frame.ecb;
    const Entity shot = ecb.Instantiate(prefab);
    ecb.SetComponent(shot, Ecs::Translation{{from, 0.0f}});
    // Only the starting heading; it need not point at the target, which the trace component holds.
    ecb.SetComponent(shot, EulerAngle2D{ECSUtility::VectorToRadians(direction) * kRadiansToDegrees});
    ecb.SetComponent(shot, frame.mPropertyComp);
    ecb.SetComponent(shot, IdentityComp{templateId, frame.Source()});
    ecb.SetComponent(shot, OwnerComp{owner});
    ecb.SetComponent(shot, SummonData{});
    AddSideTag(frame, shot);
    if (color)
        ecb.AddComponent(shot, Ecs::MaterialColor{*color});
    CurveLockTraceComp trace;
    trace.target = target;
    trace.moveSpeed = moveSpeed;
    trace.rotateSpeed = 4.0f;
    ecb.AddComponent(shot, trace);
    return shot;
}

// The action is stored together with the source of this effect, so that it can still be credited
// to the linkage when it runs later.
void LinkageEffectBuildingBlocks::AddArrivalAction(const Frame& frame, Entity shot,
                                                   const ActionData& action) {
    frame.ecb.AddBuffer<ActionAfterLockTraceBuffer>(shot);
    frame.ecb.AppendToBuffer(shot,
                             ActionAfterLockTraceBuffer{ActionDataAfterLockTrace{frame.Source(), action}});
}

void LinkageEffectBuildingBlocks::AppendEnchant(const EffectFrame& frame, uint8_t index,
                                                EnchantData::ETriggerType triggerType,
                                                const ActionData& action) {
    EnchantData enchant;
    enchant.triggerType = uint8_t(triggerType);
    enchant.actionData = action;
    // Built by hand instead of with frame.Source(), because `index` must go in to tell apart
    // several enchants of one linkage.
    enchant.srcData = SourceData{uint8_t(EFromType::Linkage), frame.linkageId, index};
    // Only an append is recorded, so the trigger must already have an enchant buffer at playback.
    frame.ecb.AppendToBuffer(frame.trigger, EnchantBuffer{enchant});
}

// Reads back the unit that CreateBuffUpdater stored. A missing or empty buffer gives a default
// entity, and whether a stored unit still lives is left for the caller to test.
Entity LinkageEffectBuildingBlocks::CachedEntity(const UpdateFrame& frame) {
    Ecs::DynamicBuffer<EntityStorageBuffer> storage;
    if (frame.data.entityStorageBufferFromEntity.TryGetBuffer(frame.updater, storage) && storage.Length() > 0)
        return storage[0].storageData.entity;
    return Entity();
}

Ecs::BlobRef<AbilitySetting> LinkageEffectBuildingBlocks::SpellReaction(const Frame& frame, Entity unit) {
    const auto& spells = frame.data.allSpellBuffer;
    if (!spells.IsValid())
        return {};
    // Walks from the end, so the latest spell wins: with entries of units 3, 5 and 3, unit 3 gets
    // the setting of the third. A unit without an entry gets an empty reference, which callers
    // must test before following it.
    for (int i = spells.Length() - 1; i >= 0; --i) {
        const SpellEvent& spell = spells[i].eventData;
        if (spell.self.index == unit.index)
            return spell.settingRef;
    }
    return {};
}

// `prefab` may be used only after true. The message key holds the template id alone, so effects
// that lack the same template share one message.
bool LinkageEffectBuildingBlocks::FindTemplate(const Frame& frame, int32_t templateId, Entity& prefab) {
    const auto& map = frame.data.entityTemplateMap;
    if (map.IsCreated() && map.TryGetValue(templateId, prefab))
        return true;
    LogOnce(Runtime::Format("linkage-template:{0}", templateId),
            Runtime::Format("linkage effect {0}: template {1} is not in the template map: nothing spawned",
                            frame.linkageId, templateId));
    return false;
}

// Spawns a summon that carries one durative action. The common components are set and must be on
// the template, while the action buffer is added. `prefab` goes back to the caller, which may need
// other components of the template. No side tag is put on here.
Entity LinkageEffectBuildingBlocks::Summon(const Frame& frame, int32_t templateId, float2 position,
                                           float life, Entity owner, const ActionData& action, bool once,
                                           float interval, Entity& prefab) {
    if (!FindTemplate(frame, templateId, prefab))
        return Entity();
    Ecs::CommandBuffer& ecb = frame.ecb;
    const SourceData source = frame.Source();
    const Entity summon = ecb.Instantiate(prefab);
    ecb.SetComponent(summon, Ecs::Translation{{position, 0.0f}});
    ecb.SetComponent(summon, frame.mPropertyComp);
    ecb.SetComponent(summon, IdentityComp{templateId, source});
    ecb.SetComponent(summon, OwnerComp{owner});
    SummonData summonData;
    // A life of 5 with a power of 0.2 lasts 6; a life of 0 stays 0, which SummonSystem does not
    // end by time.
    summonData.duration = life * (1.0f + frame.mPropertyComp.finalProperty.summonDurationPower);
    ecb.SetComponent(summon, summonData);
    DurativeActionData durative;
    durative.stopMode = uint8_t(EDurativeStopMode::Resident);
    durative.once = once;
    durative.interval = interval;
    durative.chanceToDo = -1.0f;
    durative.actionData = action;
    durative.srcData = source;
    ecb.AddBuffer<DurativeActionBuffer>(summon);
    ecb.AppendToBuffer(summon, DurativeActionBuffer{durative});
    return summon;
}

// Starts a tenth of `direction` ahead: from (0, 0) along (0, 1) at speed 8 the summon begins at
// (0, 0.1) with velocity (0, 8). A longer `direction` raises both the offset and the speed.
Entity LinkageEffectBuildingBlocks::FlyingStrikeSummon(const Frame& frame, int32_t templateId, float2 start,
                                                       float2 direction, float speed, float life,
                                                       Entity owner, const ActionData& action, bool once,
                                                       float interval) {
    Entity prefab;
    const Entity summon =
        Summon(frame, templateId, start + 0.1f * direction, life, owner, action, once, interval, prefab);
    // Without a template nothing was recorded, so there is no entity to set heading and velocity
    // on.
    if (summon.IsNull())
        return summon;
    Ecs::CommandBuffer& ecb = frame.ecb;
    ecb.SetComponent(summon, EulerAngle2D{ECSUtility::VectorToRadians(direction) * kRadiansToDegrees});
    SimpleMovementComp movement;
    frame.data.simpleMovementFromEntity.TryGetComponent(prefab, movement);
    // canDecay comes from the template and just the velocity is new. The values are given in
    // member order, so a change to the struct's layout must be followed here.
    ecb.SetComponent(summon, SimpleMovementComp{movement.canDecay, speed * direction});
    return summon;
}

Entity LinkageEffectBuildingBlocks::ZoneSummon(const EffectFrame& frame, int32_t templateId, float2 point,
                                               float life, const ActionData& action, float interval) {
    return ZoneSummon(frame, frame.Owner(), templateId, point, life, action, interval);
}

// Passes false for `once`, so the action is set up to repeat by `interval`. The side tag is added
// only to a summon that was really recorded.
Entity LinkageEffectBuildingBlocks::ZoneSummon(const Frame& frame, Entity owner, int32_t templateId,
                                               float2 point, float life, const ActionData& action,
                                               float interval) {
    Entity prefab;
    const Entity summon = Summon(frame, templateId, point, life, owner, action, false, interval, prefab);
    if (!summon.IsNull())
        AddSideTag(frame, summon);
    return summon;
}

// Gives the entity exactly one of the two tags. SummonSystem also goes by the friend tag when it
// picks the pool for an HP bar.
void LinkageEffectBuildingBlocks::AddSideTag(const Frame& frame, Entity e) {
    if (frame.isFriend)
        frame.ecb.AddComponent<FriendForcesTag>(e);
    else
        frame.ecb.AddComponent<EnemyForcesTag>(e);
}

void LinkageEffectBuildingBlocks::PlainEffect(const Frame& frame, int32_t effectId, float2 point) {
    EffectBuilder::Create(effectId, point, 0.0f).Build(frame.ecb);
}

void LinkageEffectBuildingBlocks::ColouredEffect(const Frame& frame, int32_t effectId, float2 point) {
    EffectBuilder effect = EffectBuilder::Create(effectId, point, 0.0f);
    float4 color;
    // An element without a colour still gets its effect, only uncoloured.
    if (EffectColor(frame.elementType, color))
        effect = effect.Color(color);
    effect.Build(frame.ecb);
}

// On false `color` is left untouched, so callers must test the result before using it. An unknown
// element is logged under its number.
bool LinkageEffectBuildingBlocks::EffectColor(EElementType elementType, float4& color) {
    if (!ElementUtility::IsElement(elementType)) {
        LogOnce(Runtime::Format("linkage-element:{0}", int(elementType)),
                Runtime::Format("linkage effect colour: {0}",
                                Runtime::Format("未知参数: {0}", int(elementType))));
        return false;
    }
    color = ElementUtility::GetEffectColor(elementType);
    return true;
}

void LinkageEffectBuildingBlocks::GrantEnergy(const Frame& frame, Entity unit, float amount) {
    const auto& energyFromEntity = frame.data.energyFromEntity;
    // Units without energy are passed over silently; the test must precede the indexed access
    // below.
    if (!energyFromEntity.HasComponent(unit))
        return;
    // A reference into the component, so the gain takes effect at once and not at playback.
    EnergyComp& energy = energyFromEntity[unit];
    PropertyUtility::ApplyRegenEnergy(amount, energy);
}
