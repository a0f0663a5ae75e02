/*
 * Turns small templates into entities and checks which components a role or village converter
 * leaves on them, and with what values. The expected numbers come from the sample tables. Enter
 * has to run before a conversion, because it loads the tables and creates the world that Convert
 * writes into, while edits to table rows have to come before Enter. The tests then read the
 * resulting entity back through Has and Get.
 */
#include "battle/world/RoleConverter.h"

#include <gtest/gtest.h>

#include "battle/world/CombatComponents.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/UnitComponents.h"
#include "battle/world/VillageConverter.h"
#include "platform/engine/Log.h"
#include "platform/engine/StringHash.h"
#include "tests/battle/world/TemplateTestSupport.h"

namespace {

using Ecs::Math::float4;

// Compares exactly, without a tolerance, so it suits only values that are stored as written, such
// as (1, 1, 0, 0). A NaN in either argument makes it false.
bool Same(float4 a, float4 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

class RoleConverterTest : public TemplateTest {
protected:
    // The id is set before Convert because the converter reads it during the conversion. The
    // template lives only for this call, while the entity returned stays in the fixture's world.
    Ecs::Entity ConvertRole(int32_t roleId) {
        auto role = Engine::WorldObject::CreateTemplate("Role");
        role->AddComponent<RoleConverter>()->roleId = roleId;
        return Convert(*role);
    }
};

struct RoleCase {
    int32_t roleId;
    // Decides whether the three movement components are expected, or all three expected to be
    // missing.
    bool canMove;
    bool monster;
    ERoleVocation vocation;  // of the role's archetype in the sample tables
    float maxLife;           // of its property set
    float maxEnergy;
};

TEST_F(RoleConverterTest, RoleTemplatesGetTheirUnitComponents) {
    const RoleCase cases[] = {
        {1001, true, false, ERoleVocation::Tank, 1500, 100},
        {2001, true, true, ERoleVocation::All, 300, 100},
        {2002, false, true, ERoleVocation::All, 800, 100},  // made immobile below
    };
    // Rows are changed in memory by reference, and before Enter, which loads them; a later change
    // would come after the load. Role 2002 thus becomes the one case without movement.
    for (auto& row : m_tables.Rows("role.RoleConfig.json")) {
        if (row["i_id"] == 2002) {
            row["b_can_movement"] = 0;
        }
    }
    Enter();
    for (const RoleCase& c : cases) {
        SCOPED_TRACE(c.roleId);
        const Ecs::Entity e = ConvertRole(c.roleId);

        const auto state = Get<SharedStateComp>(e);
        EXPECT_EQ(state.time, 0.0f);
        EXPECT_FALSE(state.waitNext || state.completed);
        // The index and the state component have to agree: an entity whose index names IdleState
        // must also carry IdleState, as the next line checks.
        EXPECT_EQ(state.stateTypeIndex, Ecs::TypeOf<IdleState>());
        EXPECT_TRUE(Has<IdleState>(e) && Has<SharedBehaviourComp>(e));

        const auto data = Get<RoleData>(e);
        EXPECT_EQ(data.roleId, c.roleId);
        EXPECT_EQ(data.configId, c.roleId);
        EXPECT_EQ(data.roleVocation, uint8_t(c.vocation));
        EXPECT_EQ(data.propLevel, 0u);
        EXPECT_FALSE(data.isItemDirty || data.isPropLevelDirty || data.forceInit);

        EXPECT_TRUE(Same(Get<MaterialScaleOffset>(e).Value, float4(1, 1, 0, 0)));
        // Comparing with the flag tests both directions: monsters must have the two colour
        // components and the hero 1001 must not.
        EXPECT_EQ(Has<MaterialAddColor>(e), c.monster);
        EXPECT_EQ(Has<MaterialMulColor>(e), c.monster);
        if (c.monster) {
            // Adding 0 and multiplying by 1 leave a colour unchanged, so a new monster starts
            // untinted.
            EXPECT_TRUE(Same(Get<MaterialAddColor>(e).Value, float4(0, 0, 0, 0)));
            EXPECT_TRUE(Same(Get<MaterialMulColor>(e).Value, float4(1, 1, 1, 1)));
        }

        const auto property = Get<PropertyComp>(e);
        // An assertion rather than an expectation, since the next line dereferences the record. A
        // failure ends the whole test, including the remaining roles.
        ASSERT_TRUE(property.rawPropertyRef.IsCreated());
        EXPECT_EQ(property.rawPropertyRef->maxLife, c.maxLife);
        // The final property is still zero after conversion, so the life checked below must follow
        // the raw record: role 1001 has raw 1500, final 0 and life 1500 of 1500.
        EXPECT_EQ(property.finalProperty.maxLife, 0.0f);
        const auto life = Get<LifeStateComp>(e);
        EXPECT_EQ(life.maxLife, c.maxLife);
        EXPECT_EQ(life.currentLife, c.maxLife);
        const auto energy = Get<EnergyComp>(e);
        // Energy starts empty while life starts full: role 1001 begins with 0 of 100 energy.
        EXPECT_EQ(energy.point, 0.0f);
        EXPECT_EQ(energy.maxPoint, c.maxEnergy);

        EXPECT_TRUE(Has<BuffBuffer>(e) && Has<PropertyAddBuffer>(e) && Has<PropertyAddSingleBuffer>(e) &&
                    Has<NegativeEffectComp>(e) && Has<ShieldBuffer>(e) && Has<AbilityBuffer>(e) &&
                    Has<ItemBuffer>(e));
        EXPECT_EQ(Has<MovementComp>(e), c.canMove);
        EXPECT_EQ(Has<PathPointBuffer>(e), c.canMove);
        EXPECT_EQ(Has<PathfindingComp>(e), c.canMove);
    }
}

TEST_F(RoleConverterTest, AnUnknownRoleIsLoggedAndAddsNothing) {
    Enter();
    // The capture has to exist before the conversion to receive its message.
    Engine::LogCapture log;
    // An entity comes back even for the unknown id, so the checks below can ask it for components.
    const Ecs::Entity e = ConvertRole(31337);
    EXPECT_TRUE(log->Contains("RoleConverter: no role 31337"));
    EXPECT_FALSE(Has<RoleData>(e));
    EXPECT_FALSE(Has<SharedStateComp>(e));
}

TEST_F(RoleConverterTest, VillageWalkersStandIdleAndMoveButHaveNoLife) {
    Enter();
    auto walker = Engine::WorldObject::CreateTemplate("Farmer");
    walker->AddComponent<VillageConverter>();
    const Ecs::Entity e = Convert(*walker);
    EXPECT_EQ(Get<SharedStateComp>(e).stateTypeIndex, Ecs::TypeOf<IdleState>());
    EXPECT_TRUE(Has<IdleState>(e) && Has<SharedBehaviourComp>(e));
    EXPECT_TRUE(Same(Get<MaterialScaleOffset>(e).Value, float4(1, 1, 0, 0)));
    EXPECT_TRUE(Has<MovementComp>(e) && Has<PathPointBuffer>(e) && Has<PathfindingComp>(e));
    // One expectation over a joined condition: it fails as soon as any of the three components is
    // present.
    EXPECT_FALSE(Has<LifeStateComp>(e) || Has<NegativeEffectComp>(e) || Has<RoleData>(e));
}

// With an animation configuration on the template, its flipbook starts at the first slice of its first
// clip; the record comes from the template id: a role's "{prefab_path}:{id:00000}", a walker's name.
TEST_F(RoleConverterTest, AnAnimationConfigurationGivesTheFlipbookOfTheTemplateId) {
    const struct {
        const char* what;
        bool village;
        bool configured;
        // Null where no configuration is added; the loop moves on before it would hash the text.
        const char* templateId;  // the text the id hashes
    } cases[] = {
        {"role", false, true, "Hero/DarkKnight:01001"},
        {"role without configuration", false, false, nullptr},
        {"village walker", true, true, "Farmer"},
        {"village walker without configuration", true, false, nullptr},
    };
    Enter();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Roles and walkers get the same object name, so the role case shows that its id comes
        // from the role's table data and not from the name. Id 1001 padded to five digits gives
        // the 01001 at its end.
        auto object = Engine::WorldObject::CreateTemplate("Farmer");
        if (c.village) {
            object->AddComponent<VillageConverter>();
        } else {
            object->AddComponent<RoleConverter>()->roleId = 1001;
        }
        if (c.configured) {
            object->AddComponent<StandInAnimationConfig>();
        }
        const Ecs::Entity e = Convert(*object);
        EXPECT_EQ(Has<MaterialArrIndex>(e), c.configured);
        ASSERT_EQ(Has<AnimationComp>(e), c.configured);
        if (!c.configured) {
            continue;
        }
        EXPECT_EQ(Get<MaterialArrIndex>(e).Value, 0.0f);
        const auto animation = Get<AnimationComp>(e);
        EXPECT_EQ(animation.clipIndex, 0);
        EXPECT_EQ(animation.index, 0);
        EXPECT_EQ(animation.timer, 0.0f);
        ASSERT_TRUE(animation.animInfoRef.IsCreated());
        EXPECT_EQ(animation.animInfoRef->animInfoArray[0].nameId, Engine::StringHash(c.templateId));
    }
}

}  // namespace
