/*
 * Provides the building blocks ability updates are made of: reading parameters, finding targets,
 * dealing hits, heals and buffs, and spawning movers, marks and effects. A strike goes from the
 * target tables through the damage rules to the optional buff, changing life, shields and buff
 * buffers through the component lookups. A launch goes from aim point to direction, then to a
 * template instance dressed with the caster's data, and last to its velocity, all recorded in the
 * command buffer. The functions keep no state of their own; the caller hands in the component data
 * and the buffer. Unknown elements, buffs and templates are logged and skipped.
 */
#include "battle/abilities/AbilityFrame.h"

#include <cmath>

#include "battle/combat/ElementUtility.h"
#include "battle/linkage/DomainBuilder.h"
#include "battle/presentation/EffectBuilder.h"
#include "battle/world/ECSExtensions.h"
#include "battle/world/ECSUtility.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"

float AbilityFrame::Fp(const AbilitySetting& setting, const AbilityParams& params, int index) {
    // The text "floatParams" only labels the log entry, so it has to be kept in step with the
    // array passed beside it; the three readers below work the same way.
    return ConfigLog::Param("ability", setting.id, params.floatParams, "floatParams", index);
}

int32_t AbilityFrame::Ip(const AbilitySetting& setting, const AbilityParams& params, int index) {
    return ConfigLog::Param("ability", setting.id, params.intParams, "intParams", index);
}

int32_t AbilityFrame::Pf(const AbilitySetting& setting, const AbilityParams& params, int index) {
    return ConfigLog::Param("ability", setting.id, params.prefabIdParams, "prefabIdParams", index);
}

bool AbilityFrame::Bp(const AbilitySetting& setting, const AbilityParams& params, int index) {
    return ConfigLog::Param("ability", setting.id, params.boolParams, "boolParams", index);
}

SourceData AbilityFrame::Source(const AbilitySetting& setting) {
    return SourceData{uint8_t(EFromType::Ability), setting.id, 0};
}

AbilityFrame::float2 AbilityFrame::PositionOf(const BaseComponentData& data, Entity e) {
    const auto& p = data.posFromEntity[e].Value;
    return float2(p.x, p.y);
}

void AbilityFrame::CollectTargets(const BaseComponentData& data, bool enemyTables, float2 center,
                                  const ShapeComp& shape, float eulerAngle, Targets& result) {
    // The array and the grid map must come from the same side, which is why both are chosen by the
    // one flag. Emptiness is not tested here; ForEachTarget does that before it calls.
    const auto& array = enemyTables ? data.validEnemyTargets : data.validFriendTargets;
    const auto& map = enemyTables ? data.validEnemyTargetWithGridMap : data.validFriendTargetWithGridMap;
    ECSUtility::GetValidTargets(data.colliderArea, map, array, center, shape, eulerAngle, result);
}

// isFriend is the caster's side, so true strikes the enemy table and false the friend table. The
// shape is tested at angle 0, so a strike that must turn its shape goes through ForEachTarget with
// an angle instead.
void AbilityFrame::Strike(BaseComponentData& data, const AbilitySetting& setting, Entity self, bool isFriend,
                          const PropertyComp& mPropertyComp, uint8_t elementType,
                          const EffectValue& effectValue, const SourceData& source, float2 center,
                          const ShapeComp& shape, const BuffStamp& stamp) {
    const auto& array = isFriend ? data.validEnemyTargets : data.validFriendTargets;
    // ForEachTarget would stop on an empty table anyway; leaving here first also saves the buff
    // lookup, with its possible log entry, and the snapshot.
    if (!array.IsCreated() || array.Length() == 0)
        return;
    Ecs::BlobRef<BuffSetting> buffSetting;
    BuffProperty snapshot;
    // The lookup and the snapshot are made before the first hit, so all targets get the same
    // values. A valued stamp needs both flags: with valued set but stamp clear, buffSetting stays
    // empty and StampValuedBuff does nothing.
    if (stamp.stamp) {
        buffSetting = LookUpBuff(data, stamp.buffId);
        if (stamp.valued)
            snapshot = BuffProperty::Build(mPropertyComp.finalProperty);
    }
    ForEachTarget(data, isFriend, false, center, shape, 0.0f, [&](const ValidTargetData& target) {
        // A miss or an unknown element ends only this target's turn and the loop goes on with the
        // next one. An unknown buff, by contrast, costs only the stamp, as the damage has been
        // dealt by then.
        if (!StandardHit(data, setting, self, mPropertyComp, elementType, effectValue, source, target.entity))
            return;
        if (stamp.valued)
            StampValuedBuff(data, self, source, stamp.buffId, buffSetting, snapshot, elementType,
                            stamp.effectValue, target.entity);
        else if (stamp.stamp)
            StampPlainBuff(data, self, source, stamp.buffId, buffSetting, target.entity);
    });
}

