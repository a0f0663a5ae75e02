/*
 * Covers the path of authored sprite clips from template JSON to the shared animation records that
 * entities play. The JSON tests read an AnimationConfig component through TemplateReader and check
 * its fields, defaults and rejected shapes. The conversion tests turn templates into entities and
 * compare them with AnimationData::AnimationMap, which holds one record per template id. Those
 * tests call Enter before anything is converted.
 */
#include "battle/presentation/AnimationConfig.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "battle/world/EntityData.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/RoleConverter.h"
#include "battle/world/VillageConverter.h"
#include "platform/engine/Log.h"
#include "platform/engine/StringHash.h"
#include "platform/engine/TemplateReader.h"
#include "tests/battle/presentation/PresentationTestSupport.h"

namespace {

class AnimationConfigTest : public PresentationTest {
protected:
    // A template of one object carrying the given components, or null with the reader's error.
    static std::shared_ptr<Engine::WorldObject> Read(const std::string& components, std::string& error) {
        // Malformed JSON would throw in parse before the reader sees it, so bad input passed here
        // has to be valid JSON that breaks the template's rules.
        return Engine::TemplateReader::Read(nlohmann::json::parse(R"({"components": )" + components + "}"),
                                            "Walker", error);
    }
};

TEST_F(AnimationConfigTest, TheClipListIsAuthoredOnTheTemplate) {
    std::string error;
    const auto walker = Read(R"([{"type": "AnimationConfig", "m_clipInfoList": [
        {"name": "Idle", "animType": 0, "count": 4, "interval": 0.15, "loop": true, "offset": 0},
        {"name": "Run", "animType": 1, "count": 6}]}])",
                             error);
    ASSERT_TRUE(walker) << error;
    const auto config = walker->GetComponent<AnimationConfig>();
    ASSERT_TRUE(config);
    ASSERT_EQ(config->m_clipInfoList.size(), 2u);
    const AnimationData::TempClipInfo& run = config->m_clipInfoList[1];
    EXPECT_EQ(run.name, "Run");
    EXPECT_EQ(run.animType, EAnimType::Move);
    EXPECT_EQ(run.count, 6);
    // Fields left out keep their defaults.
    EXPECT_EQ(run.interval, 0.0f);
    EXPECT_FALSE(run.loop);
    EXPECT_EQ(run.offset, 0);

    // The clip list itself may be left out: the component still loads.
    ASSERT_TRUE(Read(R"([{"type": "AnimationConfig"}])", error)) << error;
}

TEST_F(AnimationConfigTest, AClipListThatDoesNotFitFailsTheTemplate) {
    // Each entry is the rest of one component's JSON object, placed after its type. The two range
    // cases are one past the limit: 2147483648 is int32's maximum plus 1, and 256 is one above a
    // byte's 255. The last entry names a field that the component does not have.
    const char* lists[] = {
        R"("m_clipInfoList": {"name": "Idle"})",                // not a list
        R"("m_clipInfoList": ["Idle"])",                        // an element that is not a record
        R"("m_clipInfoList": [{"name": "Idle", "speed": 2}])",  // an unknown field
        R"("m_clipInfoList": [{"name": 3}])",
        R"("m_clipInfoList": [{"count": "4"}])",
        R"("m_clipInfoList": [{"count": 2147483648}])",  // beyond int32
        R"("m_clipInfoList": [{"animType": 256}])",      // beyond the byte enumeration
        R"("m_clipInfoList": [{"loop": 2}])",
        R"("clips": [])",
    };
    for (const char* list : lists) {
        SCOPED_TRACE(list);
        std::string error;
        EXPECT_FALSE(Read(std::string(R"([{"type": "AnimationConfig", )") + list + "}]", error));
        // A null result is not enough: the error text has to name the component as well.
        EXPECT_NE(error.find("AnimationConfig"), std::string::npos) << error;
    }
}

