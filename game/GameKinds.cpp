/*
 * Registers the component kinds by calling the Register function of each, so callers need only one
 * call.
 */
#include "game/GameKinds.h"

#include "game/BuildingData.h"
#include "platform/engine/BoxCollider2D.h"
#include "platform/engine/SpriteRenderer.h"
#include "ui/MaterialPropertyBlockWrapper.h"

void RegisterGameKinds() {
    BuildingData::Register();
    Engine::BoxCollider2D::Register();
    Engine::SpriteRenderer::Register();
    MaterialPropertyBlockWrapper::Register();
}
