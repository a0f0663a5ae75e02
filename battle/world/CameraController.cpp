/*
 * Keeps the battle camera on its followed unit and publishes what it sees. OnEnterGame binds the
 * camera and builds the query for the unit; each Update then reads the camera, refreshes the
 * static view values and, if following is possible, moves it within the path area. OnExitGame
 * drops the query and entity manager, after which Update still refreshes the statics but no longer
 * moves. In each method a hook that is set runs in place of the built-in body.
 */
#include "battle/world/CameraController.h"

#include <algorithm>

#include "battle/world/PathArea.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/EntityManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/WorldObject.h"

using Ecs::Math::float2;

namespace {

// The lower bound wins when the bounds cross (a field narrower than the view).
float Clamp(float value, float lower, float upper) {
    // std::clamp is undefined when the lower bound exceeds the upper, so it cannot stand in here.
    if (value < lower)
        return lower;
    if (value > upper)
        return upper;
    return value;
}

}  // namespace

CameraController::CameraController() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

void CameraController::OnCreate() {
    if (hotfix_OnCreate) {
        return hotfix_OnCreate.Invoke<void>(this);
    }
}

void CameraController::OnDestroy() {
    if (hotfix_OnDestroy) {
        return hotfix_OnDestroy.Invoke<void>(this);
    }
}

void CameraController::OnEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager, EGameMode mode) {
    if (hotfix_OnEnterGame) {
        return hotfix_OnEnterGame.Invoke<void>(this, world, entityManager, mode);
    }
    m_valid = true;
    // Lets the warning about several centres appear once per battle instead of every frame.
    m_reportedManyCentres = false;
    m_camera = Engine::Camera::Main();
    m_transform = m_camera ? m_camera->GetTransform() : Engine::Ptr<Engine::Transform>();
    if (m_transform) {
        // Read before the move below, which needs the depth to keep the camera at its distance
        // from the field.
        m_defZ = m_transform->Position().z;
        m_defOrthSize = m_camera->OrthographicSize();
        m_transform->SetPosition({0.0f, 0.0f, m_defZ});
    } else {
        Engine::Debug::LogError("CameraController: the scene has no camera; the battle view stays still");
    }
    // Releases a query left from an earlier entry, so entering twice without an exit does not
    // leave two.
    m_captainQuery.Dispose();
    m_entityManager = &entityManager;
    m_captainQuery = entityManager.CreateQuery(Ecs::QueryDesc().All<CameraCenterTag, Ecs::Translation>());
}

void CameraController::OnExitGame() {
    if (hotfix_OnExitGame) {
        return hotfix_OnExitGame.Invoke<void>(this);
    }
    // The query belongs to the battle's entity manager, so both are let go together.
    m_captainQuery.Dispose();
    m_entityManager = nullptr;
}

void CameraController::SetValid(bool valid) {
    if (hotfix_SetValid) {
        return hotfix_SetValid.Invoke<void>(this, valid);
    }
    m_valid = valid;
}

void CameraController::Update(bool immediate) {
    if (hotfix_Update) {
        return hotfix_Update.Invoke<void>(this, immediate);
    }
    // Without a camera the statics keep their last values.
    if (!m_camera || !m_transform)
        return;
    const Engine::Vector3 position = m_transform->Position();
    s_cameraPos = {position.x, position.y};
    const Engine::Application& application = m_camera->GetApplication();
    const Engine::Screen& screen = application.GetScreen();
    // A screen not laid out yet keeps the last ratio.
    if (screen.Height() != 0)
        s_screenRatio = float(screen.Width()) / float(screen.Height());
    // The size is set only when the orientation flips, so a size changed elsewhere survives until
    // then. A square screen, ratio 1, counts as landscape.
    if (s_screenRatio < 1.0f) {
        if (m_lastIsLandScreen) {
            m_camera->SetOrthographicSize(kPortraitOrthographicSize);
            m_defOrthSize = kPortraitOrthographicSize;
        }
        m_lastIsLandScreen = false;
    } else {
        if (!m_lastIsLandScreen) {
            m_camera->SetOrthographicSize(kLandscapeOrthographicSize);
            m_defOrthSize = kLandscapeOrthographicSize;
        }
        m_lastIsLandScreen = true;
    }
    s_orthographicSize = m_camera->OrthographicSize();
    // A 1080 × 1920 screen has ratio 0.5625; at size 13.2 the half size is 7.425 by 13.2.
    s_screenRealHalfSize = {s_orthographicSize * s_screenRatio, s_orthographicSize};
    const float2 half = s_screenRealHalfSize;
    s_screenRealRect = {s_cameraPos.x - half.x, s_cameraPos.y + half.y, s_cameraPos.x + half.x,
                        s_cameraPos.y - half.y};

    // Tested after the statics are written, so they stay current even while following is off.
    const PathArea* pathArea = PathArea::Instance();
    if (!m_valid || !m_entityManager || !pathArea)
        return;
    int centres = 0;
    const Ecs::Entity centre = m_captainQuery.FirstEntity(&centres);
    // With no unit to follow, the camera stays where it is.
    if (centres == 0)
        return;
    if (centres > 1 && !m_reportedManyCentres) {
        m_reportedManyCentres = true;
        Engine::Debug::LogWarning(
            "CameraController: several units carry CameraCenterTag; following the first");
    }
    const Ecs::Math::float3 target = m_entityManager->GetComponent<Ecs::Translation>(centre).Value;
    const Ecs::Math::float4 rect = pathArea->m_pathArea.rect;  // left, top, right, bottom
    // The bounds are drawn in by half the view so that its edges, not its centre, stop at the
    // field's edge: with left -10, right 10 and half width 7.425, x stays within -2.575 to 2.575.
    float x = Clamp(target.x, rect.x + half.x, rect.z - half.x);
    // y grows upwards, so the bottom, rect.w, gives the lower bound.
    float y = Clamp(target.y + s_cameraYOffset, rect.w + half.y, rect.y - half.y);
    if (!immediate) {
        // The share of the remaining distance covered this frame: 0.02 s gives 0.1. The cap at 1
        // makes frames longer than 0.2 s land on the target instead of overshooting.
        const float k = std::clamp(application.GetTime().DeltaTime() * kSmoothRate, 0.0f, 1.0f);
        x = s_cameraPos.x + (x - s_cameraPos.x) * k;
        y = s_cameraPos.y + (y - s_cameraPos.y) * k;
    }
    m_transform->SetPosition({x, y, m_defZ});
}
