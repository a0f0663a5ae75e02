/*
 * Turns display requests into text and drop entities, advances timers and fixed lives, and
 * refreshes the in-screen test, recording structural changes in one command buffer per update.
 * OnStep sets the order: timers first unless paused, then numbers, misses and drops, then
 * steering, then the rectangle and the out-of-screen marks. Each text or drop job borrows pooled
 * entities into the shared m_batch, matches them to requests by query index and gives the unused
 * ones back before the next job borrows. The jobs are chained through Dependency(), whose last
 * handle goes to the command buffer system.
 */
#include "battle/combat/FinalSystem.h"

#include <algorithm>
#include <cmath>

#include "battle/combat/DisplayRequests.h"
#include "battle/combat/ElementUtility.h"
#include "battle/world/BattleFlags.h"
#include "battle/world/CameraController.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/CoreData.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "foundation/BigValue.h"
#include "platform/ecs/BufferLookup.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/ComponentLookup.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/Jobs.h"
#include "platform/ecs/World.h"
#include "battle/presentation/DamageTextSystem.h"
#include "battle/presentation/DropSystem.h"

using Ecs::Entity;
using Ecs::Math::float2;
using Ecs::Math::float3;
using Ecs::Math::float4;
using Text = DamageTextSystem;

namespace {

constexpr float4 kBlockedColor(0.5f, 0.5f, 0.5f, 1.0f);
constexpr float4 kHealColor(0.484f, 0.868f, 0.151f, 1.0f);
constexpr float4 kMissColor(0.6f, 0.6f, 0.6f, 1.0f);
constexpr float kGlyphAdvance = 0.055f;
constexpr float kTextRectScale = 1.5f;

// Basic attacks show smaller numbers. Inside a job: a source missing from the settings counts as none.
bool IsAttackEffect(const SourceData& srcData) {
    // Each test guards the next: the map is asked only once it is created, and the setting is read
    // only through a blob that exists. A source that is not an ability returns false, so its
    // number takes the ability scale.
    Ecs::BlobRef<AbilitySetting> setting;
    if (srcData.fromType != uint8_t(EFromType::Ability) || !CoreData::AbilitySettingMap.IsCreated() ||
        !CoreData::AbilitySettingMap.TryGetValue(srcData.id, setting) || !setting.IsCreated())
        return false;
    const auto type = EAbilityType(setting->abilityType);
    return type == EAbilityType::BasicAttack || type == EAbilityType::BasicAttackEx;
}

// Keeps numbers at one position from covering each other exactly: a draw of 0.75 gives 0.025 and a
// draw of 0 gives -0.05.
float Jitter(Ecs::Math::Random& random) {
    return random.NextFloat() * 0.1f - 0.05f;
}

// The fields the number job needs from a request, so that one ScheduleNumbers body serves damage,
// critical and heal requests; the request type picks the KindOf overload.
struct NumberKind {
    float value;
    uint8_t elementType;
    bool isBlocked;
};
NumberKind KindOf(const DamageDisplayEvent& r) {
    return {r.damage, r.elementType, r.isBlocked};
}
NumberKind KindOf(const CritDamageDisplayEvent& r) {
    return {r.damage, r.elementType, r.isBlocked};
}
// ScheduleNumbers colours a heal without looking at the blocked flag, so it is fixed at false.
NumberKind KindOf(const HealDisplayEvent& r) {
    return {r.healPoint, r.elementType, false};
}

// Only the payload comes from the request; the leading fields start at zero and false. The
// overload pair lets ScheduleDrops build either data type in one body.
DropResourceData DropData(const DropResourceDisplayEvent& r) {
    return DropResourceData{0.0f, false, false, r.dropData.type, r.dropData.value};
}
DropItemData DropData(const DropItemDisplayEvent& r) {
    return DropItemData{0.0f, false, false, false, r.dropData.uid};
}

}  // namespace

