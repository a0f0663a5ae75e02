/*
 * Runs its jobs in an order that lets later ones use what earlier ones wrote. Link effects get
 * their heading, size and midpoint first, and the depth job may then replace the z of that
 * midpoint. Automatic rotation changes headings before the last two jobs turn them into a
 * quaternion or a flip value. Each job takes the previous Dependency() and stores its own, which
 * is what keeps this order across worker threads.
 */
#include "battle/presentation/BeforeTRSSimulationSystem.h"

#include <cmath>

#include "battle/world/BattleContext.h"
#include "battle/world/BattleFlags.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/ComponentLookup.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/Jobs.h"

using Ecs::Entity;
using Ecs::Math::float2;
using Ecs::Math::float3;
using Ecs::Math::float4;

namespace {

// EulerAngle2D holds degrees, while the vector helper, the quaternion and the sine work in
// radians; these two factors convert at the borders.
constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 0.017453292f;

}  // namespace

void BeforeTRSSimulationSystem::OnCreate() {
    m_linkQuery = DeclareQuery(
        Ecs::QueryDesc().All<EffectComp, DynamicLinkEffectComp, MaterialScaleOffset, EulerAngle2D>());
    // Sprites off screen are left out and keep their last depth until they are visible again.
    m_depthQuery =
        DeclareQuery(Ecs::QueryDesc().All<ZAxisSortComp, Ecs::Translation>().None<OutOfScreenTag>());
    m_autoRotateQuery = DeclareQuery(Ecs::QueryDesc().All<AutoRotateComp, EulerAngle2D>());
    m_autoUpScaleQuery = DeclareQuery(Ecs::QueryDesc().All<MaterialScaleOffset, AutoUpScaleComp>());
    // Entities with FlipXTag get no rotation from their heading. The flip query asks for
    // MaterialFlipX instead.
    m_rotationQuery = DeclareQuery(Ecs::QueryDesc().All<EulerAngle2D, Ecs::Rotation>().None<FlipXTag>());
    m_flipQuery = DeclareQuery(Ecs::QueryDesc().All<EulerAngle2D, MaterialFlipX>());
}

