// An authored template with the battle's, the presentation's and the game flow's component kinds, from
// any JSON: it reads or fails with a reason; one that reads converts into one template entity per object,
// all in the root's group, and a flipbook it gets holds as many clips as its root's animation
// configuration lists.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "battle/presentation/AnimationConfig.h"
#include "battle/presentation/PresentationKinds.h"
#include "battle/world/EntityDataKinds.h"
#include "battle/world/PresentationComponents.h"
#include "fuzz/FuzzInput.h"
#include "game/GameKinds.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/TemplateConversion.h"
#include "platform/ecs/World.h"
#include "platform/engine/TemplateReader.h"
#include "platform/engine/Transform.h"

namespace {

int Objects(const Engine::WorldObject& object) {
    int count = 1;
    const Engine::Transform& transform = *object.GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        count += Objects(*transform.GetChild(i)->GetWorldObject());
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::SilenceLog();
    static const bool registered =
        (RegisterEntityDataKinds(), RegisterPresentationKinds(), RegisterGameKinds(), true);
    (void)registered;
    static Ecs::World world("Fuzz");
    AnimationData::Initialize(world, nullptr);
    const auto description =
        nlohmann::json::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
    if (description.is_discarded()) {
        return 0;
    }
    std::string error;
    const auto root = Engine::TemplateReader::Read(description, "Root", error);
    if (!root) {
        TAVRIX_FUZZ_CHECK(!error.empty());
        return 0;
    }
    Ecs::EntityManager entities = world.GetEntityManager();
    const Ecs::Entity entity =
        Ecs::TemplateConversion::ConvertHierarchy(*root, Ecs::ConversionSettings::FromWorld(world));
    TAVRIX_FUZZ_CHECK(entities.HasComponent<Ecs::Prefab>(entity));
    TAVRIX_FUZZ_CHECK(entities.GetBuffer<Ecs::LinkedGroup>(entity).Length() == Objects(*root));
    if (entities.HasComponent<AnimationComp>(entity)) {
        const auto config = root->GetComponent<AnimationConfig>();
        TAVRIX_FUZZ_CHECK(config && entities.HasComponent<MaterialArrIndex>(entity));
        TAVRIX_FUZZ_CHECK(entities.GetComponent<AnimationComp>(entity).animInfoRef->animInfoArray.Length() ==
                          int(config->m_clipInfoList.size()));
    }
    entities.DestroyAllEntities();
    return 0;
}
