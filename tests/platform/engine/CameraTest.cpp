/*
 * Checks how Camera::Main picks a camera as objects are hidden and destroyed, and how an
 * application's screen takes its size from the settings and later changes.
 */
#include "platform/engine/Camera.h"

#include <gtest/gtest.h>

#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WorldObject.h"
#include "platform/runtime/Errors.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace Engine {
namespace {

class CameraTest : public Testing::EngineTest {};

TEST_F(CameraTest, TheMainCameraIsTheFirstOnAnActiveObject) {
    EXPECT_FALSE(Camera::Main());
    const Ptr<WorldObject> parent = m_app->CreateWorldObject("Rig");
    const Ptr<WorldObject> first = m_app->CreateWorldObject("First");
    first->GetTransform()->SetParent(parent->GetTransform());
    const Ptr<Camera> firstCamera = first->AddComponent<Camera>();
    const Ptr<Camera> second = m_app->CreateWorldObject("Second")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), firstCamera);
    // An inactive ancestor hides a camera.
    parent->SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    Object::DestroyImmediate(second->GetWorldObject());
    // The first camera still exists but is hidden by its parent, so there is no camera to return.
    EXPECT_FALSE(Camera::Main());
}

TEST_F(CameraTest, TheScreenStartsFromTheSettingsAndRefusesNegativeSizes) {
    EXPECT_EQ(m_app->GetScreen().Width(), 1080);
    EXPECT_EQ(m_app->GetScreen().Height(), 1920);
    // Zero is a legal size; only negative ones are refused.
    m_app->GetScreen().SetResolution(1920, 0);
    EXPECT_EQ(m_app->GetScreen().Height(), 0);
    EXPECT_THROW(m_app->GetScreen().SetResolution(-1, 10), Runtime::ArgumentOutOfRangeException);
    // The refused call leaves the earlier size in place.
    EXPECT_EQ(m_app->GetScreen().Width(), 1920);
    Settings settings = Testing::TestSettings(m_folder.Path());
    settings.screenWidth = 800;
    settings.screenHeight = 600;
    // A second application lives beside m_app and has a screen of its own.
    const Application other(settings);
    EXPECT_EQ(other.GetScreen().Width(), 800);
    EXPECT_EQ(other.GetScreen().Height(), 600);
}

}  // namespace
}  // namespace Engine
