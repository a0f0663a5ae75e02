/*
 * Checks that an effect calls back once per clip length while it is active, and that disabling and
 * enabling it starts the period afresh.
 */
#include "ui/UIEffect.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/platform/engine/EngineTestSupport.h"

namespace UI {
namespace {

using UIEffectTest = Engine::Testing::EngineTest;

TEST_F(UIEffectTest, CallsBackEachClipLengthAndRestartsOnEnable) {
    const auto go = m_app->CreateWorldObject("Effect");
    go->SetActive(false);
    const auto animator = go->AddComponent<Engine::Animator>();
    const auto effect = go->AddComponent<UIEffect>();
    effect->m_clip = std::make_shared<Engine::AnimationClip>("Shine", std::vector<uint8_t>());
    // Steps of 0.25 s are exact in binary, so a clip of 1.5 s ends on every sixth frame.
    effect->m_clip->SetLength(1.5f);
    int calls = 0;
    effect->m_callback = [&calls] { ++calls; };
    go->SetActive(true);
    EXPECT_EQ(animator->PlayingState(), "Shine");

    const auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            m_app->Step(0.25f);
        }
    };
    run(5);  // 1.25 s
    EXPECT_EQ(calls, 0);
    run(1);
    EXPECT_EQ(calls, 1);
    run(12);  // 3 s and 4.5 s
    EXPECT_EQ(calls, 3);
    // Stops at 5.5 s, two frames before the next call. A timer that went on after the restart
    // would fire within the five frames below.
    run(4);
    go->SetActive(false);
    go->SetActive(true);
    run(5);  // 1 s into the period had it gone on; 1.25 s since the restart
    EXPECT_EQ(calls, 3);
    run(1);
    EXPECT_EQ(calls, 4);
}

}  // namespace
}  // namespace UI
