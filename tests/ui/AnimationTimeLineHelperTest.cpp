/*
 * These tests edit the events of animation clips and query a playing animator through the static
 * functions of AnimationTimeLineHelper. Event tests start from an empty clip and read its event
 * list back; query tests set the animator's state by hand, so no frame has to run. The queries
 * return whether they found something and write their result to a reference parameter, and the
 * tests check both halves.
 */
#include "ui/AnimationTimeLineHelper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/TextAsset.h"
#include "platform/engine/WorldObject.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace Utils {
namespace {

class AnimationTimeLineHelperTest : public Engine::Testing::EngineTest {
protected:
    static std::shared_ptr<Engine::AnimationClip> Clip() {
        return std::make_shared<Engine::AnimationClip>("Attack", std::vector<uint8_t>());
    }
    // Writes each event as name@time, with the time cut to a whole number, so the tests using it
    // keep to whole times.
    static std::vector<std::string> Names(const Engine::AnimationClip& clip) {
        std::vector<std::string> names;
        for (const auto& event : clip.Events()) {
            names.push_back(event.functionName + "@" + std::to_string(int(event.time)));
        }
        return names;
    }
    // A 1 s state at normalized time `time` whose one clip runs at 30 frames a second.
    Engine::Ptr<Engine::Animator> Animator(float time) {
        const auto animator = m_app->CreateWorldObject("Unit")->AddComponent<Engine::Animator>();
        const auto clip = Clip();
        clip->SetFrameRate(30);
        // The second clip entry is null on purpose: index 1 is within the list but has no clip,
        // which the "missing clip" case below relies on. Layer 1 is left without any clips.
        animator->SetCurrentState(0, {time, 1.0f}, {{clip, 1.0f}, {nullptr, 0.0f}});
        return animator;
    }
};

TEST_F(AnimationTimeLineHelperTest, RemoveFunctionTakesTheLastMatchOrAll) {
    const auto clip = Clip();
    for (const auto& [name, time] :
         std::vector<std::pair<std::string, float>>{{"A", 1}, {"B", 2}, {"A", 3}}) {
        AnimationTimeLineHelper::AddEvent(clip, name, time);
    }
    EXPECT_EQ(clip->Events()[0].messageOptions, Engine::SendMessageOptions::DontRequireReceiver);
    // Neither call may remove anything: names are compared with case, and an empty name matches no
    // event even when all matches are asked for.
    AnimationTimeLineHelper::RemoveFunction(clip, "a", false);
    AnimationTimeLineHelper::RemoveFunction(clip, "", true);
    EXPECT_EQ(Names(*clip), (std::vector<std::string>{"A@1", "B@2", "A@3"}));
    // With false the search takes the last match, so A@3 goes and A@1 stays.
    AnimationTimeLineHelper::RemoveFunction(clip, "A", false);
    EXPECT_EQ(Names(*clip), (std::vector<std::string>{"A@1", "B@2"}));
    // Puts a second A back, so that the next call has two matches to remove.
    AnimationTimeLineHelper::AddEvent(clip, "A", 3);
    AnimationTimeLineHelper::RemoveFunction(clip, "A", true);
    EXPECT_EQ(Names(*clip), (std::vector<std::string>{"B@2"}));
    // A null clip must be tolerated; the test passes by getting past this line.
    AnimationTimeLineHelper::RemoveFunction(nullptr, "A", true);
}

TEST_F(AnimationTimeLineHelperTest, EventParametersGoWhereTheirTypeBelongs) {
    const auto clip = Clip();
    const auto asset = std::make_shared<Engine::TextAsset>("note", "x");
    AnimationTimeLineHelper::AddEvent(clip, "I", 0, int32_t(-4));
    // 65535 does not fit a signed 16-bit number, so a wrong conversion would show up as -1.
    AnimationTimeLineHelper::AddEvent(clip, "U", 0, uint16_t(65535));
    AnimationTimeLineHelper::AddEvent(clip, "B", 0, true);
    AnimationTimeLineHelper::AddEvent(clip, "F", 0, 2.5f);
    AnimationTimeLineHelper::AddEvent(clip, "S", 0, std::string("hit"));
    AnimationTimeLineHelper::AddEvent(clip, "O", 0, asset);
    // An event without a function name is dropped: seven calls leave six events.
    AnimationTimeLineHelper::AddEvent(clip, "", 0, 1);
    const auto events = clip->Events();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].intParameter, -4);
    EXPECT_EQ(events[1].intParameter, 65535);
    EXPECT_EQ(events[2].intParameter, 1);
    EXPECT_EQ(events[3].floatParameter, 2.5f);
    EXPECT_EQ(events[4].stringParameter, "hit");
    EXPECT_EQ(events[5].objectReferenceParameter, asset);

    // A double is refused although a float is accepted, and 3000000000 is above the int32_t limit
    // of 2147483647. Both calls must throw before they touch the clip, which the unchanged count
    // below confirms.
    EXPECT_THROW(AnimationTimeLineHelper::AddEvent(clip, "D", 0, 1.0), Runtime::Exception);
    EXPECT_THROW(AnimationTimeLineHelper::AddEvent(clip, "L", 0, uint32_t(3000000000u)),
                 Runtime::OverflowException);
    EXPECT_EQ(clip->Events().size(), 6u);
}