void BeforeTRSSimulationSystem::OnStep(float deltaTime) {
    Ecs::Jobs& jobs = GetJobs();
    const auto positions = GetEntityManager().GetComponentLookup<Ecs::Translation>();
    // One worker: it reads two arbitrary positions through the lookup it writes its own with.
    Dependency() = jobs.ForEach<EffectComp, DynamicLinkEffectComp, MaterialScaleOffset, EulerAngle2D>(
        "LinkEffectJob", m_linkQuery, Ecs::EntityJobMode::SingleWorker,
        [&](Entity effect, int, const EffectComp& flipbook, const DynamicLinkEffectComp& link,
            MaterialScaleOffset& scale, EulerAngle2D& heading) {
            Ecs::Translation start;
            Ecs::Translation end;
            if (!positions.TryGetComponent(link.start, start) || !positions.TryGetComponent(link.end, end) ||
                !positions.HasComponent(effect))
                return;  // an end is gone: the effect keeps its last stretch and place
            const float2 v = end.Value.xy() - start.Value.xy();
            heading.Value = ECSUtility::VectorToRadians(v) * kRadToDeg;
            // For ends at (0, 0) and (3, 4), d is 5; with a linkRatio of 0.2 the scale becomes 5
            // by 1.
            const float d = std::sqrt(v.x * v.x + v.y * v.y);
            // The last two components are the offset, which is reset to zero on each pass.
            scale.Value = float4(d, d * flipbook.linkRatio, 0.0f, 0.0f);
            // The midpoint, (1.5, 2) in the example, lets a sprite of width d centred on its
            // position reach both ends. The z values are averaged too.
            positions[effect].Value = (start.Value + end.Value) * 0.5f;
        },
        Dependency());

    // The shared statics are read here once and captured by value, so the workers use one
    // consistent rectangle for the whole job.
    const float4 rect = BattleContext::s_inOfScreenRect;
    const float2 topLeft(rect.x, rect.y);
    const float invHeight = BattleContext::s_invInOfScreenHeight;
    Dependency() = jobs.ForEach<ZAxisSortComp, Ecs::Translation>(
        "ZAxisSortJob", m_depthQuery, Ecs::EntityJobMode::Parallel,
        [topLeft, invHeight](const ZAxisSortComp& sort, Ecs::Translation& pos) {
            // zOffset counts hundredths of a depth unit: 25 shifts the sprite by 0.25.
            const float offset = float(sort.zOffset) / 100.0f;
            switch (sort.mode) {
                case EZAxisMode::Normal:
                    // The only mode whose depth follows y, so it must be recomputed as the sprite
                    // moves. The other modes ignore y and sit at -10, -5, 6.5 or 5 plus the
                    // offset; FirTop with a zOffset of 50 gives -9.5.
                    pos.Value.z = ECSUtility::Remap(pos.Value.y, topLeft, invHeight) + offset;
                    break;
                case EZAxisMode::FirTop:
                    pos.Value.z = offset - 10.0f;
                    break;
                case EZAxisMode::SecTop:
                    pos.Value.z = offset - 5.0f;
                    break;
                case EZAxisMode::FirBottom:
                    pos.Value.z = offset + 6.5f;
                    break;
                case EZAxisMode::SecBottom:
                    pos.Value.z = offset + 5.0f;
                    break;
            }
        },
        Dependency());

    // Only these two jobs accumulate time. The rest derive their output from current values, so
    // they can go on running during a pause.
    if (!BattleFlags::GamePaused()) {
        Dependency() = jobs.ForEach<AutoRotateComp, EulerAngle2D>(
            "AutoRotateJob", m_autoRotateQuery, Ecs::EntityJobMode::Parallel,
            [deltaTime](const AutoRotateComp& rotate, EulerAngle2D& heading) {
                heading.Value += rotate.anglePerSecond * deltaTime;
            },
            Dependency());
        Dependency() = jobs.ForEach<MaterialScaleOffset, AutoUpScaleComp>(
            "AutoUpScaleJob", m_autoUpScaleQuery, Ecs::EntityJobMode::Parallel,
            [deltaTime](MaterialScaleOffset& scale, AutoUpScaleComp& growth) {
                growth.timer += deltaTime;
                // Growth is linear and computed from the start, not added up: startScale 0.5,
                // speed 2 and timer 0.25 give 1.0. The offset in z and w is untouched.
                scale.Value.x = scale.Value.y = growth.startScale + growth.timer * growth.scaleUpSpeed;
            },
            Dependency());
    }

    Dependency() = jobs.ForEach<EulerAngle2D, Ecs::Rotation>(
        "RotationJob", m_rotationQuery, Ecs::EntityJobMode::Parallel,
        [](const EulerAngle2D& heading, Ecs::Rotation& rotation) {
            // Runs after the link and automatic rotation jobs, so it sees the headings of this
            // step.
            rotation.Value = Ecs::Math::quaternion::RotateZ(heading.Value * kDegToRad);
        },
        Dependency());
    Dependency() = jobs.ForEach<EulerAngle2D, MaterialFlipX>(
        "FlipXJob", m_flipQuery, Ecs::EntityJobMode::Parallel,
        [](const EulerAngle2D& heading, MaterialFlipX& flip) {
            // The angle in single precision, its sine in double: exactly 180 degrees faces +x.
            const float angle = heading.Value * -kDegToRad;
            // The angle was negated, so a heading of 90 gives a sine of -1 and a flip of 1, while
            // -90 gives a sine of 1 and a flip of 0. A heading of 0 is not above zero and gives 1.
            flip.Value = std::sin(double(angle)) > 0.0 ? 0.0f : 1.0f;
        },
        Dependency());
}
