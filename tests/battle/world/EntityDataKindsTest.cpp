/*
 * Reads small JSON templates, converts them to entities and checks the component values that
 * arrive. The path is the same in both tests: TemplateReader turns the JSON into a template tree
 * or an error text, conversion builds the entity, and the components are read back by type. The
 * kinds have to be registered before reading, since the JSON names components by their type text.
 */
#include "battle/world/EntityDataKinds.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "battle/world/MotionComponents.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/TemplateConversion.h"
#include "platform/ecs/World.h"
#include "platform/engine/TemplateReader.h"
#include "tests/battle/world/TemplateTestSupport.h"

namespace {

class EntityDataKindsTest : public TemplateTest {};

// What casts set on the templates they spawn reads from the template, entity fields left null.
TEST_F(EntityDataKindsTest, TheRecordsCastsSetOnSpawnsAreAuthoredWithNullEntities) {
    Enter();
    std::string error;
    // The first two components carry no values at all, so they show that a bare type name is
    // enough. No entity field is written in the JSON.
    const auto root = Engine::TemplateReader::Read(nlohmann::json::parse(R"({"components": [
        {"type": "OwnerComp"},
        {"type": "FollowComp"},
        {"type": "AroundComp", "aroundSpeed": 90, "distance": 1.5},
        {"type": "LockTraceComp", "duration": 0.4, "mode": 1, "floatParams": [2, 3]},
        {"type": "CurveLockTraceComp", "moveSpeed": 6}]})"),
                                                   "Root", error);
    // ASSERT stops the test here, because the next step dereferences the root.
    ASSERT_TRUE(root) << error;
    const Ecs::Entity e = Convert(*root);
    EXPECT_TRUE(Get<OwnerComp>(e).owner.IsNull());
    EXPECT_TRUE(Get<FollowComp>(e).entity.IsNull());
    EXPECT_EQ(Get<AroundComp>(e).distance, 1.5f);
    EXPECT_TRUE(Get<AroundComp>(e).entity.IsNull());
    EXPECT_EQ(Get<LockTraceComp>(e).mode, 1);
    // A two-number array fills x and y in order, so y is 3.
    EXPECT_EQ(Get<LockTraceComp>(e).floatParams.y, 3.0f);
    EXPECT_TRUE(Get<LockTraceComp>(e).target.IsNull());
    EXPECT_EQ(Get<CurveLockTraceComp>(e).moveSpeed, 6.0f);
}

// Domain templates carry records inside records: the domain's shape and the parting strike's scaling.
TEST_F(EntityDataKindsTest, DomainRecordsReadTheirNestedRecordsByName) {
    // This test does not call Enter and builds its own world, so it registers the kinds itself.
    RegisterEntityDataKinds();
    std::string error;
    const auto root = Engine::TemplateReader::Read(nlohmann::json::parse(R"({"components": [
        {"type": "LinkageDomainData", "elementType": 2, "domainType": 1,
         "effectShape": {"isCircle": false, "float2Params": [1.5, 0.5]}},
        {"type": "DamageAfterDomainDestroyComp", "linkageId": 35,
         "effectValue": {"effectRate": 1.2, "maxLifeRate": 0.1}, "effectId": 9}]})"),
                                                   "Domain", error);
    ASSERT_TRUE(root) << error;
    Ecs::World world("Test");
    const Ecs::Entity e =
        Ecs::TemplateConversion::ConvertHierarchy(*root, Ecs::ConversionSettings::FromWorld(world));
    const Ecs::EntityManager em = world.GetEntityManager();
    const LinkageDomainData domain = em.GetComponent<LinkageDomainData>(e);
    EXPECT_EQ(domain.elementType, 2);
    EXPECT_FALSE(domain.effectShape.isCircle);
    EXPECT_EQ(domain.effectShape.float2Params, Ecs::Math::float2(1.5f, 0.5f));
    const DamageAfterDomainDestroyComp strike = em.GetComponent<DamageAfterDomainDestroyComp>(e);
    EXPECT_EQ(strike.linkageId, 35);
    EXPECT_EQ(strike.effectValue.effectRate, 1.2f);
    // A member left out of the nested JSON reads as 0; its neighbours on both sides are given and
    // keep their values.
    EXPECT_EQ(strike.effectValue.elementRate, 0.0f);
    EXPECT_EQ(strike.effectValue.maxLifeRate, 0.1f);
    EXPECT_EQ(strike.effectId, 9);

    // Two ways a nested record is refused: an array where an object with named members is
    // expected, and a member name the record does not have. Either one makes the whole read return
    // null, not a template with defaults.
    for (const char* misfit : {R"({"type": "LinkageDomainData", "effectShape": [1, 0]})",
                               R"({"type": "DamageAfterDomainDestroyComp", "effectValue": {"rate": 1}})"}) {
        SCOPED_TRACE(misfit);
        EXPECT_FALSE(Engine::TemplateReader::Read(
            nlohmann::json::parse(std::string(R"({"components": [)") + misfit + "]}"), "Domain", error));
    }
}

}  // namespace
