#pragma once

#include <unordered_map>

#include "platform/ecs/Entity.h"
#include "platform/ecs/EntityManager.h"
#include "platform/engine/WorldObject.h"
#include "platform/runtime/NativeType.h"

namespace Ecs {

class World;

// Where an authored template is converted into entities, and how.
struct ConversionSettings {
    World* world = nullptr;

    static ConversionSettings FromWorld(World& world) { return ConversionSettings{&world}; }
};

// The state of one conversion, handed to every converter.
class ConversionContext {
public:
    explicit ConversionContext(EntityManager entities) : m_entities(entities) {}

    EntityManager& DstEntityManager() { return m_entities; }
    // The entity made for an object of the hierarchy being converted, or the null entity.
    Entity GetPrimaryEntity(const Engine::WorldObject& object) const {
        const auto found = m_primary.find(&object);
        return found == m_primary.end() ? Entity::Null() : found->second;
    }
    void SetPrimaryEntity(const Engine::WorldObject& object, Entity entity) { m_primary[&object] = entity; }

private:
    EntityManager m_entities;
    std::unordered_map<const Engine::WorldObject*, Entity> m_primary;
};

TAVRIX_NATIVE_CLASS(ConversionContext, "Ecs.ConversionContext");

}  // namespace Ecs