bool AbilityFrame::StandardHit(BaseComponentData& data, const AbilitySetting& setting, Entity self,
                               const PropertyComp& mPropertyComp, uint8_t elementType,
                               const EffectValue& effectValue, const SourceData& source, Entity target) {
    // Receives the amount for callers that only ask whether the blow landed.
    float damage = 0.0f;
    return StandardHit(data, setting, self, mPropertyComp, elementType, effectValue, source, target, damage);
}

// With an unknown element the function returns before touching damage, so the caller's variable
// keeps its old value. Callers should set it beforehand or read it only after a true result.
bool AbilityFrame::StandardHit(BaseComponentData& data, const AbilitySetting& setting, Entity self,
                               const PropertyComp& mPropertyComp, uint8_t elementType,
                               const EffectValue& effectValue, const SourceData& source, Entity target,
                               float& damage) {
    // The damage rules have no numbers for such an element: the blow is dropped rather than the cast.
    if (!KnownElement(setting, elementType))
        return false;
    // The attacker's numbers come from the property passed in and the defender's from the lookup,
    // so the target must have a property component. Life and shields go in as lookups to be
    // changed in place, while the command buffer takes what has to be recorded.
    const ActionData::DamageResult result =
        ActionData::Damage(source, effectValue, elementType, self, target, mPropertyComp.finalProperty,
                           data.propertyFromEntity[target].finalProperty, data.lifeFromEntity,
                           data.shieldBufferFromEntity, data.ecb, data.random);
    damage = result.damage;
    // The x flag marks a miss, hence the negation.
    return !result.flags.x;
}

Ecs::BlobRef<BuffSetting> AbilityFrame::LookUpBuff(const BaseComponentData& data, int32_t buffId) {
    Ecs::BlobRef<BuffSetting> setting;
    // The map may not have been created, so that is tested before it is searched. Both failures
    // share one log key per id, such as "buff:7", which keeps a repeated cast from flooding the
    // log.
    if (!data.buffSettingMap.IsCreated() || !data.buffSettingMap.TryGetValue(buffId, setting)) {
        LogOnce(Runtime::Format("buff:{0}", buffId),
                Runtime::Format("buff {0} is not in the buff settings: its stamps are skipped", buffId));
        return {};
    }
    return setting;
}

void AbilityFrame::StampPlainBuff(BaseComponentData& data, Entity self, const SourceData& source,
                                  int32_t buffId, Ecs::BlobRef<BuffSetting> buffSetting, Entity target) {
    // The plain form is the valued one with a default snapshot, element 0 and an empty effect
    // value, so both kinds pass the same check for an empty setting.
    StampValuedBuff(data, self, source, buffId, buffSetting, BuffProperty{}, 0, EffectValue{}, target);
}

void AbilityFrame::StampValuedBuff(BaseComponentData& data, Entity self, const SourceData& source,
                                   int32_t buffId, Ecs::BlobRef<BuffSetting> buffSetting,
                                   const BuffProperty& snapshot, uint8_t elementType,
                                   const EffectValue& effectValue, Entity target) {
    // This is where an unknown buff id finally takes effect: LookUpBuff answered an empty
    // reference, and the stamp is dropped without another log entry.
    if (!buffSetting.IsCreated())
        return;
    // The buffer is fetched by index and changed at once, so the target must own a buff buffer.
    ActionData::AddBuff(buffId, source, effectValue, elementType, self, snapshot, buffSetting,
                        data.buffBufferFromEntity[target]);
}