void FinalSystem::OnCreate() {
    m_displayQuery = GetEntityManager().CreateQuery(
        {Ecs::QueryDesc().All<DamageDisplayEvent>(), Ecs::QueryDesc().All<HealDisplayEvent>(),
         Ecs::QueryDesc().All<MissDisplayEvent>(), Ecs::QueryDesc().All<CritDamageDisplayEvent>()});
    m_timerEventQuery = DeclareQuery(Ecs::QueryDesc().All<EcsTimerEvent>());
    m_timerHolderQuery = DeclareQuery(Ecs::QueryDesc().All<TimerExpiredEventBuffer>());
    m_fixedLifeQuery = DeclareQuery(Ecs::QueryDesc().All<FixedTimeLifeComp>());
    m_damageTextEventQuery = DeclareQuery(Ecs::QueryDesc().All<DamageDisplayEvent>());
    m_healTextEventQuery = DeclareQuery(Ecs::QueryDesc().All<HealDisplayEvent>());
    m_missTextEventQuery = DeclareQuery(Ecs::QueryDesc().All<MissDisplayEvent>());
    m_critDamageTextEventQuery = DeclareQuery(Ecs::QueryDesc().All<CritDamageDisplayEvent>());
    m_dropResourceEventQuery = DeclareQuery(Ecs::QueryDesc().All<DropResourceDisplayEvent>());
    m_dropItemEventQuery = DeclareQuery(Ecs::QueryDesc().All<DropItemDisplayEvent>());
    m_screenQuery = DeclareQuery(Ecs::QueryDesc().All<Ecs::Translation, LifeStateComp>());
    // OnStep dereferences this optional without a test, so it has to be filled here.
    m_steering.emplace(GetEntityManager());
}

void FinalSystem::OnEnterGame(EGameMode) {
    m_damageTextTemplate = DisplayRequests::LoadTemplate(GetWorld(), "@worldUI/DamageText.prefab");
    m_critDamageTextTemplate = DisplayRequests::LoadTemplate(GetWorld(), "@worldUI/CritDamageText.prefab");
    m_dropTemplate = DisplayRequests::LoadTemplate(GetWorld(), "@worldUI/Drop.prefab");
    m_timerExpiredEventCacheList.reserve(128);
    m_timerExpired.reserve(128);
    m_timerExpiredRecords.reserve(128);
}

void FinalSystem::OnExitGame() {
    m_timerExpiredEventCacheList = {};
    m_timerExpired = {};
    m_timerExpiredRecords = {};
    m_batch = {};
    // With null templates the text and drop jobs can still reuse pooled entities but instantiate
    // nothing, until OnEnterGame loads the templates again.
    m_damageTextTemplate = m_critDamageTextTemplate = m_dropTemplate = Entity::Null();
}

