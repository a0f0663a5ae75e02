/*
 * Reads Text components from JSON, makes objects from them and checks the string that each
 * instance carries, non-ASCII characters included.
 */
#include "platform/engine/Text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/WorldObject.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace Engine {
namespace {

class TextKindTest : public Testing::EngineTest {
protected:
    // Registered first, because the JSON refers to the kind by name.
    void SetUp() override { Text::Register(); }

    Ptr<WorldObject> Instance(const std::string& component) {
        return Testing::InstanceWith(*m_app, component);
    }
};

TEST_F(TextKindTest, ScenesAuthorTextsAndInstancesCarryTheirString) {
    const Ptr<WorldObject> tip = Instance(R"({"type": "Text", "text": "获取游戏配置中..."})");
    ASSERT_TRUE(tip && tip->GetComponent<Text>());
    EXPECT_EQ(tip->GetComponent<Text>()->GetText(), "获取游戏配置中...");
    // Leaving out the string is allowed and gives an empty one.
    const Ptr<WorldObject> empty = Instance(R"({"type": "Text"})");
    ASSERT_TRUE(empty && empty->GetComponent<Text>());
    EXPECT_EQ(empty->GetComponent<Text>()->GetText(), "");
    // A number is not converted to a string, and an unknown field is an error, not something to
    // skip.
    for (const char* component : {R"({"type": "Text", "text": 1})", R"({"type": "Text", "font": "Arial"})"}) {
        EXPECT_FALSE(Testing::Reads(component)) << component;
    }
}

}  // namespace
}  // namespace Engine
