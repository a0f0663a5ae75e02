/*
 * Drives the camera controller against a sample battlefield and checks where the camera goes, how
 * large its view is and which values it publishes. The fixture owns a scene with a main camera and
 * a separate entity world; a test enters the battle, adds a centre entity and runs frames. The
 * controller is a singleton that publishes through static fields, so the fixture resets both
 * around each test.
 */
#include "battle/world/CameraController.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/world/ComponentCatalogue.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/World.h"
#include "platform/engine/Log.h"
#include "platform/engine/WorldObject.h"
#include "tests/battle/world/PathTestSupport.h"
#include "tests/foundation/SingletonReset.h"

namespace {

using Ecs::Math::float2;
using Ecs::Math::float4;

// The sample battlefield's path area spans (−30, 22.5) to (30, −22.5). Its camera starts at z −10
// with size 5; a 16:9 landscape screen shows half (17.78, 10) at size 10.
class CameraControllerTest : public ::testing::Test {
protected:
    CameraControllerTest() {
        // The controller remembers the screen's orientation from one battle to the next, so a
        // fresh instance is needed for the first update to count as a first.
        Testing::ResetSingleton<CameraController>();
        RegisterBattleComponents();
        const Engine::Ptr<Engine::WorldObject> object = m_scene.App().CreateWorldObject("Main Camera");
        object->GetTransform()->SetPosition({3.0f, 4.0f, -10.0f});
        m_camera = object->AddComponent<Engine::Camera>();
        m_camera->SetOrthographicSize(5.0f);
        Screen(1920, 1080);
    }
    ~CameraControllerTest() override {
        Controller().OnExitGame();
        Testing::ResetSingleton<CameraController>();
        // The published values are static and outlive the instance. The test without a camera
        // expects a size of 0, which holds only if earlier tests leave none behind.
        CameraController::s_cameraPos = {};
        CameraController::s_screenRatio = 0.0f;
        CameraController::s_orthographicSize = 0.0f;
        CameraController::s_screenRealHalfSize = {};
        CameraController::s_screenRealRect = {};
        CameraController::s_cameraYOffset = 0.0f;
    }
    CameraController& Controller() { return CameraController::Instance(); }
    void Enter() { Controller().OnEnterGame(m_world, m_world.GetEntityManager(), EGameMode::NormalMode); }
    Ecs::Entity Centre(float2 pos) {
        const Ecs::Entity e =
            m_world.GetEntityManager().CreateEntity(Ecs::Archetype::Of<Ecs::Translation, CameraCenterTag>());
        // The depth of 7 differs from the camera's -10, so a camera that copied it would be
        // noticed.
        m_world.GetEntityManager().SetComponent(e, Ecs::Translation{{pos, 7.0f}});
        return e;
    }
    void Screen(int width, int height) { m_scene.App().GetScreen().SetResolution(width, height); }
    // A frame of the engine, then the controller's update.
    void Frame(float dt, bool immediate = false) {
        // Update takes no frame time, so the engine has to step first for `dt` to be the current
        // one.
        m_scene.App().Step(dt);
        Controller().Update(immediate);
    }
    Engine::Vector3 CameraPos() { return m_camera->GetTransform()->Position(); }

