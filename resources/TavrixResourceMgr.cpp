#include "resources/TavrixResourceMgr.h"

#include <cxxabi.h>

#include <cstdlib>
#include <utility>

#include "platform/engine/Log.h"
#include "resources/PrefabCarrier.h"

namespace {

// "Engine.Shader" for Engine::Shader: the registered name of a data-asset kind, else the C++ name.
std::string FullName(const std::type_info& type) {
    if (const Engine::DataAsset::Kind* kind = Engine::DataAsset::FindKind(type)) {
        return kind->fullName;
    }
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) {
        name.replace(at, 2, ".");
    }
    return name;
}

}  // namespace

bool TavrixResourceMgr::LoadScene(const std::string& path) {
    if (hotfix_LoadScene) {
        return hotfix_LoadScene.Invoke<bool>(path);
    }
    return NsLib::ResMgr::ResourceMgr::Instance().LoadScene(path, true);
}

void TavrixResourceMgr::UnLoadScene(const std::string& path) {
    if (hotfix_UnLoadScene) {
        hotfix_UnLoadScene.Invoke<void>(path);
        return;
    }
    NsLib::ResMgr::ResourceMgr::Instance().CloseScene(path);
}

std::shared_ptr<TavrixResourceMgr::WorldObjects> TavrixResourceMgr::LoadAllWorldObject(
    const std::string& path, NsLib::ResMgr::ResourceCacheType cacheType) {
    const auto carrier =
        std::dynamic_pointer_cast<Common::PrefabCarrier>(NsLib::ResMgr::ResourceMgr::Instance().LoadDataAsset(
            "resources/" + path + "/PrefabCarrier.asset", cacheType));
    return carrier ? carrier->prefabs : nullptr;
}

std::shared_ptr<Engine::TextAsset> TavrixResourceMgr::LoadTextAsset(
    const std::string& fileName, NsLib::ResMgr::ResourceCacheType cacheType) {
    auto text = NsLib::ResMgr::ResourceMgr::Instance().LoadText(fileName, cacheType);
    return text ? std::make_shared<Engine::TextAsset>(std::move(*text)) : nullptr;
}

std::shared_ptr<Engine::Sprite> TavrixResourceMgr::LoadSprite(const std::string& fileName) {
    const auto sprites = NsLib::ResMgr::ResourceMgr::Instance().LoadSprites(fileName);
    return sprites && !sprites->empty() ? sprites->front() : nullptr;
}

std::shared_ptr<Engine::DataAsset> TavrixResourceMgr::LoadDataAsset(
    const std::string& fileName, const std::string& path, NsLib::ResMgr::ResourceCacheType cacheType,
    const std::type_info& type) {
    const Engine::DataAsset::Kind* kind = Engine::DataAsset::FindKind(type);
    if (!kind || kind->directBase != typeid(Engine::DataAsset)) {
        LogCannotLoad(type, path);
        return nullptr;
    }
    return NsLib::ResMgr::ResourceMgr::Instance().LoadDataAsset(fileName, cacheType);
}

void TavrixResourceMgr::LogCannotLoad(const std::type_info& type, const std::string& path) {
    Engine::Debug::LogError("Cannt Load Resource:" + FullName(type) + "Path:" + path);
}
