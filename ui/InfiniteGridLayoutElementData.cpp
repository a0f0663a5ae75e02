/*
 * Pairs a cell object with its rectangle, looked up once at construction; a null object or
 * transform leaves both pointers of the pair null.
 */
#include "ui/InfiniteGridLayoutElementData.h"

namespace UI {

InfiniteGridLayoutElementData::InfiniteGridLayoutElementData(
    const Engine::Ptr<Engine::WorldObject>& worldObject)
    : transform(worldObject ? worldObject->GetComponent<Engine::RectTransform>() : nullptr),
      worldObject(worldObject) {}

InfiniteGridLayoutElementData::InfiniteGridLayoutElementData(const Engine::Ptr<Engine::Transform>& transform)
    : InfiniteGridLayoutElementData(transform ? transform->GetWorldObject() : nullptr) {}

}  // namespace UI