TEST_F(AnimationConfigTest, ConversionSharesOneRecordPerTemplateId) {
    Enter();
    const std::vector<AnimationData::TempClipInfo> clips = {{"Idle", EAnimType::Idle, 4, 0.1f, true, 0},
                                                            {"Run", EAnimType::Move, 6, 0.1f, true, 0}};
    // Both calls give role id 1001 under different object names, so a shared record can only come
    // from the role and not from the name.
    const auto role = [&](const char* name) {
        auto object = Engine::WorldObject::CreateTemplate(name);
        object->AddComponent<RoleConverter>()->roleId = 1001;
        object->AddComponent<AnimationConfig>()->m_clipInfoList = clips;
        return Convert(*object);
    };
    const Ecs::Entity first = role("Knight");
    const Ecs::Entity second = role("OtherKnight");
    auto walker = Engine::WorldObject::CreateTemplate("Farmer");
    walker->AddComponent<VillageConverter>();
    // The walker has no role id; its record is filed under the hash of its template name, Farmer.
    walker->AddComponent<AnimationConfig>()->m_clipInfoList = {clips[0]};
    const Ecs::Entity farmer = Convert(*walker);

    // Both knights are role 1001, whose template id is the hash of "Hero/DarkKnight:01001".
    Ecs::BlobRef<AnimationInfo> knight;
    ASSERT_TRUE(AnimationData::AnimationMap.TryGetValue(Engine::StringHash("Hero/DarkKnight:01001"), knight));
    // Comparing addresses proves that both entities refer to the very record in the map; two equal
    // copies would fail.
    EXPECT_EQ(&Get<AnimationComp>(first).animInfoRef.Value(), &knight.Value());
    EXPECT_EQ(&Get<AnimationComp>(second).animInfoRef.Value(), &knight.Value());
    EXPECT_EQ(knight->animInfoArray.Length(), 2);
    EXPECT_EQ(knight->animInfoArray[1].start, 4);
    Ecs::BlobRef<AnimationInfo> farmerRecord;
    ASSERT_TRUE(AnimationData::AnimationMap.TryGetValue(Engine::StringHash("Farmer"), farmerRecord));
    EXPECT_EQ(&Get<AnimationComp>(farmer).animInfoRef.Value(), &farmerRecord.Value());
    // Three conversions leave two records, one for role 1001 and one for Farmer.
    EXPECT_EQ(AnimationData::AnimationMap.Count(), 2);
}

TEST_F(AnimationConfigTest, EverySampleRoleTemplatePlaysItsAuthoredClips) {
    Enter();
    // The capture starts before Initialize so that errors logged while the templates are built are
    // counted.
    Engine::LogCapture log;
    EntityData::Initialize(*m_world, std::make_shared<SerializableData>());
    EXPECT_EQ(log->Count(Engine::LogType::Error) + log->Count(Engine::LogType::Exception), 0u);
    ASSERT_EQ(EntityData::RoleTemplateMap.Count(), 6);
    // A role template's key is also the key of its animation record, so one value serves for both
    // maps.
    for (const auto& [key, entity] : EntityData::RoleTemplateMap) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(Has<AnimationComp>(entity));
        EXPECT_TRUE(Has<MaterialArrIndex>(entity));
        Ecs::BlobRef<AnimationInfo> record;
        ASSERT_TRUE(AnimationData::AnimationMap.TryGetValue(key, record));
        EXPECT_EQ(&Get<AnimationComp>(entity).animInfoRef.Value(), &record.Value());
        EXPECT_GE(record->animInfoArray.Length(), 4);  // idle, move, attack and dead at least
    }
    // The knight's clips: Idle 4, Run 6, Attack 5, Dead 3, Stun 2 start at 0, 4, 10, 15, 18.
    Ecs::BlobRef<AnimationInfo> knight;
    ASSERT_TRUE(AnimationData::AnimationMap.TryGetValue(Engine::StringHash("Hero/DarkKnight:01001"), knight));
    // Each start is the sum of the counts before it: 4, 4 + 6 = 10, 10 + 5 = 15, 15 + 3 = 18.
    const int32_t starts[] = {0, 4, 10, 15, 18};
    ASSERT_EQ(knight->animInfoArray.Length(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(knight->animInfoArray[i].start, starts[i]);
    }
    EXPECT_EQ(knight->animInfoArray[2].nameId, Engine::StringHash("Attack"));  // the abilities' anim_name
}

}  // namespace
