#pragma once

#include <memory>

#include "platform/engine/NextFrameOperation.h"
#include "platform/engine/Object.h"
#include "platform/runtime/NativeType.h"

namespace Engine {

// A background load of the built-in store, done from the frame after the one it was made in; its
// asset is there from then on, null when none was found.
class ResourceRequest final : public NextFrameOperation {
public:
    explicit ResourceRequest(std::shared_ptr<Object> asset) : m_asset(std::move(asset)) {}

    std::shared_ptr<Object> Asset() const { return IsDone() ? m_asset : nullptr; }

private:
    std::shared_ptr<Object> m_asset;
};

TAVRIX_NATIVE_CLASS(ResourceRequest, "Engine.ResourceRequest", NextFrameOperation);

}  // namespace Engine