void AbilityFrame::StandardHeal(BaseComponentData& data, const AbilitySetting& setting, Entity self,
                                const PropertyComp& mPropertyComp, uint8_t elementType,
                                const EffectValue& effectValue, const SourceData& source, Entity target) {
    // The same gate as for damage: an element outside the known range leaves the target's life as
    // it was and records no event.
    if (!KnownElement(setting, elementType))
        return;
    ActionData::Heal(source, effectValue, elementType, self, target, mPropertyComp.finalProperty,
                     data.propertyFromEntity[target].finalProperty, data.lifeFromEntity, data.ecb,
                     data.random);
}

void AbilityFrame::SlashMark(BaseComponentData& data, const SourceData& source, Entity self, bool isFriend,
                             const PropertyComp& mPropertyComp, uint8_t elementType, float2 point,
                             float heading, const ShapeComp& shape) {
    // A local copy is handed over because the caster's property is const here.
    Property property = mPropertyComp.finalProperty;
    ActionData::CreateSlashLinkage(source, data.slashEffectArchetype, self, isFriend, point, heading, shape,
                                   elementType, property, data.ecb);
}

void AbilityFrame::BurstMark(BaseComponentData& data, const SourceData& source, Entity self, bool isFriend,
                             const PropertyComp& mPropertyComp, uint8_t elementType, float2 point) {
    Property property = mPropertyComp.finalProperty;
    ActionData::CreateBurstLinkage(source, data.burstEffectArchetype, self, isFriend, point, elementType,
                                   property, data.ecb);
}

void AbilityFrame::MagicDomain(Ecs::CommandBuffer& ecb, bool isFriend, const PropertyComp& mPropertyComp,
                               uint8_t elementType, float2 point) {
    // The builder only gathers settings until Build records the domain in the command buffer, so
    // further settings must be chained before that call.
    DomainBuilder::Create(EDomainType::Magic, elementType, isFriend, point, mPropertyComp.finalProperty)
        .Circle(1.0f)
        .FixedTime(10.0f)
        .Build(ecb);
}

AbilityFrame::Entity AbilityFrame::Spawn(BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                         const AbilitySetting& setting, Entity self,
                                         const PropertyComp& mPropertyComp, int32_t key, float2 pos,
                                         float heading, float baseDuration, bool destroyOnHit,
                                         bool destroyOnFixHitEnd) {
    // Placement comes first because everything after it is set on the new entity. The null check
    // has to stay ahead of those calls, since an unknown template leaves nothing to set them on.
    const Entity e = Instantiate(data, ecb, setting, key, pos, heading);
    if (e.IsNull())
        return e;
    ecb.SetComponent(e, mPropertyComp);
    const SourceData source = Source(setting);
    ecb.SetComponent(e, IdentityComp{key, source});
    ecb.SetComponent(e, OwnerComp{self});
    SummonData summon;
    // The power is a fraction added to one: a base of 4 s with a power of 0.5 lasts 4 × 1.5 = 6 s,
    // and a power of 0 leaves the base unchanged.
    summon.duration = baseDuration * (1.0f + mPropertyComp.finalProperty.summonDurationPower);
    summon.destroyOnHit = destroyOnHit;
    summon.destroyOnFixHitEnd = destroyOnFixHitEnd;
    ecb.SetComponent(e, summon);
    return e;
}

AbilityFrame::Entity AbilityFrame::Instantiate(BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                               const AbilitySetting& setting, int32_t key, float2 pos,
                                               float heading) {
    Entity prefab;
    // One log key per template, so several abilities naming the same missing key give one entry,
    // which names the ability that met it first.
    if (!data.entityTemplateMap.IsCreated() || !data.entityTemplateMap.TryGetValue(key, prefab)) {
        LogOnce(Runtime::Format("template:{0}", key),
                Runtime::Format("ability {0}: template {1} is not in the template map: nothing spawned",
                                setting.id, key));
        return Entity();
    }
    const Entity e = ecb.Instantiate(prefab);
    ecb.SetComponent(e, Ecs::Translation{{pos, 0.0f}});
    // NaN stands for "no heading given", because 0 is a real heading. It compares unequal even to
    // itself, so it takes isnan to find it.
    if (!std::isnan(heading))
        ecb.SetComponent(e, EulerAngle2D{heading});
    return e;
}

