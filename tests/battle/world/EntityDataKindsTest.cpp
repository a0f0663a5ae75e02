#include "battle/world/EntityDataKinds.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "battle/world/MotionComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/engine/TemplateReader.h"
#include "tests/battle/world/TemplateTestSupport.h"

namespace {

class EntityDataKindsTest : public TemplateTest {};

// What casts set on the templates they spawn reads from the template, entity fields left null.
TEST_F(EntityDataKindsTest, TheRecordsCastsSetOnSpawnsAreAuthoredWithNullEntities) {
    Enter();
    std::string error;
    const auto root = Engine::TemplateReader::Read(nlohmann::json::parse(R"({"components": [
        {"type": "OwnerComp"},
        {"type": "FollowComp"},
        {"type": "AroundComp", "aroundSpeed": 90, "distance": 1.5},
        {"type": "LockTraceComp", "duration": 0.4, "mode": 1, "floatParams": [2, 3]},
        {"type": "CurveLockTraceComp", "moveSpeed": 6}]})"),
                                                   "Root", error);
    ASSERT_TRUE(root) << error;
    const Ecs::Entity e = Convert(*root);
    EXPECT_TRUE(Get<OwnerComp>(e).owner.IsNull());
    EXPECT_TRUE(Get<FollowComp>(e).entity.IsNull());
    EXPECT_EQ(Get<AroundComp>(e).distance, 1.5f);
    EXPECT_TRUE(Get<AroundComp>(e).entity.IsNull());
    EXPECT_EQ(Get<LockTraceComp>(e).mode, 1);
    EXPECT_EQ(Get<LockTraceComp>(e).floatParams.y, 3.0f);
    EXPECT_TRUE(Get<LockTraceComp>(e).target.IsNull());
    EXPECT_EQ(Get<CurveLockTraceComp>(e).moveSpeed, 6.0f);
}

}  // namespace