TEST_F(AnimationTimeLineHelperTest, TheAnimatorsCurrentFrameAndTime) {
    const auto animator = Animator(2.25f);
    int32_t frame = 0;
    // The whole loops are dropped first: 2.25 leaves 0.25 of a 1 s state, and 0.25 x 30 frames
    // gives 7.5.
    ASSERT_TRUE(AnimationTimeLineHelper::GetAnimatorCurrClipFrame(animator, frame, 0, 0));
    EXPECT_EQ(frame, 8);  // 7.5 rounds to even
    ASSERT_TRUE(AnimationTimeLineHelper::GetAnimatorCurrClipMaxFrame(animator, frame, 0, 0));
    EXPECT_EQ(frame, 30);
    float time = 0;
    // True asks for the position within the current loop, 0.25; false gives the running value with
    // its two finished loops, 2.25.
    ASSERT_TRUE(AnimationTimeLineHelper::GetAnimatorCurrNormalTime(animator, true, time, 0));
    EXPECT_FLOAT_EQ(time, 0.25f);
    ASSERT_TRUE(AnimationTimeLineHelper::GetAnimatorCurrNormalTime(animator, false, time, 0));
    EXPECT_FLOAT_EQ(time, 2.25f);
    // The time in seconds is the position within the loop times the state's length: 0.25 x 1.0.
    ASSERT_TRUE(AnimationTimeLineHelper::GetAnimatorCurrTime(animator, time, 0));
    EXPECT_FLOAT_EQ(time, 0.25f);
    ASSERT_TRUE(AnimationTimeLineHelper::GetAnimatorCurrTimeLength(animator, time, 0));
    EXPECT_FLOAT_EQ(time, 1.0f);
    // Cutting off the whole part leaves -0.25 as it is, whereas rounding down would give 0.75.
    ASSERT_TRUE(AnimationTimeLineHelper::GetAnimatorCurrNormalTime(Animator(-0.25f), true, time, 0));
    EXPECT_FLOAT_EQ(time, -0.25f) << "a negative time keeps its sign";
}

TEST_F(AnimationTimeLineHelperTest, QueriesThatFindNothingKeepTheirStartingValues) {
    const auto animator = Animator(0.5f);
    struct Case {
        const char* name;
        Engine::Ptr<Engine::Animator> animator;
        int32_t layer;
        int32_t clipIndex;
    };
    const Case cases[] = {
        {"no animator", nullptr, 0, 0},          {"negative layer", animator, -1, 0},
        {"layer without clips", animator, 1, 0}, {"negative clip", animator, 0, -1},
        {"past the clips", animator, 0, 2},      {"missing clip", animator, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 5 is none of the expected results, so the checks below prove that a failed query
        // overwrites the caller's variable: -1 for the frame, as 0 is a real frame, and 0 for the
        // frame count.
        int32_t frame = 5;
        int32_t maxFrame = 5;
        EXPECT_FALSE(
            AnimationTimeLineHelper::GetAnimatorCurrClipFrame(c.animator, frame, c.layer, c.clipIndex));
        EXPECT_FALSE(
            AnimationTimeLineHelper::GetAnimatorCurrClipMaxFrame(c.animator, maxFrame, c.layer, c.clipIndex));
        EXPECT_EQ(frame, -1);
        EXPECT_EQ(maxFrame, 0);
    }
    float time = 5;
    EXPECT_FALSE(AnimationTimeLineHelper::GetAnimatorCurrTime(nullptr, time, 0));
    EXPECT_EQ(time, 0.0f);
    time = 5;
    EXPECT_FALSE(AnimationTimeLineHelper::GetAnimatorCurrTimeLength(animator, time, -1));
    EXPECT_EQ(time, 0.0f);

    AnimationTimeLineHelper::AniVec3Frames position;
    AnimationTimeLineHelper::AniQuatFrames rotation;
    AnimationTimeLineHelper::AniVec3Frames scale;
    // The clip has no curve data, so the call fails, yet the outputs are already sized: three
    // curves for a vector and four for a quaternion. Callers can index the components without
    // checking the result first.
    EXPECT_FALSE(
        AnimationTimeLineHelper::GetAnimationClipCurves(Clip(), position, rotation, scale, {"Root"}));
    EXPECT_EQ(position.curve.size(), 3u);
    EXPECT_EQ(rotation.curve.size(), 4u);
    EXPECT_EQ(scale.curve.size(), 3u);
}

}  // namespace
}  // namespace Utils
