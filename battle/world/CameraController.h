#pragma once

#include "battle/world/IListenerSystem.h"
#include "foundation/StaticSingleton.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/Query.h"
#include "platform/ecs/RuntimeNames.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/Transform.h"

// Moves the battle camera: it follows the unit tagged CameraCenterTag inside the path area, sets the
// orthographic size when the screen turns, and publishes the camera position and the visible world
// rectangle for the rest of the battle. The game manager drives it; main thread only.
class CameraController : public StaticSingleton<CameraController> {
public:
    static constexpr float kPortraitOrthographicSize = 13.2f;
    static constexpr float kLandscapeOrthographicSize = 10.0f;
    static constexpr float kSmoothRate = 5.0f;  // per second

    // The camera's x and y at the start of the latest update, before its move.
    static inline Ecs::Math::float2 s_cameraPos;
    // Screen width / height in pixels.
    static inline float s_screenRatio = 0.0f;
    // Half the visible height in world units.
    static inline float s_orthographicSize = 0.0f;
    // Half the visible width and height.
    static inline Ecs::Math::float2 s_screenRealHalfSize;
    // The visible rectangle around s_cameraPos: left, top, right, bottom.
    static inline Ecs::Math::float4 s_screenRealRect;
    // The camera looks at this far above the followed unit (the game modes set -2.5).
    static inline float s_cameraYOffset = 0.0f;

    CameraController();

    void OnCreate();
    void OnDestroy();
    // Binds the main camera, keeps its z and size, centres it on the origin, switches following on
    // and starts watching for the followed unit.
    void OnEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager, EGameMode mode);
    void OnExitGame();
    // Stops or resumes following.
    void SetValid(bool valid);
    // One frame: refreshes the statics, then moves toward the followed unit, smoothed by the engine's
    // frame time unless `immediate`.
    void Update(bool immediate);

private:
    TAVRIX_HOOKABLE(CameraController, "CameraController");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(OnCreate);
    TAVRIX_HOTFIX(OnDestroy);
    TAVRIX_HOTFIX(OnEnterGame);
    TAVRIX_HOTFIX(OnExitGame);
    TAVRIX_HOTFIX(SetValid);
    TAVRIX_HOTFIX(Update);

    bool m_valid = false;
    Ecs::Query m_captainQuery;
    Ecs::EntityManager* m_entityManager = nullptr;  // the battle's, from entry to exit
    Engine::Ptr<Engine::Camera> m_camera;
    Engine::Ptr<Engine::Transform> m_transform;
    float m_defZ = 0.0f;
    float m_defOrthSize = 0.0f;
    bool m_lastIsLandScreen = false;
    bool m_reportedManyCentres = false;
};