int FinalSystem::EncodeGlyphs(float value, bool showSign, bool isHeal, uint8_t elementType,
                              GlyphBuffer& bytes) {
    // No number is shown for what is not one; every finite float fits the encoding (exponents to 12).
    const BigValue big(std::isfinite(value) ? double(value) : 0.0);
    const double a = std::fabs(big.m_innerValue);
    const int32_t k = big.m_baseNum;
    std::array<uint8_t, 12> glyphs{};
    int count = 0;
    // A negative k means a magnitude below 1. This branch writes no sign, so -0.4 shows as 0 and
    // not as -0.
    if (k < 0 || (k == 0 && a < BigValue::ZERO_FLOAT)) {
        glyphs[count++] = kDigitGlyph;
    } else {
        if (big.m_innerValue < 0)
            glyphs[count++] = kMinusGlyph;
        else if (showSign && big.m_innerValue > 0)
            glyphs[count++] = kPlusGlyph;
        const int digits = a < 10 ? 1 : a < 100 ? 2 : 3;
        // Takes the digits from the highest place down: for a = 123.4 the divisors 100, 10 and 1
        // give the floors 1, 12 and 123, whose last digits are 1, 2 and 3.
        for (int j = digits - 1; j >= 0; --j)
            glyphs[count++] = uint8_t(kDigitGlyph + int64_t(std::floor(a / std::pow(10.0, j))) % 10);
        if (k > 0) {
            glyphs[count++] = kPointGlyph;
            // The value 1234567 has mantissa 1.234567 and k 2. The floors 12 and 123 leave the
            // decimals 2 and 3, so 1.23M becomes the glyphs 4, 2, 5, 6, 15.
            glyphs[count++] = uint8_t(kDigitGlyph + int64_t(std::floor(a * 10)) % 10);
            glyphs[count++] = uint8_t(kDigitGlyph + int64_t(std::floor(a * 100)) % 10);
            // The sheet does not hold these suffixes in order of size, so the table maps k 1 to 14
            // but k 3 to 13.
            constexpr uint8_t kSuffix[] = {14, 15, 13, 16};  // K, M, B, T
            if (k <= 4) {
                glyphs[count++] = kSuffix[k - 1];
            } else if (const int32_t f = k - 5; f < 676) {
                // From k 5 two letters count on in base 26: k 5 is f 0, shown as aa, and k 12, the
                // largest a float reaches, is f 7, shown as ah.
                glyphs[count++] = uint8_t(kLetterGlyph + f / 26);
                glyphs[count++] = uint8_t(kLetterGlyph + f % 26);
            } else {
                glyphs[count++] = uint8_t(kLetterGlyph + f / 676 - 1);
                glyphs[count++] = uint8_t(kLetterGlyph + (f / 26) % 26);
                glyphs[count++] = uint8_t(kLetterGlyph + f % 26);
            }
        }
    }
    bytes = {};
    // A heal, or an element without a mark of its own, shows no mark.
    const bool marked = !isHeal && elementType >= 1 && elementType <= 5;
    // The mark takes one of the ten places. The longest text of a float has nine glyphs (sign,
    // three digits, point, two decimals, two letters), so it still fits beside a mark.
    const int shown = std::min(count, marked ? 9 : 10);
    const int n = shown + (marked ? 1 : 0);
    // Slot 0 holds the count, so the glyphs fill slots 1 to 10 at most and slot 11 stays 0.
    bytes[0] = uint8_t(n);
    int at = 1;
    if (marked)
        bytes[at++] = uint8_t(kElementGlyph + elementType);
    for (int j = 0; j < shown; ++j)
        bytes[at++] = glyphs[size_t(j)];
    return n;
}

// Each result is below 1, so it can be added to a glyph code without changing the whole part. Code
// 42 is the letter z as well as kElementGlyph; the marks themselves start at 43 and, like plus and
// minus, get 0.
float FinalSystem::GetOffset(bool isCrit, uint8_t c) {
    if (c == kPointGlyph)
        return isCrit ? 0.48f : 0.53f;
    if (c >= kDigitGlyph && c <= 12)
        return isCrit ? 0.33f : 0.37f;
    if (c >= 13 && c <= 16)
        return isCrit ? 0.20f : 0.25f;
    if (c >= kLetterGlyph && c <= kElementGlyph)
        return isCrit ? 0.33f : 0.37f;
    return 0.0f;
}

