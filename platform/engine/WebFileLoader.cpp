/*
 * Turns a URL into a path, checks that it lies below one of the application's two folders and
 * reads it whole in the constructor. The accessors hold the result back until IsDone, and Dispose
 * empties them for good. A failure at any stage of the constructor leaves a message in m_error and
 * no exception.
 */
#include "platform/engine/WebFileLoader.h"

#include <filesystem>

#include "platform/engine/Application.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/FileBytes.h"

namespace Engine {
namespace {

// The file a URL names, or empty for a URL that names none.
std::filesystem::path FileOf(std::string_view url) {
    for (const std::string_view scheme : {"file://", "jar:file:"}) {
        if (url.starts_with(scheme)) {
            url.remove_prefix(scheme.size());
            break;
        }
    }
    // A remaining "://" means another scheme, such as http. A NUL would end the name early for the
    // system, so the file opened could differ from the one checked.
    if (url.find("://") != std::string_view::npos || url.find('\0') != std::string_view::npos) {
        return {};
    }
    const std::filesystem::path file(url);
    return file.is_absolute() ? file : std::filesystem::path();
}

// Compares resolved paths, so links and ".." steps count by where they lead. For the folder
// "/data/app", "/data/app/a" gives "a" and is below; "/data/x" gives "../x" and is not, nor is the
// folder itself, which gives ".".
bool IsBelow(const std::filesystem::path& file, const std::filesystem::path& folder) {
    if (folder.empty()) {
        return false;
    }
    std::error_code code;
    const auto relative = std::filesystem::weakly_canonical(file, code)
                              .lexically_relative(std::filesystem::weakly_canonical(folder, code));
    return !code && !relative.empty() && *relative.begin() != ".." && relative != ".";
}

}  // namespace

WebFileLoader::WebFileLoader(std::string url) : m_url(std::move(url)) {
    const Application* application = Application::Current();
    const std::filesystem::path file = FileOf(m_url);
    if (file.empty()) {
        m_error = "the URL \"" + m_url + "\" names no file of the application package";
        return;
    }
    // Tested before the read, so that a path outside both folders is refused without being read.
    if (!application ||
        !(IsBelow(file, application->DataPath()) || IsBelow(file, application->StreamingAssetsPath()))) {
        m_error = "\"" + file.string() + "\" lies outside the application package";
        return;
    }
    if (!ReadFileBytes(file, m_bytes)) {
        m_error = "cannot open \"" + file.string() + "\"";
    }
}

std::shared_ptr<WebFileLoader> WebFileLoader::Open(std::string_view url) {
    return url.empty() ? nullptr : std::make_shared<WebFileLoader>(std::string(url));
}

std::shared_ptr<WebFileLoader> WebFileLoader::LoadFromCacheOrDownload(std::string_view url, int32_t) {
    return Open(url);
}

// The span points into m_bytes, so it must not be used after Dispose or after the loader is gone.
std::span<const uint8_t> WebFileLoader::Bytes() const {
    if (!IsDone() || m_disposed) {
        return {};
    }
    return {reinterpret_cast<const uint8_t*>(m_bytes.data()), m_bytes.size()};
}

std::string_view WebFileLoader::Text() const {
    return IsDone() && !m_disposed ? std::string_view(m_bytes) : std::string_view();
}

std::shared_ptr<AssetBundle> WebFileLoader::GetAssetBundle() {
    if (!IsDone() || m_disposed || m_bytes.empty()) {
        return nullptr;
    }
    // Kept once made, so later calls share the same bundle until Dispose.
    if (!m_bundle) {
        std::string error;
        m_bundle = AssetBundle::Read(m_url, m_bytes, error);
    }
    return m_bundle;
}

void WebFileLoader::Dispose() {
    m_disposed = true;
    m_bytes.clear();
    // Gives up only the loader's own reference; a caller still holding the bundle keeps it alive.
    m_bundle.reset();
}

}  // namespace Engine
