#include "platform/engine/Resources.h"

#include <algorithm>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace Engine {
namespace {

class UnloadUnusedAssetsOperation : public AsyncOperation {
public:
    UnloadUnusedAssetsOperation() {
        if (const Application* application = Application::Current()) {
            m_startFrame = application->GetTime().FrameCount();
        } else {
            Complete();
        }
    }

    bool IsDone() const override {
        if (AsyncOperation::IsDone()) {
            return true;
        }
        const Application* application = Application::Current();
        return !application || application->GetTime().FrameCount() > m_startFrame;
    }
    float Progress() const override { return IsDone() ? 1.0f : 0.0f; }

private:
    int m_startFrame = 0;
};

}  // namespace

std::vector<std::shared_ptr<Asset>>& Resources::Loaded() {
    static std::vector<std::shared_ptr<Asset>> loaded;
    return loaded;
}

void Resources::Track(const std::shared_ptr<Asset>& asset) {
    if (asset && !IsTracked(*asset)) {
        Loaded().push_back(asset);
    }
}

bool Resources::IsTracked(const Asset& asset) {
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
            std::partition(loaded.begin(), loaded.end(), [](const std::shared_ptr<Asset>& asset) {
                return asset.use_count() > 1 && !asset->IsDestroyed();
            });
        freed = unused != loaded.end();
        std::vector<std::shared_ptr<Asset>> dropped(std::make_move_iterator(unused),
                                                    std::make_move_iterator(loaded.end()));
        loaded.erase(unused, loaded.end());
        dropped.clear();
    }
    return std::make_shared<UnloadUnusedAssetsOperation>();
}

}  // namespace Engine
