#include "resources/ResourceMgrMonitor.h"

#include "platform/engine/Application.h"
#include "platform/runtime/Format.h"
#include "resources/AssetCacheManager.h"

namespace NsLib::ResMgr {

void ResourceMgrMonitor::Update() {
    if (hotfix_Update) {
        hotfix_Update.Invoke<void>(this);
        return;
    }
    const Engine::RuntimePlatform platform = GetApplication().Platform();
    if (platform != Engine::RuntimePlatform::WindowsEditor &&
        platform != Engine::RuntimePlatform::MacEditor) {
        return;
    }
    const AssetCacheManager& manager = AssetCacheManager::Instance();
    UsedAssetCount = manager.UsedCacheCount();
    NotUsedAssetCount = manager.NotUsedCacheCount();
    CurrentMemory = Runtime::Format("{0}M", static_cast<float>(manager.GetCheckMemorySize()) / 1048576.0f);
}

}  // namespace NsLib::ResMgr
