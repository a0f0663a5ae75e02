/*
 * Adds nothing to Renderer but a distinct type registered under its own name.
 */
#pragma once

#include "platform/engine/Renderer.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

class MeshRenderer final : public Renderer {};

TAVRIX_NATIVE_CLASS(MeshRenderer, "Engine.MeshRenderer", Renderer);

}  // namespace Engine
