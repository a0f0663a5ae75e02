#include "resources/ResourcesPath.h"

#include <utility>

#include "hotupdate/hook/L.h"
#include "platform/engine/Application.h"

namespace {

std::string Folder(const std::filesystem::path& path) {
    return path.generic_string() + "/";
}

}  // namespace

const ResourcesPath::Values& ResourcesPath::Paths() {
    std::lock_guard lock(s_lock);
    if (!s_values) {
        Values v;
        if (const Engine::Application* application = Engine::Application::Current()) {
            v.dataPath = application->DataPath().generic_string();
            v.streamingAssetsPath = Folder(application->StreamingAssetsPath());
            v.LocalBasePath = Folder(application->PersistentDataPath());
            v.LocalTempPath = Folder(application->TemporaryCachePath());
            v.WritePath = Folder(application->PersistentDataPath());
        } else {
            v.streamingAssetsPath = v.LocalBasePath = v.LocalTempPath = v.WritePath = "/";
        }
        v.LocalDataPath = v.LocalBasePath + "Data/";
        qorm::L::LogFormat("streamingAssetsPath:{0}", v.streamingAssetsPath);
        qorm::L::LogFormat("LocalBasePath:{0}", v.LocalBasePath);
        qorm::L::LogFormat("LocalDataPath:{0}", v.LocalDataPath);
        qorm::L::LogFormat("LocalTempPath:{0}", v.LocalTempPath);
        s_values = std::move(v);
    }
    return *s_values;
}

void ResourcesPath::ResetPaths() {
    std::lock_guard lock(s_lock);
    s_values.reset();
}