    BattlefieldScene m_scene;
    Ecs::World m_world{"Camera"};
    Engine::Ptr<Engine::Camera> m_camera;
};

TEST_F(CameraControllerTest, EntryCentresTheCameraAndKeepsItsDepth) {
    Enter();
    // Entry alone moves the camera from (3, 4) to the middle of the field. The size stays 5, since
    // no update has run yet.
    EXPECT_EQ(CameraPos(), (Engine::Vector3{0.0f, 0.0f, -10.0f}));
    EXPECT_EQ(m_camera->OrthographicSize(), 5.0f);
}

TEST_F(CameraControllerTest, SmoothingCoversFiveTimesTheFrameTimeOfTheDistance) {
    struct Case {
        float dt;
        float2 after;  // from (0, 0) toward (4, 3)
    };
    // k = clamp(5 × dt, 0, 1): 1/60 s covers 1/12; 0.2 s and more jump the whole way.
    for (const Case& c : {Case{1.0f / 60.0f, {4.0f / 12.0f, 3.0f / 12.0f}}, Case{0.2f, {4.0f, 3.0f}},
                          Case{5.0f, {4.0f, 3.0f}}}) {
        // Entering again puts the camera back at (0, 0), where every case starts.
        Enter();
        const Ecs::Entity e = Centre({4.0f, 3.0f});
        Frame(c.dt);
        EXPECT_NEAR(CameraPos().x, c.after.x, 1e-5f) << c.dt;
        EXPECT_NEAR(CameraPos().y, c.after.y, 1e-5f) << c.dt;
        EXPECT_EQ(CameraPos().z, -10.0f);
        // A centre left over from this case would be the first one found in the next.
        m_world.GetEntityManager().DestroyEntity(e);
    }
}

TEST_F(CameraControllerTest, TheViewStaysInsideThePathArea) {
    struct Case {
        const char* name;
        int width, height;
        float2 target;
        float2 camera;
    };
    const Case cases[] = {
        // Landscape, size 10: x within ±(30 − 17.78), y within ±(22.5 − 10).
        {"landscape corner", 1920, 1080, {25.0f, 20.0f}, {30.0f - 160.0f / 9.0f, 12.5f}},
        {"landscape inside", 1920, 1080, {-5.0f, -6.0f}, {-5.0f, -6.0f}},
        // Portrait keeps the camera's own size 5 on a first update: half (2.8125, 5).
        {"portrait corner", 1080, 1920, {-29.0f, -22.0f}, {-27.1875f, -17.5f}},
        // A view wider than the field (half width 40): the lower bound 10 for targets below it, the
        // upper bound −10 for all others.
        {"too wide, left", 4000, 1000, {-20.0f, 0.0f}, {10.0f, 0.0f}},
        {"too wide, middle", 4000, 1000, {5.0f, 0.0f}, {10.0f, 0.0f}},
        {"too wide, right", 4000, 1000, {20.0f, 0.0f}, {-10.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        // Without a new instance, the orientation of the case before would turn the portrait case
        // into a switch and change its size. The camera's own size is put back for the same
        // reason.
        Testing::ResetSingleton<CameraController>();
        m_camera->SetOrthographicSize(5.0f);
        Screen(c.width, c.height);
        Enter();
        const Ecs::Entity e = Centre(c.target);
        // The immediate update skips the smoothing, which at 0.02 s would cover only a tenth of
        // the way. For the too wide view the bounds are -30 + 40 = 10 and 30 - 40 = -10: a target
        // of 5 is below 10 and gives 10, one of 20 is not and gives -10.
        Frame(0.02f, true);
        EXPECT_NEAR(CameraPos().x, c.camera.x, 1e-4f) << c.name;
        EXPECT_NEAR(CameraPos().y, c.camera.y, 1e-4f) << c.name;
        m_world.GetEntityManager().DestroyEntity(e);
        Controller().OnExitGame();
    }
}

TEST_F(CameraControllerTest, TurningTheScreenSwitchesTheOrthographicSize) {
    Screen(1080, 1920);
    Enter();
    Frame(0.02f);
    EXPECT_EQ(m_camera->OrthographicSize(), 5.0f);  // a portrait start keeps the camera's size
    Screen(1920, 1080);
    Frame(0.02f);
    EXPECT_EQ(m_camera->OrthographicSize(), 10.0f);
    // A size set from outside stays as long as the orientation does not change.
    m_camera->SetOrthographicSize(7.0f);
    Frame(0.02f);
    EXPECT_EQ(m_camera->OrthographicSize(), 7.0f);  // only a switch sets it
    Screen(1080, 1920);
    Frame(0.02f);
    EXPECT_EQ(m_camera->OrthographicSize(), 13.2f);
    EXPECT_EQ(CameraController::s_orthographicSize, 13.2f);
    // The orientation outlives the battle.
    Controller().OnExitGame();
    // The screen is still portrait, so this battle sees no switch and keeps 13.2.
    Enter();
    Frame(0.02f);
    EXPECT_EQ(m_camera->OrthographicSize(), 13.2f);
}

TEST_F(CameraControllerTest, TheVerticalOffsetLowersTheFollowedPoint) {
    CameraController::s_cameraYOffset = -2.5f;
    Enter();
    Centre({1.0f, 5.0f});
    // The followed point is (1, 5 - 2.5), well inside the limits, so no clamping hides the offset.
    Frame(0.02f, true);
    EXPECT_NEAR(CameraPos().x, 1.0f, 1e-6f);
    EXPECT_NEAR(CameraPos().y, 2.5f, 1e-6f);
}

TEST_F(CameraControllerTest, ThePublishedRectangleLagsTheCameraByOneUpdate) {
    Enter();
    Centre({4.0f, 0.0f});
    Frame(0.02f, true);
    // Published around (0, 0), where the camera stood before this update's move.
    EXPECT_TRUE(CameraController::s_cameraPos == float2(0.0f, 0.0f));
    EXPECT_NEAR(CameraController::s_screenRatio, 16.0f / 9.0f, 1e-6f);
    EXPECT_NEAR(CameraController::s_screenRealHalfSize.x, 160.0f / 9.0f, 1e-4f);
    // The half height is already 10 in the first update, so the landscape size is applied before
    // the values are published; only the position lags.
    EXPECT_EQ(CameraController::s_screenRealHalfSize.y, 10.0f);
    // The rectangle holds left, top, right and bottom, with y pointing up.
    const float4 before = CameraController::s_screenRealRect;
    EXPECT_NEAR(before.x, -160.0f / 9.0f, 1e-4f);
    EXPECT_EQ(before.y, 10.0f);
    EXPECT_NEAR(before.z, 160.0f / 9.0f, 1e-4f);
    EXPECT_EQ(before.w, -10.0f);
    Frame(0.02f, true);
    EXPECT_TRUE(CameraController::s_cameraPos == float2(4.0f, 0.0f));
    // The second update publishes the place the first one moved to: 4 - 17.78 is about -13.78.
    EXPECT_NEAR(CameraController::s_screenRealRect.x, 4.0f - 160.0f / 9.0f, 1e-4f);
}

TEST_F(CameraControllerTest, SwitchedOffTheCameraStaysButTheRectangleTracksIt) {
    Enter();
    Centre({4.0f, 0.0f});
    Controller().SetValid(false);
    Frame(0.2f);
    EXPECT_EQ(CameraPos(), (Engine::Vector3{0.0f, 0.0f, -10.0f}));
    // Moves the camera by hand while following is off. The next update publishes this place, with
    // its top edge at 1 + 10 = 11.
    m_camera->GetTransform()->SetPosition({-2.0f, 1.0f, -10.0f});
    Frame(0.2f);
    EXPECT_TRUE(CameraController::s_cameraPos == float2(-2.0f, 1.0f));
    EXPECT_EQ(CameraController::s_screenRealRect.y, 11.0f);
    // The next battle switches following on again.
    Controller().OnExitGame();
    // The centre entity is still in the world, and a frame of 0.2 s covers the whole distance to
    // it.
    Enter();
    Frame(0.2f);
    EXPECT_EQ(CameraPos(), (Engine::Vector3{4.0f, 0.0f, -10.0f}));
}

TEST_F(CameraControllerTest, WithoutACentreTheCameraStaysAndWithSeveralItFollowsTheFirst) {
    Enter();
    Frame(0.2f);
    EXPECT_EQ(CameraPos(), (Engine::Vector3{0.0f, 0.0f, -10.0f}));
    // The view size is handled even when there is nothing to follow.
    EXPECT_EQ(CameraController::s_orthographicSize, 10.0f);
    Engine::LogCapture log;
    // The centre created first is the one followed.
    Centre({2.0f, 1.0f});
    Centre({-6.0f, -1.0f});
    Frame(0.2f);
    Frame(0.2f);
    EXPECT_EQ(CameraPos(), (Engine::Vector3{2.0f, 1.0f, -10.0f}));
    // Two frames see two centres, yet only one warning is logged.
    EXPECT_EQ(log->Count(Engine::LogType::Warning), 1u);
}

TEST_F(CameraControllerTest, AScreenWithoutHeightKeepsTheLastRatio) {
    Enter();
    Frame(0.02f);
    // A height of 0 gives no ratio to compute. The last one, 16:9, stays in force, so the screen
    // still counts as landscape and the size remains 10.
    Screen(1920, 0);
    Frame(0.02f);
    EXPECT_NEAR(CameraController::s_screenRatio, 16.0f / 9.0f, 1e-6f);
    EXPECT_EQ(m_camera->OrthographicSize(), 10.0f);
}

TEST_F(CameraControllerTest, WithoutACameraTheUpdateChangesNothing) {
    // With its object inactive, the camera is not found on entry, which logs one error.
    m_camera->GetWorldObject()->SetActive(false);
    Engine::LogCapture log;
    Enter();
    EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
    Centre({4.0f, 0.0f});
    Frame(0.2f);
    // The camera keeps the place the fixture gave it: neither the entry nor the update has moved
    // it, although a centre exists.
    EXPECT_EQ(CameraPos(), (Engine::Vector3{3.0f, 4.0f, -10.0f}));
    EXPECT_EQ(CameraController::s_orthographicSize, 0.0f);
}

}  // namespace
