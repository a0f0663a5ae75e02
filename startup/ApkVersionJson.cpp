#include "startup/ApkVersionJson.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace NsLib::ApkUpdate {

namespace {

using nlohmann::json;

// A document of the wrong shape reads as none, like one that does not parse.
std::optional<json> ParseObject(const std::string& text) {
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        return std::nullopt;
    }
    return document;
}

template <class T>
bool Field(const json& object, const char* key, T& value) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return true;
    }
    if constexpr (std::is_same_v<T, std::string>) {
        if (!found->is_string())
            return false;
    } else {
        if (!found->is_number_integer())
            return false;
    }
    value = found->get<T>();
    return true;
}

std::optional<DiffApkInfo> ReadDiff(const json& object) {
    DiffApkInfo info;
    if (!object.is_object() || !Field(object, "DiffName", info.DiffName) ||
        !Field(object, "DiffZipMd5", info.DiffZipMd5) || !Field(object, "DiffZipSize", info.DiffZipSize) ||
        !Field(object, "NewApkMd5", info.NewApkMd5)) {
        return std::nullopt;
    }
    return info;
}

}  // namespace

bool ApkVersionJson::LoadCurrApkVersionJson(const std::string& text) {
    if (hotfix_LoadCurrApkVersionJson) {
        return hotfix_LoadCurrApkVersionJson.Invoke<bool>(this, text);
    }
    const std::optional<json> document = text.empty() ? std::nullopt : ParseObject(text);
    CurrentApkVersion version;
    if (!document || !Field(*document, "VersionCode", version.VersionCode) ||
        !Field(*document, "ObbMd5", version.ObbMd5)) {
        return false;
    }
    m_CurrApkVer = version;
    return true;
}

bool ApkVersionJson::LoadDiffApkJson(const std::string& text) {
    if (hotfix_LoadDiffApkJson) {
        return hotfix_LoadDiffApkJson.Invoke<bool>(this, text);
    }
    const std::optional<json> document = text.empty() ? std::nullopt : ParseObject(text);
    if (!document) {
        return false;
    }
    std::map<std::string, DiffApkInfo> diffs;
    for (const auto& [key, value] : document->items()) {
        std::optional<DiffApkInfo> info = ReadDiff(value);
        if (!info) {
            return false;
        }
        diffs.emplace(key, std::move(*info));
    }
    m_DiffApkMap = std::move(diffs);
    return true;
}

std::optional<DiffApkInfo> ApkVersionJson::GetDiffApkInfo(int oldVerCode, int newVerCode) const {
    if (!m_DiffApkMap) {
        return std::nullopt;
    }
    const auto found = m_DiffApkMap->find(std::to_string(oldVerCode) + "-" + std::to_string(newVerCode));
    return found == m_DiffApkMap->end() ? std::nullopt : std::optional<DiffApkInfo>(found->second);
}

std::optional<localDiffZipInfo> ApkVersionJson::LoadLocalDiffZipInfo(const std::string& fileName) const {
    if (fileName.empty()) {
        return std::nullopt;
    }
    std::ifstream in(fileName, std::ios::binary);
    const std::string text = in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
    const std::optional<json> document = text.empty() ? std::nullopt : ParseObject(text);
    localDiffZipInfo info;
    if (!document || !Field(*document, "Name", info.Name) || !Field(*document, "Md5", info.Md5)) {
        return std::nullopt;
    }
    return info;
}

void ApkVersionJson::SaveLocalDiffZipInfo(const std::string& fileName,
                                          const std::optional<localDiffZipInfo>& info) const {
    if (fileName.empty() || !info) {
        return;
    }
    const std::string text = json{{"Name", info->Name}, {"Md5", info->Md5}}.dump();
    // Errors are swallowed: a record that did not get written only costs a fresh download.
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace NsLib::ApkUpdate
