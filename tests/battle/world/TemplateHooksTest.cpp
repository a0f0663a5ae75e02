/*
 * Checks that the settings records and converters can have their methods replaced at run time:
 * first that each slot is filed under the expected names and signature, then that a replacement
 * really takes over a conversion. The second test needs Enter for its world, the first does not.
 */
#include <gtest/gtest.h>

#include "battle/world/CommonConverter.h"
#include "battle/world/CoreData.h"
#include "battle/world/EntityData.h"
#include "battle/world/RoleConverter.h"
#include "battle/world/UnitComponents.h"
#include "battle/world/VillageConverter.h"
#include "tests/battle/world/TemplateTestSupport.h"
#include "tests/hotupdate/hook/HookTesting.h"

namespace {

class TemplateHooksTest : public TemplateTest {};

TEST_F(TemplateHooksTest, TheSettingsTemplatesAndConvertersHaveTheirSlots) {
    const HookTesting::SlotCase cases[] = {
        {"CoreData", "__Hotfix_Initialize", "Initialize", "System.Void(Ecs.World,SerializableData)"},
        {"CoreData", "__Hotfix_Release", "Release", "System.Void()"},
        {"EntityData", "__Hotfix_Initialize", "Initialize", "System.Void(Ecs.World,SerializableData)"},
        {"EntityData", "__Hotfix_Release", "Release", "System.Void()"},
        {"RoleConverter", "__Hotfix_Convert", "Convert",
         "System.Void(Ecs.Entity,Ecs.EntityManager,Ecs.ConversionContext)"},
        {"CommonConverter", "__Hotfix_Convert", "Convert",
         "System.Void(Ecs.Entity,Ecs.EntityManager,Ecs.ConversionContext)"},
        {"VillageConverter", "__Hotfix_Convert", "Convert",
         "System.Void(Ecs.Entity,Ecs.EntityManager,Ecs.ConversionContext)"},
    };
    HookTesting::ExpectSlotsFiled(cases);
}

TEST_F(TemplateHooksTest, AReplacedConverterRunsInsteadOfItsBody) {
    Enter();
    int calls = 0;
    Ecs::Entity seen;
    // The replacement lasts as long as this object, so it must still be in scope when Convert
    // runs. Its function writes to the two locals above by reference, and being declared after
    // them it is destroyed before them.
    const HookTesting::ScopedReplacement convert("RoleConverter", "__Hotfix_Convert",
                                                 [&](std::span<Runtime::Value> args) {
                                                     ++calls;
                                                     // The entity is the first parameter in the slot's
                                                     // signature but is read from index 1, so one
                                                     // argument precedes the declared ones.
                                                     seen = args[1].Cast<Ecs::Entity>();
                                                     // An empty value, as the signature returns void.
                                                     return Runtime::Value();
                                                 });
    auto role = Engine::WorldObject::CreateTemplate("Role");
    role->AddComponent<RoleConverter>()->roleId = 1001;
    const Ecs::Entity entity = Convert(*role);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, entity);
    // Role 1001 is in the sample tables and normally gains RoleData, so its absence shows that the
    // converter's own body did not run.
    EXPECT_FALSE(Has<RoleData>(entity));
}

}  // namespace
