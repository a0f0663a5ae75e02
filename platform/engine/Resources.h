#pragma once

#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/ResourceRequest.h"
#include "platform/engine/Sprite.h"

namespace Engine {

// The engine's asset lifetime services: every loaded asset is kept here until the sweep of unused
// assets finds that nobody else holds it. Main thread only.
class Resources {
public:
    // From the built-in store (ResourceStore): the asset of that kind at the path, or null.
    static std::shared_ptr<Object> Load(std::string_view path, std::type_index type);
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<T>(Load(path, typeid(T)));
    }
    // A background load; null (nothing loads) for a refused path.
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path, std::type_index type);
    // The sprites cut from the texture at the path.
    static std::vector<std::shared_ptr<Sprite>> LoadAllSprites(std::string_view path);

    // Called by whatever loads an asset or a template; the same object twice is kept once.
    static void Track(const std::shared_ptr<Object>& asset);
    static bool IsTracked(const Object& asset);
    static int TrackedCount() { return static_cast<int>(Loaded().size()); }

    // Drops one asset's data; the object stays. Anything but an asset is refused with a logged error.
    static void UnloadAsset(const Ptr<Object>& asset);

    // Frees every tracked asset that only this store holds (or that was destroyed). The sweep is done
    // when the call returns; the operation reports done from the next frame on, as the engine's does.
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();

private:
    static std::vector<std::shared_ptr<Object>>& Loaded();
};

}  // namespace Engine