AbilityFrame::float2 AbilityFrame::LaunchDirection(float2 from, float2 aimPos) {
    const float2 d = aimPos - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // An offset of (3, 4) has length 5 and gives (0.6, 0.8). The test for a positive length avoids
    // dividing by zero when the caster stands on the aim point, so a shot still gets a direction
    // to fly in.
    return length > 0.0f ? float2(d.x / length, d.y / length) : float2(1.0f, 0.0f);
}

float AbilityFrame::HeadingOf(float2 direction) {
    // 57.29578 is 180 / π, turning the radians into the degrees that EulerAngle2D takes here.
    return ECSUtility::VectorToRadians(direction) * 57.29578f;
}

AbilityFrame::float2 AbilityFrame::Spread(float2 direction, int32_t i, int32_t count) {
    // The first member comes back exactly as given, without rounding from the sine and cosine. It
    // also means count is not divided by in this case; for other members it must not be 0.
    if (i == 0)
        return direction;
    // For i = 1 of 4 the angle is 90 degrees, so (1, 0) turns into (0, 1). A rotation keeps the
    // length, so a unit direction stays one.
    const double theta = double(float(i) * 360.0f / float(count) * 0.017453292f);
    return float2(float(direction.x * std::cos(theta) - direction.y * std::sin(theta)),
                  float(direction.x * std::sin(theta) + direction.y * std::cos(theta)));
}

AbilityFrame::Entity AbilityFrame::Launch(BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                          const AbilitySetting& setting, Entity self,
                                          const PropertyComp& mPropertyComp, int32_t key, float2 aimPos,
                                          float speed, float baseDuration, bool destroyOnHit) {
    const float2 from = PositionOf(data, self);
    const float2 direction = LaunchDirection(from, aimPos);
    // Aiming from (0, 0) at (3, 4) starts the mover at (0.06, 0.08), just ahead of the caster on
    // its line of flight.
    return LaunchFrom(data, ecb, setting, self, mPropertyComp, key, from + direction * 0.1f, direction, speed,
                      baseDuration, destroyOnHit);
}

AbilityFrame::Entity AbilityFrame::LaunchFrom(BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                              const AbilitySetting& setting, Entity self,
                                              const PropertyComp& mPropertyComp, int32_t key, float2 pos,
                                              float2 direction, float speed, float baseDuration,
                                              bool destroyOnHit) {
    const Entity e = Spawn(data, ecb, setting, self, mPropertyComp, key, pos, HeadingOf(direction),
                           baseDuration, destroyOnHit);
    // The velocity is set only on a real entity, after Spawn has answered; the null entity is
    // passed on so that the caller can skip its own additions.
    if (!e.IsNull())
        Fly(data, ecb, key, e, direction * speed);
    return e;
}

void AbilityFrame::Fly(const BaseComponentData& data, Ecs::CommandBuffer& ecb, int32_t key, Entity e,
                       float2 velocity) {
    // SetComponent replaces the whole movement component, so the template's values are read first
    // and only the velocity is changed. They come from the prefab because the new entity is so far
    // only recorded in the buffer. The key must therefore be the one e was spawned from.
    Entity prefab;
    data.entityTemplateMap.TryGetValue(key, prefab);
    SimpleMovementComp movement;
    data.simpleMovementFromEntity.TryGetComponent(prefab, movement);
    movement.velocity = velocity;
    ecb.SetComponent(e, movement);
}

void AbilityFrame::MeshColour(Ecs::CommandBuffer& ecb, const AbilitySetting& setting, uint8_t elementType,
                              Entity e) {
    Ecs::Math::float4 color;
    // Without a known element no colour component is written, so the one from the template stays.
    if (EffectColor(setting, elementType, color))
        ecb.SetComponent(e, Ecs::MaterialColor{color});
}

