/*
 * Marks units and detonates those marks by reading the shared damage records, with buffs as the
 * only memory between frames. Each call first runs Mark, which needs the empowering buff on the
 * caster, then Detonate, which looks for marks on the victims of the countering element, and only
 * then the cast, which stamps the empowering buff. Marks and detonations come before the Spelling
 * test, so the method has to keep being called outside Spelling for them to work.
 */
#include "battle/abilities/CounterMarks.h"

#include "battle/abilities/AbilityFrame.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/combat/ElementUtility.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;

namespace {

// The index of the first valid instance of `buffId`, -1 when there is none.
int FirstValid(const Ecs::DynamicBuffer<BuffBuffer>& buffs, int32_t buffId) {
    for (int i = 0; i < buffs.Length(); ++i) {
        const BuffInstance& buff = buffs[i].buffInstance;
        // settingRef has to be tested before Value() is read, as an instance may carry no setting.
        if (buff.IsValid() && buff.settingRef.IsCreated() && buff.settingRef.Value().id == buffId)
            return i;
    }
    return -1;
}

// Looks one step up the ownership chain: the owner of the dealer is compared with the caster, but
// not the owner's owner.
bool ByCasterOrItsSummons(const BaseComponentData& data, Entity self, Entity murder) {
    OwnerComp owner;
    return murder == self || (data.ownerFromEntity.TryGetComponent(murder, owner) && owner.owner == self);
}

void Mark(Entity self, const AbilitySetting& setting, const AbilityParams& p, BaseComponentData& data,
          Ecs::Math::Random& random) {
    Ecs::DynamicBuffer<BuffBuffer> own;
    // Without a buff buffer, or without a valid ip0 in it, the caster marks nobody.
    if (!data.buffBufferFromEntity.TryGetBuffer(self, own) || FirstValid(own, F::Ip(setting, p, 0)) < 0)
        return;
    const auto& damages = data.allDamageBuffer;
    const float chance = F::Fp(setting, p, 0);
    const int32_t markId = F::Ip(setting, p, 1);
    const SourceData source = F::Source(setting);
    Ecs::BlobRef<BuffSetting> mark;
    // Starting at -1 skips the loop when the buffer is not valid.
    for (int i = damages.IsValid() ? damages.Length() - 1 : -1; i >= 0; --i) {
        const DamageEvent damage = damages[i].eventData;
        // Leaving out hits of this same ability keeps detonations from planting new marks.
        if (!ByCasterOrItsSummons(data, self, damage.murder) || damage.srcData.IsMine(setting) ||
            !data.lifeFromEntity.HasComponent(damage.victim))
            continue;
        // One roll per qualifying record, so a victim hit twice has two chances. The number is
        // drawn before the buffer test; swapping the two would change the random sequence.
        if (!(F::RandomNumber(random) < chance) || !data.buffBufferFromEntity.HasBuffer(damage.victim))
            continue;
        // Looked up at the first successful roll, then reused for later ones.
        if (!mark.IsCreated())
            mark = F::LookUpBuff(data, markId);
        F::StampPlainBuff(data, self, source, markId, mark, damage.victim);
    }
}

void Detonate(Entity self, bool isFriend, const PropertyComp& mPropertyComp, uint8_t elementType,
              uint8_t counter, const AbilitySetting& setting, const AbilityParams& p, BaseComponentData& data,
              Ecs::CommandBuffer& ecb) {
    const auto& damages = data.allDamageBuffer;
    const int32_t markId = F::Ip(setting, p, 1);
    const SourceData source = F::Source(setting);
    for (int i = damages.IsValid() ? damages.Length() - 1 : -1; i >= 0; --i) {
        // Taken by value, so the record stays usable whatever the strike below does to the buffer.
        const DamageEvent damage = damages[i].eventData;
        Ecs::DynamicBuffer<BuffBuffer> buffs;
        // The dealer is not tested: damage of the countering element sets off a mark whoever dealt
        // it.
        if (damage.elementType != counter || !data.buffBufferFromEntity.TryGetBuffer(damage.victim, buffs) ||
            !data.posFromEntity.HasComponent(damage.victim))
            continue;
        const int at = FirstValid(buffs, markId);
        if (at < 0)
            continue;
        // One instance is flagged per record, and before the strike, so buffs is not used again
        // after it.
        buffs[at].buffInstance.isInterrupt = true;
        const float2 c = F::PositionOf(data, damage.victim);
        F::Strike(data, setting, self, isFriend, mPropertyComp, mPropertyComp.finalProperty.elementType,
                  EffectValue(F::Fp(setting, p, 2), F::Fp(setting, p, 3), F::Fp(setting, p, 1)), source, c,
                  ShapeComp(F::Fp(setting, p, 4)), {});
        F::BurstMark(data, source, self, isFriend, mPropertyComp, elementType, c);
        F::RequestEffect(ecb, F::Pf(setting, p, 0), c, 0.0f);
    }
}

}  // namespace

void CounterMarks::LightHerald_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                          uint8_t elementType, AbilityInstance& instance,
                                          const AbilitySetting& setting, const AbilityParams& p,
                                          BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                          Ecs::Math::Random& random) {
    // Without a counter element there is nothing to mark for; the cast itself still lands.
    if (F::KnownElement(setting, elementType)) {
        Mark(self, setting, p, data, random);
        const auto counter = uint8_t(ElementUtility::GetCounteredElement(EElementType(elementType)));
        Detonate(self, isFriend, mPropertyComp, elementType, counter, setting, p, data, ecb);
    }
    if (!F::InSpelling(instance))
        return;
    const int32_t empowering = F::Ip(setting, p, 0);
    // Comes after Mark, so the hits handled in this call were judged by the buffs held before the
    // cast.
    F::StampPlainBuff(data, self, F::Source(setting), empowering, F::LookUpBuff(data, empowering), self);
    AbilityInstanceExtensions::Finish(instance);
}
