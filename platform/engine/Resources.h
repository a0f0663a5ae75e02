#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Ptr.h"

namespace Engine {

// The engine's asset lifetime services: every loaded asset is kept here until the sweep of unused
// assets finds that nobody else holds it. Main thread only.
class Resources {
public:
    // Called by whatever loads an asset; the same asset twice is kept once.
    static void Track(const std::shared_ptr<Asset>& asset);
    static bool IsTracked(const Asset& asset);
    static int TrackedCount() { return static_cast<int>(Loaded().size()); }

    // Drops one asset's data; the object stays. Anything but an asset is refused with a logged error.
    static void UnloadAsset(const Ptr<Object>& asset);

    // Frees every tracked asset that only this store holds (or that was destroyed). The sweep is done
    // when the call returns; the operation reports done from the next frame on, as the engine's does.
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();

private:
    static std::vector<std::shared_ptr<Asset>>& Loaded();
};

}  // namespace Engine
