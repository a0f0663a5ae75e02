#include "startup/ResListFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Parse.h"
#include "platform/runtime/Text.h"
#include "startup/TextLines.h"
#include "startup/UpdateFileName.h"
#include "startup/UpdateFileWriter.h"

using AutoUpdate::Split;

ResListFile::ResListFile() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

bool ResListFile::Load(const std::string& text) {
    if (hotfix_Load) {
        return hotfix_Load.Invoke<bool>(this, text);
    }
    AutoUpdate::Dictionary<ResInfo> files;
    AutoUpdate::Dictionary<std::vector<std::string>> names;
    for (const std::string_view line : Split(text, '\n', false)) {
        const std::string_view trimmed = Runtime::Trim(line);
        const std::vector<std::string_view> parts = Split(trimmed, '=', false);
        if (parts.size() < 2) {
            continue;
        }
        const std::string name(Runtime::Trim(parts[0]));
        const std::string_view value = Runtime::Trim(parts[1]);
        if (name.empty() || value.empty()) {
            continue;
        }
        const std::vector<std::string_view> fields = Split(value, ';', true);
        ResInfo info{std::string(fields[0]), 0, false};
        if (fields.size() >= 2 && !Runtime::TryParseInt64(fields[1], info.fileSize)) {
            info.fileSize = 0;
        }
        if (fields.size() >= 3 && !Runtime::TryParseBoolean(fields[2], info.isFirstDown)) {
            info.isFirstDown = false;
        }
        if (!AutoUpdate::UpdateFileName::IsSafe(name) ||
            !AutoUpdate::UpdateFileName::IsMd5(info.fileContentMd5)) {
            Engine::Debug::LogError("[ResListFile Load] refused the list at the line of " + name);
            return false;
        }
        if (files.Contains(name)) {
            Engine::Debug::LogError(Runtime::Format("【ResListFile Load】File {0} is exists!", name));
            continue;
        }
        std::vector<std::string> sharing =
            names.Find(info.fileContentMd5) ? *names.Find(info.fileContentMd5) : std::vector<std::string>();
        sharing.push_back(name);
        names.Set(info.fileContentMd5, std::move(sharing));
        files.Set(name, std::move(info));
    }
    m_FileMd5Map = std::move(files);
    m_ContentMd5ToNameMd5Map = std::move(names);
    return true;
}

bool ResListFile::LoadFromFile(const std::string& fileName) {
    if (hotfix_LoadFromFile) {
        return hotfix_LoadFromFile.Invoke<bool>(this, fileName);
    }
    Clear();
    if (fileName.empty() || !std::filesystem::exists(fileName)) {
        return false;
    }
    std::ifstream in(fileName, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    return Load(text);
}

bool ResListFile::SaveToFile(const std::string& fileName) const {
    if (hotfix_SaveToFile) {
        return hotfix_SaveToFile.Invoke<bool>(this, fileName);
    }
    if (fileName.empty()) {
        return false;
    }
    return AutoUpdate::UpdateFileWriter::Write(fileName, [this](std::ostream& out) {
        m_FileMd5Map.ForEach([&](const std::string& name, const ResInfo& info) {
            out << Runtime::Format("{0}={1};{2};{3}\r\n", name, info.fileContentMd5, info.fileSize,
                                   info.isFirstDown);
        });
        return true;
    });
}

void ResListFile::Clear() {
    if (hotfix_Clear) {
        return hotfix_Clear.Invoke<void>(this);
    }
    m_FileMd5Map.Clear();
    m_ContentMd5ToNameMd5Map.Clear();
}

int ResListFile::Count() const {
    if (hotfix_get_Count) {
        return hotfix_get_Count.Invoke<int>(this);
    }
    return static_cast<int>(m_FileMd5Map.Count());
}

std::string ResListFile::FindFileNameMd5(const std::string& contentMd5) const {
    if (hotfix_FindFileNameMd5) {
        return hotfix_FindFileNameMd5.Invoke<std::string>(this, contentMd5);
    }
    const auto* names = m_ContentMd5ToNameMd5Map.Find(contentMd5);
    return names && !names->empty() ? names->front() : std::string();
}

std::vector<std::string> ResListFile::FindFileNames(const std::string& contentMd5) const {
    const auto* names = m_ContentMd5ToNameMd5Map.Find(contentMd5);
    return names ? *names : std::vector<std::string>();
}

std::string ResListFile::GetFileContentMd5(const std::string& fileName) const {
    if (hotfix_GetFileContentMd5) {
        return hotfix_GetFileContentMd5.Invoke<std::string>(this, fileName);
    }
    const ResInfo* info = m_FileMd5Map.Find(fileName);
    return info ? info->fileContentMd5 : std::string();
}

std::optional<ResListFile::ResInfo> ResListFile::GetResInfo(const std::string& fileName) const {
    const ResInfo* info = m_FileMd5Map.Find(fileName);
    return info ? std::optional<ResInfo>(*info) : std::nullopt;
}

std::vector<ResListFile::ResDiffInfo> ResListFile::AllToDiffInfos() const {
    if (hotfix_AllToDiffInfos) {
        return hotfix_AllToDiffInfos.Invoke<std::vector<ResDiffInfo>>(this);
    }
    std::vector<ResDiffInfo> infos;
    m_FileMd5Map.ForEach([&](const std::string& name, const ResInfo& info) {
        infos.push_back({name, info.fileContentMd5, info.fileSize});
    });
    return infos;
}

std::optional<std::vector<ResListFile::ResDiffInfo>> ResListFile::GetDiffInfos(
    const ResListFile* other) const {
    if (!other) {
        return std::nullopt;
    }
    std::vector<ResDiffInfo> diff;
    other->m_FileMd5Map.ForEach([&](const std::string& name, const ResInfo& info) {
        const ResInfo* mine = m_FileMd5Map.Find(name);
        if (!mine || !Runtime::EqualsIgnoreCase(mine->fileContentMd5, info.fileContentMd5)) {
            diff.push_back({name, info.fileContentMd5, info.fileSize});
        }
    });
    Engine::Debug::LogError("diffList.Count:" + std::to_string(diff.size()));
    return diff;
}
