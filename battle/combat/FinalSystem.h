#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/combat/Steering.h"
#include "battle/world/BattleContext.h"
#include "battle/world/BattleEnums.h"
#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/EventComponents.h"
#include "battle/world/IListenerSystem.h"
#include "battle/world/SimpleEntityRecycler.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/Query.h"
#include "platform/ecs/Random.h"

namespace Ecs {
class World;
}

// The last battle system of the frame, seeing the frame's final state: it runs the game timers and
// publishes those that ran out, ends fixed-time lives, turns the hub's floating-number and drop requests
// into pooled number and drop entities, publishes the in-screen rectangle and marks the units that left
// or re-entered it. Its structural changes play back at the start of the next frame. While paused the
// timers and fixed lives stand still; numbers, drops, the rectangle and the marks go on.
class FinalSystem final : public BattleSystem, public IListenerSystem {
public:
    // Glyph codes of the text shader's sheet.
    static constexpr uint8_t kPlusGlyph = 0;
    static constexpr uint8_t kMinusGlyph = 1;
    static constexpr uint8_t kPointGlyph = 2;
    static constexpr uint8_t kDigitGlyph = 3;     // 3 to 12
    static constexpr uint8_t kLetterGlyph = 17;   // a to z
    static constexpr uint8_t kElementGlyph = 42;  // + the element
    // A number's glyph buffer: the count, then at most ten glyphs.
    using GlyphBuffer = std::array<uint8_t, 12>;

    // The in-screen rectangle (left, top, right, bottom) and 1 / its height, as the last update left
    // them.
    static inline Ecs::Math::float4& m_inOfScreenRect = BattleContext::s_inOfScreenRect;
    static inline float& m_invInOfScreenHeight = BattleContext::s_invInOfScreenHeight;

    FinalSystem() : BattleSystem({.stopsWhilePaused = false}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<Ecs::PresentationGroup>().Last(); }

    // The glyphs of a shown value, with the element's mark first unless it is a heal; returns their
    // count with the mark. The value is shown as at most three digits of its base-1000 mantissa, two
    // decimals (cut, not rounded) and a unit suffix; below 1 as the single digit 0.
    static int EncodeGlyphs(float value, bool showSign, bool isHeal, uint8_t elementType, GlyphBuffer& bytes);
    // The spacing carried in the fraction of glyph `c`'s slot.
    static float GetOffset(bool isCrit, uint8_t c);
    // Builds one number entity: batch entry `entityInQueryIndex` enabled again, or a new instance of the
    // template; records its glyphs and motion through `ecb` under that index. Draws the velocity from
    // `random`. Null when there is neither.
    static Ecs::Entity GetTextEntityByValue(float value, bool showSign, bool isHeal, EElementType elementType,
                                            bool isCrit, float scale, float showTime, int32_t& len,
                                            Ecs::Entity damageTextTemplate,
                                            const std::vector<Ecs::Entity>& batch, int32_t entityInQueryIndex,
                                            Ecs::CommandBuffer::ParallelWriter& ecb,
                                            Ecs::Math::Random& random);

    void OnEnterGame(EGameMode mode) override;
    void OnExitGame() override;
    void OnResetGame() override {}

protected:
    void OnCreate() override;
    void OnStep(float deltaTime) override;

private:
    // A kind's pooled entities taken for its requests, and which of them were used.
    struct Batch {
        std::vector<Ecs::Entity> entities;
        std::vector<uint8_t> used;
    };
    template <class Request>
    void ScheduleNumbers(const char* name, const Ecs::Query& requests, bool isCrit, bool isHeal,
                         Ecs::CommandBuffer ecb, Ecs::Math::float2 topLeft, Ecs::Math::float2 bottomRight);
    void ScheduleMisses(Ecs::CommandBuffer ecb, Ecs::Math::float2 topLeft, Ecs::Math::float2 bottomRight);
    template <class Request, class Data>
    void ScheduleDrops(const char* name, const Ecs::Query& requests, Ecs::CommandBuffer ecb);
    // Takes at most one pooled entity per request; `GiveBack` returns those no request used.
    static Batch& Take(Batch& batch, SimpleEntityRecycler& pool, int count);
    static void GiveBack(Batch& batch, SimpleEntityRecycler& pool);
    void ScheduleTimers(float deltaTime, Ecs::CommandBuffer ecb);
    void UpdateInOfScreenRect();

    // This update's expired timers, one slot per timer entity; `m_timerExpired` marks the filled ones.
    std::vector<TimerExpiredEventData> m_timerExpiredEventCacheList;
    std::vector<uint8_t> m_timerExpired;
    std::vector<TimerExpiredEventData> m_timerExpiredRecords;
    Batch m_batch;

    Ecs::Entity m_damageTextTemplate;
    Ecs::Entity m_critDamageTextTemplate;
    Ecs::Entity m_dropTemplate;

    Ecs::Query m_displayQuery;
    Ecs::Query m_timerEventQuery;
    Ecs::Query m_timerHolderQuery;
    Ecs::Query m_fixedLifeQuery;
    Ecs::Query m_damageTextEventQuery;
    Ecs::Query m_healTextEventQuery;
    Ecs::Query m_missTextEventQuery;
    Ecs::Query m_critDamageTextEventQuery;
    Ecs::Query m_dropResourceEventQuery;
    Ecs::Query m_dropItemEventQuery;
    Ecs::Query m_screenQuery;
    std::optional<Steering> m_steering;
};