Entity FinalSystem::GetTextEntityByValue(float value, bool showSign, bool isHeal, EElementType elementType,
                                         bool isCrit, float scale, float showTime, int32_t& len,
                                         Entity damageTextTemplate, const std::vector<Entity>& batch,
                                         int32_t entityInQueryIndex, Ecs::CommandBuffer::ParallelWriter& ecb,
                                         Ecs::Math::Random& random) {
    GlyphBuffer bytes;
    const int n = EncodeGlyphs(value, showSign, isHeal, uint8_t(elementType), bytes);
    len = n;
    const int i = entityInQueryIndex;
    Entity e;
    // The index alone picks the entity: with 3 pooled entities and 5 requests, indexes 0 to 2
    // reuse one and 3 and 4 instantiate. Parallel workers therefore never share an entry. Pooled
    // entities are enabled again by removing Disabled.
    if (size_t(i) < batch.size()) {
        e = batch[size_t(i)];
        ecb.RemoveComponent<Ecs::Disabled>(i, e);
    } else if (!damageTextTemplate.IsNull()) {
        e = ecb.Instantiate(i, damageTextTemplate);
    } else {
        return Entity::Null();
    }
    // The generator belongs to the caller, so these two draws advance the stream its position
    // jitter reads next. Draws between 0 and 1 give x between -1 and 1 but y between -0.5 and 2,
    // so most numbers rise.
    const float vx = random.NextFloat() * 2.0f - 1.0f;
    const float vy = random.NextFloat() * 2.5f - 0.5f;
    ecb.AddComponent(i, e, DamageTextComp{isCrit, scale, float2(vx, vy), uint8_t(n), 0.0f, showTime});
    std::array<float, 12> t{};
    for (int j = 0; j < 12; ++j)
        t[size_t(j)] = float(bytes[size_t(j)]);
    // Packs code and spacing into one float: the whole part is the glyph, the fraction its
    // spacing. A plain 1.23M has the bytes 5, 4, 2, 5, 6, 15 and becomes 5, 4, 2.53, 5.50, 6.37,
    // 15.25. The loop starts at 2 because slot 0 is the count and the first glyph has nothing
    // before it. The largest fraction is 0.53, so it never spills into the code.
    for (int j = 2; j <= n; ++j) {
        const float afterPoint = bytes[size_t(j - 1)] == kPointGlyph ? (isCrit ? 0.15f : 0.13f) : 0.0f;
        t[size_t(j)] += GetOffset(isCrit, bytes[size_t(j)]) + afterPoint;
    }
    ecb.AddComponent(i, e, MaterialTextData1{float4(t[0], t[1], t[2], t[3])});
    ecb.AddComponent(i, e, MaterialTextData2{float4(t[4], t[5], t[6], t[7])});
    ecb.AddComponent(i, e, MaterialTextData3{float4(t[8], t[9], t[10], t[11])});
    return e;
}

// Callers pass m_batch, so a batch holds good only until the next Take. A pool that is not created
// leaves it empty, and the requests then fall back to the template.
FinalSystem::Batch& FinalSystem::Take(Batch& batch, SimpleEntityRecycler& pool, int count) {
    batch.entities.clear();
    if (pool.IsCreated())
        pool.AllocateBySize(count, batch.entities);
    // One byte per entry, not one bit, so that parallel workers can mark neighbouring entries
    // without writing to the same memory.
    batch.used.assign(batch.entities.size(), 0);
    return batch;
}

// Has to follow the job that fills `used`. An entry whose request was off screen is still 0 and
// returns to the pool; without this it would stay disabled and out of reach.
void FinalSystem::GiveBack(Batch& batch, SimpleEntityRecycler& pool) {
    for (size_t k = 0; k < batch.entities.size(); ++k) {
        if (!batch.used[k])
            pool.Recycle(batch.entities[k]);
    }
}

