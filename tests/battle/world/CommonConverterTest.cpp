/*
 * Converts template objects that carry a CommonConverter and checks which components the resulting
 * entity has. One table drives the flag test: each row pairs a flag with a predicate for what that
 * flag adds, and the same rows serve again to show that the other flags' additions are absent. A
 * second test follows the collider settings field by field into ColliderComp.
 */
#include "battle/world/CommonConverter.h"

#include <gtest/gtest.h>

#include <functional>

#include "battle/world/CombatComponents.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/SummonComponents.h"
#include "tests/battle/world/TemplateTestSupport.h"

namespace {

class CommonConverterTest : public TemplateTest {};

// The flag is a pointer to member, so one loop can set a different bool on each pass and can also
// tell rows apart by comparing pointers.
struct FlagCase {
    const char* name;
    bool CommonConverter::*flag;
    std::function<bool(const Ecs::EntityManager&, Ecs::Entity)> added;
};

template <class T>
bool HasType(const Ecs::EntityManager& entities, Ecs::Entity e) {
    return entities.HasComponent<T>(e);
}

TEST_F(CommonConverterTest, EachFlagAddsItsBuffersAndNothingElse) {
    const FlagCase cases[] = {
        {"ability", &CommonConverter::addAbilityBuffer, HasType<AbilityBuffer>},
        {"property additions", &CommonConverter::addPropertyAddBuffer,
         [](const Ecs::EntityManager& m, Ecs::Entity e) {
             // This flag stands for two buffers, so the row holds only when both are on the
             // entity.
             return HasType<PropertyAddBuffer>(m, e) && HasType<PropertyAddSingleBuffer>(m, e);
         }},
        {"buffs", &CommonConverter::addBuffBuffer, HasType<BuffBuffer>},
        {"shields", &CommonConverter::addShieldBuffer, HasType<ShieldBuffer>},
        {"items", &CommonConverter::addItemBuffer, HasType<ItemBuffer>},
        {"after destroy", &CommonConverter::addActionAfterDestroyBuffer, HasType<ActionAfterDestroyBuffer>},
        {"after lock trace", &CommonConverter::addActionAfterLockTraceBuffer,
         HasType<ActionAfterLockTraceBuffer>},
        {"durative", &CommonConverter::addDurativeActionBuffer, HasType<DurativeActionBuffer>},
        {"storage", &CommonConverter::addEntityStorageBuffer, HasType<EntityStorageBuffer>},
        {"float data", &CommonConverter::addFloatDataBuffer, HasType<FloatDataBuffer>},
        {"collider", &CommonConverter::addColliderComp, HasType<ColliderComp>},
    };
    Enter();
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each row leaves just one flag set by the test, so whatever appears on
        // the entity comes from that flag or from the defaults.
        auto object = Engine::WorldObject::CreateTemplate("Summon");
        (*object->AddComponent<CommonConverter>()).*c.flag = true;
        const Ecs::Entity e = Convert(*object);
        EXPECT_TRUE(c.added(Entities(), e));
        for (const FlagCase& other : cases) {
            if (other.flag != c.flag) {
                EXPECT_FALSE(other.added(Entities(), e)) << other.name;
            }
        }
    }
}

TEST_F(CommonConverterTest, TheColliderTakesTheEditorValues) {
    Enter();
    auto object = Engine::WorldObject::CreateTemplate("Bolt");
    auto converter = object->AddComponent<CommonConverter>();
    converter->addColliderComp = true;
    converter->collider_radius = 0.35f;
    // The layer value is stored unchanged as a bit mask: Player is 2, and 1 | 4 gives 5.
    converter->collider_belongTo = uint8_t(ColliderComp::EColliderLayer::Player);
    converter->collider_collidesWith = 1 | 4;
    const ColliderComp collider = Get<ColliderComp>(Convert(*object));
    EXPECT_EQ(collider.index, 0);
    EXPECT_EQ(collider.onlyCollideObstacle, 0);
    EXPECT_EQ(collider.radius, 0.35f);
    EXPECT_EQ(collider.belongsTo, 2);
    EXPECT_EQ(collider.collidesWith, 5);
}

}  // namespace
