#include "resources/AssetInfo.h"

#include <algorithm>
#include <cctype>

namespace NsLib::ResMgr {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Inside the bundle an asset is addressed by the last component of its sub-file name.
std::string LastComponent(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

AssetInfo::AssetInfo(std::string fileName) : mFileName(std::move(fileName)) {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this, mFileName);
    }
}

bool AssetInfo::IsVaild() const {
    if (hotfix_get_IsVaild) {
        return hotfix_get_IsVaild.Invoke<bool>(this);
    }
    return mBundle != nullptr;
}

bool AssetInfo::IsMainAsset() const {
    if (hotfix_get_IsMainAsset) {
        return hotfix_get_IsMainAsset.Invoke<bool>(this);
    }
    return mBundle && mChildFileNameHashs.size() == 1;
}

void AssetInfo::AddUsingCnt() {
    if (hotfix_AddUsingCnt) {
        hotfix_AddUsingCnt.Invoke<void>(this);
        return;
    }
    ++m_UsingCnt;
}

void AssetInfo::DecUsingCnt() {
    if (hotfix_DecUsingCnt) {
        hotfix_DecUsingCnt.Invoke<void>(this);
        return;
    }
    m_UsingCnt = std::max(m_UsingCnt - 1, 0);
}

void AssetInfo::ClearUsingCnt() {
    if (hotfix_ClearUsingCnt) {
        hotfix_ClearUsingCnt.Invoke<void>(this);
        return;
    }
    m_UsingCnt = 0;
}

void AssetInfo::_AddSubFile(const std::string& name) {
    if (hotfix__AddSubFile) {
        hotfix__AddSubFile.Invoke<void>(this, name);
        return;
    }
    if (!name.empty()) {
        mChildFileNameHashs.insert(name);
    }
}

bool AssetInfo::ContainFileNameHash(const std::string& name) const {
    if (hotfix_ContainFileNameHash) {
        return hotfix_ContainFileNameHash.Invoke<bool>(this, name);
    }
    return mChildFileNameHashs.contains(name);
}

void AssetInfo::_InitDependFileCapity(int32_t capacity) {
    if (hotfix__InitDependFileCapity) {
        hotfix__InitDependFileCapity.Invoke<void>(this, capacity);
        return;
    }
    if (mDependFileNames.capacity() == 0) {
        mDependFileNames.reserve(size_t(std::max(capacity, 0)));
    }
}

void AssetInfo::_AddDependFile(const std::string& name, int32_t refCount) {
    if (hotfix__AddDependFile) {
        hotfix__AddDependFile.Invoke<void>(this, name, refCount);
        return;
    }
    if (!name.empty()) {
        mDependFileNames.push_back({name, refCount});
    }
}

std::string AssetInfo::GetDependFileName(int32_t index) const {
    if (hotfix_GetDependFileName) {
        return hotfix_GetDependFileName.Invoke<std::string>(this, index);
    }
    return index >= 0 && index < DependFileCount() ? mDependFileNames[size_t(index)].fileName : std::string();
}

int32_t AssetInfo::GetDependFileRef(int32_t index) const {
    if (hotfix_GetDependFileRef) {
        return hotfix_GetDependFileRef.Invoke<int32_t>(this, index);
    }
    return index >= 0 && index < DependFileCount() ? mDependFileNames[size_t(index)].refCount : 0;
}

bool AssetInfo::GetOrgResMap(const std::string& name, ObjectPtr& object) const {
    object = nullptr;
    if (name.empty()) {
        return false;
    }
    const auto found = m_OrgResMap.find(name);
    if (found == m_OrgResMap.end() || !found->second) {
        return false;
    }
    object = found->second;
    return true;
}

AssetInfo::ObjectPtr AssetInfo::GetOrgAsset(const std::string& name) const {
    ObjectPtr object;
    GetOrgResMap(name, object);
    return object;
}

void AssetInfo::AddOrgResMap(const std::string& name, const ObjectPtr& object) {
    if (hotfix_AddOrgResMap) {
        hotfix_AddOrgResMap.Invoke<void>(this, name, object);
        return;
    }
    if (!name.empty() && object) {
        m_OrgResMap[name] = object;
    }
}

std::string AssetInfo::GetOrgAssetFileName(const Engine::Object* object) const {
    if (hotfix_GetOrgAssetFileName_0) {
        return hotfix_GetOrgAssetFileName_0.Invoke<std::string>(this, object);
    }
    return object ? GetOrgAssetFileName(object->GetInstanceID()) : std::string();
}

std::string AssetInfo::GetOrgAssetFileName(int32_t instanceId) const {
    if (hotfix_GetOrgAssetFileName_1) {
        return hotfix_GetOrgAssetFileName_1.Invoke<std::string>(this, instanceId);
    }
    for (const auto& [name, object] : m_OrgResMap) {
        if (object && object->GetInstanceID() == instanceId) {
            return name;
        }
    }
    return {};
}

bool AssetInfo::ContainsOrgAsset(int32_t instanceId) const {
    if (hotfix_ContainsOrgAsset_1) {
        return hotfix_ContainsOrgAsset_1.Invoke<bool>(this, instanceId);
    }
    return !GetOrgAssetFileName(instanceId).empty();
}

bool AssetInfo::ContainsOrgAsset(const Engine::Object* object) const {
    if (hotfix_ContainsOrgAsset_0) {
        return hotfix_ContainsOrgAsset_0.Invoke<bool>(this, object);
    }
    return object && ContainsOrgAsset(object->GetInstanceID());
}