// The job body captures locals and m_batch by reference, and GiveBack reads `used` straight after
// ForEach, so the job must have finished when ForEach returns. The miss, drop and timer jobs
// depend on the same thing.
template <class Request>
void FinalSystem::ScheduleNumbers(const char* name, const Ecs::Query& requests, bool isCrit, bool isHeal,
                                  Ecs::CommandBuffer ecb, float2 topLeft, float2 bottomRight) {
    if (requests.IsEmpty())
        return;
    const uint32_t seed = Ecs::Math::Random::GenerateSeed();
    SimpleEntityRecycler& pool = isCrit ? Text::s_critDamageTextRecycler : Text::s_damageTextRecycler;
    Batch& batch = Take(m_batch, pool, requests.Count());
    const Entity textTemplate = isCrit ? m_critDamageTextTemplate : m_damageTextTemplate;
    const float widthRatio = isCrit ? Text::CRIT_PIXEL_RATIO : 1.0f;
    auto ecbWriter = ecb.AsParallelWriter();
    Dependency() = GetJobs().ForEach<Request>(
        name, requests, Ecs::EntityJobMode::Parallel,
        [&](Entity, int i, const Request& request) {
            // Returning here leaves the batch entry unmarked for GiveBack. The request itself is
            // still destroyed later by RemoveDisplayEventJob.
            if (!ECSUtility::InRange(request.pos.xy(), topLeft, bottomRight))
                return;
            // Each request has its own stream, seeded by its query index, so the result does not
            // depend on which worker handles it.
            Ecs::Math::Random random = Ecs::Math::Random::CreateFromIndex(seed + uint32_t(i));
            const NumberKind kind = KindOf(request);
            float scale =
                IsAttackEffect(request.srcData) ? Text::ATTACK_DAMAGE_SCALE : Text::ABILITY_DAMAGE_SCALE;
            if (isCrit)
                scale *= Text::CRIT_DAMAGE_SCALE_RATIO;
            float4 color = kHealColor;
            if (!isHeal) {
                color = kBlockedColor;
                if (!kind.isBlocked) {
                    // The result can be ignored: for an element outside 1 to 5 the call has
                    // already set white. Blocked damage skips this and stays grey whatever its
                    // element.
                    ElementUtility::TryGetTextColor(EElementType(kind.elementType), color);
                    color.w = 1.0f;
                }
            }
            auto& writer = ecbWriter;
            int32_t n = 0;
            // isHeal goes in twice: as showSign it puts a plus before a positive heal, and as
            // isHeal it leaves out the element mark.
            const Entity e =
                GetTextEntityByValue(kind.value, isHeal, isHeal, EElementType(kind.elementType), isCrit,
                                     scale, isHeal ? Text::HEAL_LIFE_TIME : Text::DAMAGE_LIFE_TIME, n,
                                     textTemplate, batch.entities, i, writer, random);
            // Mirrors the choice inside GetTextEntityByValue, which takes entry i whenever the
            // batch has one. An entry used but not marked would be shown and at the same time
            // handed back to the pool.
            if (size_t(i) < batch.used.size())
                batch.used[size_t(i)] = 1;
            if (e.IsNull())
                return;
            writer.AddComponent(i, e, Ecs::MaterialColor{color});
            // The shift grows with the glyph count, mark included: 5 glyphs move x by 0.275 before
            // the jitter.
            const float x = request.pos.x + float(n) * kGlyphAdvance + Jitter(random);
            const float y = request.pos.y + Jitter(random);
            writer.AddComponent(i, e, Ecs::Translation{float3(x, y, request.pos.z)});
            writer.AddComponent(i, e,
                                MaterialScaleOffset{float4(scale * float(n) * widthRatio, scale, 0, 0)});
        },
        Dependency());
    GiveBack(batch, pool);
}

