/*
 * Tests the store of animation records: building one from a clip list, finding it again by
 * template id, and its life across a battle. GetOrCreateRoleAnimation lays the clips out on a run
 * of slices and files the result in the static AnimationMap; a later call with the same id returns
 * that record. The map exists between Initialize and Release, so the fixture enters the battle
 * before each test. The last test checks that calls go through replaceable hook slots.
 */
#include "battle/presentation/AnimationData.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/StringHash.h"
#include "tests/hotupdate/hook/HookTesting.h"
#include "tests/battle/presentation/PresentationTestSupport.h"

namespace {

using Clip = AnimationData::TempClipInfo;

class AnimationDataTest : public PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        Enter();
    }
};

TEST_F(AnimationDataTest, EachClipStartsAfterTheSlicesOfTheClipsBeforeIt) {
    // Starts: 0; 4 + its own offset 2 = 6; 4 + 6 = 10 (offsets do not accumulate).
    const std::vector<Clip> clips = {
        {"Idle", EAnimType::Idle, 4, 0.15f, true, 0},
        {"Run", EAnimType::Move, 6, 0.1f, true, 2},
        {"Dead", EAnimType::Dead, 3, 0.2f, false, 0},
    };
    // Types are written as the numbers the record should hold: Idle is 0, Move 1 and Dead 2.
    const struct {
        int32_t start;
        uint8_t animType;
        int32_t count;
        float interval;
        bool loop;
    } expected[] = {{0, 0, 4, 0.15f, true}, {6, 1, 6, 0.1f, true}, {10, 2, 3, 0.2f, false}};
    const Ecs::BlobRef<AnimationInfo> record = AnimationData::GetOrCreateRoleAnimation(7, clips);
    ASSERT_EQ(record->animInfoArray.Length(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(clips[size_t(i)].name);
        const ClipInfo& clip = record->animInfoArray[i];
        EXPECT_EQ(clip.nameId, Engine::StringHash(clips[size_t(i)].name));
        EXPECT_EQ(clip.start, expected[i].start);
        EXPECT_EQ(clip.animType, expected[i].animType);
        EXPECT_EQ(clip.count, expected[i].count);
        EXPECT_EQ(clip.interval, expected[i].interval);
        EXPECT_EQ(clip.loop, expected[i].loop);
    }
}

TEST_F(AnimationDataTest, ATemplateIdKeepsItsFirstRecord) {
    const std::vector<Clip> four = {{"Idle", EAnimType::Idle, 4, 0.1f, true, 0}};
    const std::vector<Clip> two = {{"Idle", EAnimType::Idle, 2, 0.1f, true, 0},
                                   {"Run", EAnimType::Move, 2, 0.1f, true, 0}};
    const auto first = AnimationData::GetOrCreateRoleAnimation(1, four);
    // The second list is ignored because id 1 already has a record: the same address comes back,
    // still with 1 clip and not 2.
    const auto again = AnimationData::GetOrCreateRoleAnimation(1, two);
    EXPECT_EQ(&again.Value(), &first.Value());
    EXPECT_EQ(again->animInfoArray.Length(), 1);
    // The same two clips under a new id do get built, so the id decides and not the clips.
    const auto other = AnimationData::GetOrCreateRoleAnimation(2, two);
    EXPECT_EQ(other->animInfoArray.Length(), 2);
    EXPECT_EQ(AnimationData::AnimationMap.Count(), 2);
    // No clips is a record without clips.
    EXPECT_EQ(AnimationData::GetOrCreateRoleAnimation(3, {})->animInfoArray.Length(), 0);
}

TEST_F(AnimationDataTest, TheMapLivesFromEntryToExit) {
    // Sized by the six sample role rows.
    EXPECT_TRUE(AnimationData::AnimationMap.IsCreated());
    EXPECT_EQ(AnimationData::AnimationMap.Capacity(), 6);
    AnimationData::GetOrCreateRoleAnimation(1, {{"Idle", EAnimType::Idle, 4, 0.1f, true, 0}});
    AnimationData::Release();
    EXPECT_FALSE(AnimationData::AnimationMap.IsCreated());
    AnimationData::Release();  // twice is harmless
    // A second battle starts without the first one's records.
    AnimationData::Initialize(*m_world, nullptr);
    EXPECT_EQ(AnimationData::AnimationMap.Count(), 0);
    // Id 1 had one clip before the release. An empty list now gives a record of length 0, so
    // nothing was carried over.
    EXPECT_EQ(AnimationData::GetOrCreateRoleAnimation(1, {})->animInfoArray.Length(), 0);
}

TEST_F(AnimationDataTest, ItsMethodsHaveHookSlots) {
    const HookTesting::SlotCase cases[] = {
        {"AnimationData", "__Hotfix_Initialize", "Initialize", "System.Void(Ecs.World,SerializableData)"},
        {"AnimationData", "__Hotfix_Release", "Release", "System.Void()"},
        {"AnimationData", "__Hotfix_GetOrCreateRoleAnimation", "GetOrCreateRoleAnimation",
         "Ecs.BlobRef`1[AnimationInfo](System.Int32,AnimationData+TempClipInfo[])"},
    };
    HookTesting::ExpectSlotsFiled(cases);
    // With a replacement in place the method's own body must not run, which each case proves by
    // finding the map unchanged.
    const HookTesting::ReplacementCase replaced[] = {
        {"a replaced release keeps the records", "AnimationData", "__Hotfix_Release",
         [](HookTesting::Recorded& rec) {
             AnimationData::Release();
             EXPECT_TRUE(rec.args.empty());
             EXPECT_TRUE(AnimationData::AnimationMap.IsCreated());
         }},
        {"a replaced build sees the id and the clips", "AnimationData", "__Hotfix_GetOrCreateRoleAnimation",
         [](HookTesting::Recorded& rec) {
             // The result is set before the call because the caller receives it, boxed as the
             // method's return type. An empty reference cannot be confused with a record built by
             // the real body.
             rec.result = Runtime::Value::Box(Ecs::BlobRef<AnimationInfo>());
             const std::vector<Clip> clips = {{"Idle", EAnimType::Idle, 4, 0.1f, true, 0}};
             EXPECT_FALSE(AnimationData::GetOrCreateRoleAnimation(9, clips).IsCreated());
             ASSERT_EQ(rec.args.size(), 2u);
             EXPECT_EQ(rec.args[0].Cast<int32_t>(), 9);
             // The clips arrive boxed as one vector, which is why two arguments are recorded in
             // all.
             const auto seen = rec.args[1].Cast<std::vector<Clip>>();
             ASSERT_EQ(seen.size(), 1u);
             EXPECT_EQ(seen[0].name, "Idle");
             EXPECT_EQ(AnimationData::AnimationMap.Count(), 0);
         }},
    };
    HookTesting::ExpectReplacementsRun(replaced);
}

}  // namespace
