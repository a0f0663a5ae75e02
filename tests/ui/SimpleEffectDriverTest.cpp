/*
 * Steps a flipbook effect through frames of fixed length and reads the slice index from the
 * renderer's property block after each one. Make starts an effect with the given settings, and
 * Slices moves time on, so a Step after it continues from the same moment. The tests cover
 * wrapping, lengths without slices, and the frame in which the object goes away.
 */
#include "ui/SimpleEffectDriver.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/MeshRenderer.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace {

// Frames of 0.125 s, an exact binary fraction, so the timers add up exactly.
constexpr float kFrame = 0.125f;

class SimpleEffectDriverTest : public Engine::Testing::EngineTest {
protected:
    void Make(bool loop, int length, float interval, float lifeTime) {
        m_object = m_app->CreateWorldObject("Effect");
        m_object->SetActive(false);
        m_renderer = m_object->AddComponent<Engine::MeshRenderer>();
        m_object->AddComponent<MaterialPropertyBlockWrapper>();
        const auto driver = m_object->AddComponent<SimpleEffectDriver>();
        driver->m_loop = loop;
        driver->m_length = length;
        driver->m_interval = interval;
        driver->m_lifeTime = lifeTime;
        // Activated last, so that the driver starts with its four fields already set.
        m_object->SetActive(true);
    }
    // The slice shown after each of `frames` frames.
    std::vector<int> Slices(int frames) {
        std::vector<int> shown;
        for (int i = 0; i < frames; ++i) {
            m_app->Step(kFrame);
            Engine::MaterialPropertyBlock block;
            m_renderer->GetPropertyBlock(block);
            shown.push_back(block.GetInt(SimpleEffectDriver::Index));
        }
        return shown;
    }

    Engine::Ptr<Engine::WorldObject> m_object;
    Engine::Ptr<Engine::MeshRenderer> m_renderer;
};

TEST_F(SimpleEffectDriverTest, ALoopingFlipbookWrapsAround) {
    Make(true, 4, kFrame, 0.0f);
    // With an interval of one frame the first step already shows slice 1; slice 0 returns on the
    // fourth, after slice 3.
    EXPECT_EQ(Slices(6), (std::vector<int>{1, 2, 3, 0, 1, 2}));
}

TEST_F(SimpleEffectDriverTest, ALoopingFlipbookOfNoSlicesStaysOnTheFirst) {
    for (const int length : {0, -2}) {
        SCOPED_TRACE(length);
        Make(true, length, kFrame, 0.0f);
        EXPECT_EQ(Slices(2), (std::vector<int>{0, 0}));
    }
}

TEST_F(SimpleEffectDriverTest, AOnceOnlyFlipbookStaysOnItsLastSliceUntilItsLifeEnds) {
    Make(false, 4, kFrame, 4 * kFrame);
    // Slice 3 appears at 0.375 s and the seventh frame ends at 0.875 s, exactly one lifetime
    // later. The object must survive that moment and go on the next step.
    EXPECT_EQ(Slices(7), (std::vector<int>{1, 2, 3, 3, 3, 3, 3}));  // 0.5 s after the last change
    EXPECT_TRUE(m_object);
    m_app->Step(kFrame);
    EXPECT_FALSE(m_object);
}

TEST_F(SimpleEffectDriverTest, ALifeShorterThanTheIntervalEndsBeforeTheFirstChange) {
    // The interval is 0.5 s and the life 0.25 s. Two frames reach 0.25 s exactly, and the third
    // passes it.
    Make(true, 4, 4 * kFrame, 2 * kFrame);
    EXPECT_EQ(Slices(2), (std::vector<int>{0, 0}));
    m_app->Step(kFrame);
    EXPECT_FALSE(m_object);
}

}  // namespace