// A miss has no value to encode, so its glyph slots are written directly. It borrows from the pool
// that plain damage and heals use too, and follows the same take, mark and give back steps.
void FinalSystem::ScheduleMisses(Ecs::CommandBuffer ecb, float2 topLeft, float2 bottomRight) {
    if (m_missTextEventQuery.IsEmpty())
        return;
    const uint32_t seed = Ecs::Math::Random::GenerateSeed();
    Batch& batch = Take(m_batch, Text::s_damageTextRecycler, m_missTextEventQuery.Count());
    const Entity textTemplate = m_damageTextTemplate;
    auto ecbWriter = ecb.AsParallelWriter();
    Dependency() = GetJobs().ForEach<MissDisplayEvent>(
        "MissTextJob", m_missTextEventQuery, Ecs::EntityJobMode::Parallel,
        [&](Entity, int i, const MissDisplayEvent& request) {
            if (!ECSUtility::InRange(request.pos.xy(), topLeft, bottomRight))
                return;
            Ecs::Math::Random random = Ecs::Math::Random::CreateFromIndex(seed + uint32_t(i));
            auto& writer = ecbWriter;
            Entity e;
            if (size_t(i) < batch.entities.size()) {
                e = batch.entities[size_t(i)];
                batch.used[size_t(i)] = 1;
                writer.RemoveComponent<Ecs::Disabled>(i, e);
            } else if (!textTemplate.IsNull()) {
                e = writer.Instantiate(i, textTemplate);
            } else {
                return;
            }
            const float vx = random.NextFloat() * 2.0f - 1.0f;
            const float vy = random.NextFloat() * 2.5f - 0.5f;
            writer.AddComponent(i, e,
                                DamageTextComp{false, Text::MISS_DAMAGE_SCALE, float2(vx, vy), 4, 0.0f,
                                               Text::MISS_LIFE_TIME});
            // The word "miss" in letter glyphs, each with its spacing.
            const float s = GetOffset(false, kLetterGlyph);
            // Slot 0 is the count 4; then 17 + 12 is m, 17 + 8 is i and 17 + 18 is s. With s =
            // 0.37 the m is stored as 29.37, so here the first letter carries spacing too, unlike
            // in GetTextEntityByValue.
            writer.AddComponent(i, e, MaterialTextData1{float4(4, 29 + s, 25 + s, 35 + s)});
            writer.AddComponent(i, e, MaterialTextData2{float4(35 + s, 0, 0, 0)});
            writer.AddComponent(i, e, Ecs::MaterialColor{kMissColor});
            // 0.22 is the shift of ScheduleNumbers for four glyphs, 4 x 0.055, and has to follow
            // kGlyphAdvance if that changes.
            const float x = request.pos.x + 0.22f + Jitter(random);
            const float y = request.pos.y + Jitter(random);
            writer.AddComponent(i, e, Ecs::Translation{float3(x, y, request.pos.z)});
            writer.AddComponent(i, e, MaterialScaleOffset{float4(1.44f, Text::MISS_DAMAGE_SCALE, 0, 0)});
        },
        Dependency());
    GiveBack(batch, Text::s_damageTextRecycler);
}

template <class Request, class Data>
void FinalSystem::ScheduleDrops(const char* name, const Ecs::Query& requests, Ecs::CommandBuffer ecb) {
    if (requests.IsEmpty())
        return;
    Batch& batch = Take(m_batch, DropSystem::s_dropRecycler, requests.Count());
    const Entity dropTemplate = m_dropTemplate;
    auto ecbWriter = ecb.AsParallelWriter();
    Dependency() = GetJobs().ForEach<Request>(
        name, requests, Ecs::EntityJobMode::Parallel,
        [&](Entity requestEntity, int i, const Request& request) {
            auto& writer = ecbWriter;
            // Drop requests are destroyed here because m_displayQuery covers only the number and
            // miss requests. It happens before an entity is chosen, so a request that finds
            // neither a pooled entity nor a template is used up as well and not tried again.
            writer.DestroyEntity(i, requestEntity);
            Entity e;
            // There is no screen test here, so each pooled entity whose index has a request is
            // used, wherever the drop lies.
            if (size_t(i) < batch.entities.size()) {
                e = batch.entities[size_t(i)];
                batch.used[size_t(i)] = 1;
                writer.RemoveComponent<Ecs::Disabled>(i, e);
                writer.AddComponent<DropTag>(i, e);
            } else if (!dropTemplate.IsNull()) {
                e = writer.Instantiate(i, dropTemplate);
            } else {
                return;
            }
            writer.AddComponent(i, e, MaterialArrIndex{float(request.iconIndex)});
            writer.AddComponent(i, e, MaterialScaleOffset{float4(0.8f, 0.8f, 0, 0)});
            writer.AddComponent(i, e, Data(DropData(request)));
            writer.AddComponent(i, e, Ecs::Translation{request.pos});
            writer.AddComponent(i, e, SimpleMovementComp{true, request.startVel});
        },
        Dependency());
    GiveBack(batch, DropSystem::s_dropRecycler);
}