bool AssetInfo::Load() {
    if (hotfix_Load) {
        return hotfix_Load.Invoke<bool>(this);
    }
    if (mBundle) {
        return true;
    }
    if (mFileName.empty()) {
        return false;
    }
    switch (mCompressType) {
        case AssetCompressType::astNone:
        case AssetCompressType::astEngineZip:
        case AssetCompressType::astEngineLzo:
            mBundle = Engine::AssetBundle::LoadFromFile(mFileName);
            return mBundle != nullptr;
        default:
            return false;
    }
}

AssetInfo::ObjectPtr AssetInfo::LoadObject(const std::string& name, std::type_index type) {
    if (name.empty()) {
        return nullptr;
    }
    const std::string subFile = Lower(name);
    if (!ContainFileNameHash(subFile)) {
        return nullptr;
    }
    if (ObjectPtr stored = GetOrgAsset(subFile)) {
        return stored;
    }
    if (!mBundle) {
        return nullptr;
    }
    ObjectPtr object = mBundle->LoadAsset(LastComponent(subFile), type);
    AddOrgResMap(subFile, object);
    return object;
}

std::vector<AssetInfo::ObjectPtr> AssetInfo::LoadSubs(const std::string& name, std::type_index type) {
    const std::string subFile = Lower(name);
    if (name.empty() || !mBundle || !ContainFileNameHash(subFile)) {
        return {};
    }
    return mBundle->LoadAssetWithSubAssets(LastComponent(subFile), type);
}

template <class Start>
bool AssetInfo::LoadAsync(const std::string& name, std::type_index type, int32_t priority,
                          const OnProcess& onProcess, Start start) {
    if (name.empty() || !mBundle) {
        return false;
    }
    const std::string subFile = Lower(name);
    if (!ContainFileNameHash(subFile)) {
        return false;
    }
    if (const auto pending = FindAsyncLoadDict({subFile, type})) {
        AsyncOperationMgr::Instance().AddAsyncOperation<Engine::AssetBundleRequest, AsyncLoadKey>(
            pending->Operation(), onProcess);
        return true;
    }
    const RequestPtr request = start(LastComponent(subFile));
    if (!request) {
        return false;
    }
    if (request->IsDone()) {
        if (onProcess) {
            onProcess(request, true);
        }
        return true;
    }
    request->SetPriority(priority);
    return AddAsyncOperation(subFile, type, request, onProcess);
}

bool AssetInfo::LoadObjectAsync(const std::string& name, std::type_index type, int32_t priority,
                                const OnProcess& onProcess) {
    return LoadAsync(name, type, priority, onProcess,
                     [&](const std::string& asset) { return mBundle->LoadAssetAsync(asset, type); });
}

bool AssetInfo::LoadSubsAsync(const std::string& name, std::type_index type, int32_t priority,
                              const OnProcess& onProcess) {
    return LoadAsync(name, type, priority, onProcess, [&](const std::string& asset) {
        return mBundle->LoadAssetWithSubAssetsAsync(asset, type);
    });
}

bool AssetInfo::AddAsyncOperation(const std::string& name, std::type_index type, const RequestPtr& request,
                                  const OnProcess& onProcess) {
    if (name.empty() || type == typeid(void) || !request) {
        return false;
    }
    AsyncOperationMgr& registry = AsyncOperationMgr::Instance();
    const auto item =
        registry.AddAsyncOperation<Engine::AssetBundleRequest, AsyncLoadKey>(request, onProcess);
    if (!item) {
        return false;
    }
    AddAsyncLoadDict({name, type}, item);
    registry.AddAsyncOperation<Engine::AssetBundleRequest, AsyncLoadKey>(
        request, OnProcess(this, &AssetInfo::OnAsyncLoadEvt));
    return true;
}

void AssetInfo::AddAsyncLoadDict(const AsyncLoadKey& key, const std::shared_ptr<LoadItem>& item) {
    if (!item) {
        return;
    }
    item->SetUserData(key);
    m_AsyncLoadDict[key] = item;
}

std::shared_ptr<AssetInfo::LoadItem> AssetInfo::FindAsyncLoadDict(const AsyncLoadKey& key) const {
    const auto found = m_AsyncLoadDict.find(key);
    return found == m_AsyncLoadDict.end() ? nullptr : found->second;
}

void AssetInfo::RemoveAsyncLoadDict(const AsyncLoadKey& key) {
    if (!key.fileName.empty()) {
        m_AsyncLoadDict.erase(key);
    }
}

void AssetInfo::OnAsyncLoadEvt(const RequestPtr& request, bool done) {
    if (!done) {
        return;
    }
    if (const auto item =
            AsyncOperationMgr::Instance().FindItem<Engine::AssetBundleRequest, AsyncLoadKey>(request.get())) {
        RemoveAsyncLoadDict(item->UserData());
    }
}

void AssetInfo::PreLoadAll(std::type_index type,
                           const std::function<void(AssetInfo&, const ObjectPtr&)>& onLoad) {
    const std::vector<std::string> names(mChildFileNameHashs.begin(), mChildFileNameHashs.end());
    for (const std::string& name : names) {
        if (const ObjectPtr object = LoadObject(name, type); object && onLoad) {
            onLoad(*this, object);
        }
    }
}

}  // namespace NsLib::ResMgr
