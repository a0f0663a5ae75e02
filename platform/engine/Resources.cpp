/*
 * Keeps tracked assets alive through one function-local static list of shared pointers and hands
 * the loading itself to ResourceStore. The list adds exactly one reference per object, so the
 * sweep can read a use count of 1 as "held by nobody else".
 */
#include "platform/engine/Resources.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/NextFrameOperation.h"
#include "platform/engine/ResourceStore.h"

namespace Engine {

std::vector<std::shared_ptr<Object>>& Resources::Loaded() {
    static std::vector<std::shared_ptr<Object>> loaded;
    return loaded;
}

std::shared_ptr<Object> Resources::Load(std::string_view path, std::type_index type) {
    return ResourceStore::Load(path, type);
}

// The check comes first to tell two failures apart: a refused path gives a null request, while an
// accepted path with no asset gives a request that holds null. The load has already run when the
// request is returned.
std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path, std::type_index type) {
    if (!ResourceStore::CheckPath(path)) {
        return nullptr;
    }
    return std::make_shared<ResourceRequest>(ResourceStore::Load(path, type));
}

std::vector<std::shared_ptr<Sprite>> Resources::LoadAllSprites(std::string_view path) {
    return ResourceStore::LoadAllSprites(path);
}

void Resources::Track(const std::shared_ptr<Object>& asset) {
    // Identity is the object's address. A second entry would raise the use count to 2 and the
    // sweep would never free the asset.
    if (asset && !IsTracked(*asset)) {
        Loaded().push_back(asset);
    }
}

bool Resources::IsTracked(const Object& asset) {
    const auto& loaded = Loaded();
    return std::any_of(loaded.begin(), loaded.end(), [&](const auto& held) { return held.get() == &asset; });
}

void Resources::UnloadAsset(const Ptr<Object>& asset) {
    Object* object = asset.Get();
    if (!object) {
        return;
    }
    if (auto* loaded = dynamic_cast<Asset*>(object)) {
        loaded->UnloadData();
        return;
    }
    Debug::LogError("UnloadAsset can only be used on assets: " + object->Name());
}

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
    auto& loaded = Loaded();
    // Freeing one asset can release the last hold on another (a template on its textures): repeat.
    for (bool freed = true; freed;) {
        const auto unused =
            std::partition(loaded.begin(), loaded.end(), [](const std::shared_ptr<Object>& asset) {
                return asset.use_count() > 1 && !asset->IsDestroyed();
            });
        freed = unused != loaded.end();
        // With a template as sole holder of a texture, the counts are 1 and 2: round one frees the
        // template, round two the texture, round three finds nothing and ends. The references are
        // moved out and die in clear(), after the list has shrunk, so a destructor that reaches
        // the list finds it consistent.
        std::vector<std::shared_ptr<Object>> dropped(std::make_move_iterator(unused),
                                                     std::make_move_iterator(loaded.end()));
        loaded.erase(unused, loaded.end());
        dropped.clear();
    }
    return std::make_shared<NextFrameOperation>();
}

}  // namespace Engine