void FinalSystem::ScheduleTimers(float deltaTime, Ecs::CommandBuffer ecb) {
    // One slot per timer entity, so every timer that runs out has room.
    const int timers = m_timerEventQuery.Count();
    m_timerExpiredEventCacheList.resize(size_t(timers));
    // The flags are reset each update, while the resized cache can still hold older records; a
    // slot counts only when its flag is 1.
    m_timerExpired.assign(size_t(timers), 0);
    auto ecbWriter = ecb.AsParallelWriter();
    if (timers > 0) {
        Dependency() = GetJobs().ForEach<EcsTimerEvent>(
            "TimerJob", m_timerEventQuery, Ecs::EntityJobMode::Parallel,
            [&, deltaTime](Entity timer, int i, EcsTimerEvent& event) {
                // The test comes before the subtraction, so a timer ends in the update after it
                // reaches 0. With 0.03 left and steps of 0.02 it falls to 0.01, then to -0.01, and
                // expires in the third update.
                if (event.time > 0.0f) {
                    event.time -= deltaTime;
                    return;
                }
                auto& writer = ecbWriter;
                writer.DestroyEntity(i, timer);
                // Each timer writes only the slot of its own query index, so the parallel workers
                // need no lock.
                m_timerExpiredEventCacheList[size_t(i)] = event.eventData;
                m_timerExpired[size_t(i)] = 1;
            },
            Dependency());
    }
    // The records in query order, whatever the worker count.
    m_timerExpiredRecords.clear();
    for (size_t k = 0; k < m_timerExpired.size(); ++k) {
        if (m_timerExpired[k])
            m_timerExpiredRecords.push_back(m_timerExpiredEventCacheList[k]);
    }
    const Ecs::BufferLookup<TimerExpiredEventBuffer> buffers =
        GetEntityManager().GetBufferLookup<TimerExpiredEventBuffer>();
    const Ecs::JobHandle publish = GetJobs().Schedule(
        "PublishTimerJob",
        [&] {
            m_timerHolderQuery.ForEach([&](Entity holder, int) {
                const Ecs::DynamicBuffer<TimerExpiredEventBuffer> buffer = buffers[holder];
                // Clearing first means a holder has just this update's expired timers and never
                // sees one twice. The job runs even when no timer exists, which empties out the
                // previous records.
                buffer.Clear();
                for (const TimerExpiredEventData& record : m_timerExpiredRecords)
                    buffer.Add(TimerExpiredEventBuffer{record});
            });
        },
        Dependency());
    // Starts from the same handle as the publishing job, since one works on timer buffers and the
    // other on fixed lives. The two are combined below so that later jobs wait for both.
    const Ecs::JobHandle lives = GetJobs().ForEach<FixedTimeLifeComp>(
        "FixedTimeLifeJob", m_fixedLifeQuery, Ecs::EntityJobMode::Parallel,
        [&, deltaTime](Entity e, int i, FixedTimeLifeComp& life) {
            // Also tested before adding: from 0, with a time of 0.05 and steps of 0.02, the sum
            // passes the limit in the third update and the entity is destroyed in the fourth. A
            // time of 0 ends it at once.
            if (life.currentTime < life.time) {
                life.currentTime += deltaTime;
                return;
            }
            auto& writer = ecbWriter;
            writer.DestroyEntity(i, e);
        },
        Dependency());
    const std::array<Ecs::JobHandle, 2> handles{publish, lives};
    Dependency() = Ecs::JobHandle::Combine(handles);
}

// Widens the screen on all sides by half its larger half-size. Half-sizes 8 and 4.5 give a margin
// of 4, so (-8, 4.5, 8, -4.5) becomes (-12, 8.5, 12, -8.5) and the inverse height 1/17. Top is
// larger than bottom, hence the plus on y and the minus on w.
void FinalSystem::UpdateInOfScreenRect() {
    const float2 half = CameraController::s_screenRealHalfSize;
    const float4 screen = CameraController::s_screenRealRect;
    // When half.y is not a number, half.x alone sets the margin.
    const float margin = 0.5f * (std::isnan(half.y) ? half.x : std::max(half.x, half.y));
    m_inOfScreenRect = float4(screen.x - margin, screen.y + margin, screen.z + margin, screen.w - margin);
    m_invInOfScreenHeight = 1.0f / (m_inOfScreenRect.y - m_inOfScreenRect.w);
}