DurativeActionData AbilityFrame::DurativeRecord(const SourceData& source, const ActionData& action,
                                                const DurativeSettings& settings) {
    DurativeActionData record;
    // The record stores the stop mode as a byte. The action and the source are kept beside the
    // timing, so the record carries all it needs to act later.
    record.stopMode = uint8_t(settings.stopMode);
    record.duration = settings.duration;
    record.delay = settings.delay;
    record.once = settings.once;
    record.interval = settings.interval;
    record.chanceToDo = settings.chanceToDo;
    record.detectOnly = settings.detectOnly;
    record.actionData = action;
    record.srcData = source;
    return record;
}

void AbilityFrame::AppendContact(Ecs::CommandBuffer& ecb, const AbilitySetting& setting, Entity mover,
                                 const ActionData& action) {
    // The empty braces take the defaults of DurativeSettings, so changing a default there changes
    // every mover that uses this function.
    ecb.AppendToBuffer(mover, DurativeActionBuffer{DurativeRecord(Source(setting), action, {})});
}

AbilityFrame::Entity AbilityFrame::LifetimeToken(BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                                 const SourceData& source, Entity self) {
    // The token is created and remembered through the same buffer, creation first, because the
    // stored record refers to the new entity. The LivingProof tag and the source tell the entry
    // apart from others in the caster's storage.
    const Entity token = ecb.CreateEntity(data.livingProofArchetype);
    ecb.AppendToBuffer(
        self, EntityStorageBuffer{StorageData{source, token, uint8_t(EStorageDirectSrcType::Ability), 0,
                                              uint8_t(EStorageUseType::LivingProof)}});
    return token;
}

void AbilityFrame::SummonClear(BaseComponentData& data, Ecs::CommandBuffer& ecb,
                               const AbilitySetting& setting, Entity self) {
    Ecs::DynamicBuffer<EntityStorageBuffer> storage;
    // A caster without a storage buffer has nothing remembered, so there is nothing to clear.
    if (!data.entityStorageBufferFromEntity.TryGetBuffer(self, storage))
        return;
    // The buffer elements are viewed as plain StorageData, and the setting is passed along so that
    // entries of the caster's other abilities are left alone.
    ECSExtensions::ClearMySummon(storage.Reinterpret<StorageData>(), setting, ecb);
}

void AbilityFrame::RequestEffect(Ecs::CommandBuffer& ecb, int32_t effectId, float2 pos, float heading) {
    EffectBuilder::Create(effectId, pos, heading).Build(ecb);
}

void AbilityFrame::RequestTintedEffect(Ecs::CommandBuffer& ecb, const AbilitySetting& setting,
                                       uint8_t elementType, int32_t effectId, float2 pos, float heading) {
    Ecs::Math::float4 color;
    EffectBuilder effect = EffectBuilder::Create(effectId, pos, heading);
    // Color answers the builder to go on with, so its result is assigned back. With an unknown
    // element the effect is still built, just without a tint.
    if (EffectColor(setting, elementType, color))
        effect = effect.Color(color);
    effect.Build(ecb);
}

bool AbilityFrame::KnownElement(const AbilitySetting& setting, uint8_t elementType) {
    // Both ends count: 1 and 5 pass, 0 and 6 do not. The log key joins setting and element, such
    // as "element:12:6", so a second bad element of the same ability is still logged.
    if (elementType >= 1 && elementType <= 5)
        return true;
    LogOnce(
        Runtime::Format("element:{0}:{1}", setting.id, int(elementType)),
        Runtime::Format("ability {0}: {1}", setting.id, Runtime::Format("未知参数: {0}", int(elementType))));
    return false;
}

bool AbilityFrame::EffectColor(const AbilitySetting& setting, uint8_t elementType, Ecs::Math::float4& color) {
    // The range is checked before the byte is cast to the enum, so the colour lookup only sees
    // known elements. On false, color is left as it was and must not be read.
    if (!KnownElement(setting, elementType))
        return false;
    color = ElementUtility::GetEffectColor(EElementType(elementType));
    return true;
}