void FinalSystem::OnStep(float deltaTime) {
    auto* ecbSystem = GetWorld().GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>();
    const Ecs::CommandBuffer ecb = ecbSystem->CreateCommandBuffer();
    if (!BattleFlags::GamePaused())
        ScheduleTimers(deltaTime, ecb);

    // The rectangle the last update left, scaled about the world origin.
    const float2 topLeft(m_inOfScreenRect.x * kTextRectScale, m_inOfScreenRect.y * kTextRectScale);
    const float2 bottomRight(m_inOfScreenRect.z * kTextRectScale, m_inOfScreenRect.w * kTextRectScale);
    ScheduleNumbers<DamageDisplayEvent>("DamageTextJob", m_damageTextEventQuery, false, false, ecb, topLeft,
                                        bottomRight);
    ScheduleNumbers<HealDisplayEvent>("HealTextJob", m_healTextEventQuery, false, true, ecb, topLeft,
                                      bottomRight);
    ScheduleMisses(ecb, topLeft, bottomRight);
    ScheduleNumbers<CritDamageDisplayEvent>("CritDamageTextJob", m_critDamageTextEventQuery, true, false, ecb,
                                            topLeft, bottomRight);
    auto ecbWriter = ecb.AsParallelWriter();
    // Comes after the number and miss jobs have read their requests. It also removes those they
    // skipped as off screen, which would otherwise be handled again in the next update.
    Dependency() = GetJobs().ForEach(
        "RemoveDisplayEventJob", m_displayQuery, Ecs::EntityJobMode::SingleWorker,
        [&](Entity request, int i) { ecbWriter.DestroyEntity(i, request); }, Dependency());
    ScheduleDrops<DropResourceDisplayEvent, DropResourceData>("DropResourceJob", m_dropResourceEventQuery,
                                                              ecb);
    ScheduleDrops<DropItemDisplayEvent, DropItemData>("DropItemJob", m_dropItemEventQuery, ecb);
    if (!BattleFlags::GamePaused())
        Dependency() = m_steering->Schedule(GetJobs(), GetEntityManager(), deltaTime, Dependency());

    // Refreshed only now: the texts above were tested against the previous rectangle, while the
    // marks below use the new one.
    UpdateInOfScreenRect();
    const float2 screenTopLeft(m_inOfScreenRect.x, m_inOfScreenRect.y);
    const float2 screenBottomRight(m_inOfScreenRect.z, m_inOfScreenRect.w);
    const auto offScreen = GetEntityManager().GetComponentLookup<OutOfScreenTag>(true);
    Dependency() = GetJobs().ForEach<Ecs::Translation>(
        "OutOfScreenJob", m_screenQuery, Ecs::EntityJobMode::Parallel,
        [&](Entity unit, int i, const Ecs::Translation& pos) {
            const bool inside = ECSUtility::InRange(pos.Value.xy(), screenTopLeft, screenBottomRight);
            const bool marked = offScreen.HasComponent(unit);
            // True when the mark is already right: inside and unmarked, or outside and marked.
            // Only units that crossed the edge get a structural change.
            if (inside == !marked)
                return;
            auto& writer = ecbWriter;
            if (marked)
                writer.RemoveComponent<OutOfScreenTag>(i, unit);
            else
                writer.AddComponent<OutOfScreenTag>(i, unit);
        },
        Dependency());
    // Comes last so that the handle covers every job that recorded into `ecb`; the buffer must not
    // be played back before they are done.
    ecbSystem->AddProducer(Dependency());
}
