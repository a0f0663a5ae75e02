#include "startup/AutoUpdateMgr.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "resources/FilePathMgr.h"
#include "startup/TextLines.h"
#include "startup/UpdateFileWriter.h"

namespace AutoUpdate {

namespace {

std::vector<std::string_view> Lines(std::string_view text) {
    return Split(text, '\n', false);
}

std::string ReadAll(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

AutoUpdateMgr::AutoUpdateMgr() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

bool AutoUpdateMgr::GetResVer(const std::string& text, std::string& res, std::string& fileList,
                              std::string& zip) {
    if (hotfix_GetResVer) {
        return hotfix_GetResVer.Invoke<bool>(text, IL::Out(res), IL::Out(fileList), IL::Out(zip));
    }
    res.clear();
    fileList.clear();
    zip.clear();
    const std::vector<std::string_view> lines = Lines(text);
    if (lines.empty()) {
        return false;
    }
    for (const std::string_view line : lines) {
        const std::string_view trimmed = Runtime::Trim(line);
        const size_t equals = trimmed.find('=');
        if (trimmed.empty() || equals == std::string_view::npos) {
            continue;
        }
        // The key keeps its blanks: "res =1" names no known key.
        const std::string_view key = trimmed.substr(0, equals);
        const std::string value(Runtime::Trim(trimmed.substr(equals + 1)));
        if (Runtime::EqualsIgnoreCase(key, "res")) {
            res = value;
        } else if (Runtime::EqualsIgnoreCase(key, "fileList")) {
            fileList = value;
        } else if (Runtime::EqualsIgnoreCase(key, "zip")) {
            zip = value;
        }
    }
    return true;
}

bool AutoUpdateMgr::GetResVerByFileName(const std::string& fileName, std::string& res, std::string& fileList,
                                        std::string& zip) {
    if (hotfix_GetResVerByFileName) {
        return hotfix_GetResVerByFileName.Invoke<bool>(fileName, IL::Out(res), IL::Out(fileList),
                                                       IL::Out(zip));
    }
    res.clear();
    fileList.clear();
    zip.clear();
    if (fileName.empty() || !std::filesystem::exists(fileName)) {
        return false;
    }
    const std::string text = ReadAll(fileName);
    return !text.empty() && GetResVer(text, res, fileList, zip);
}

void AutoUpdateMgr::GetResZipFileMd5(const std::string& text, std::string& zip) {
    if (hotfix_GetResZipFileMd5) {
        return hotfix_GetResZipFileMd5.Invoke<void>(text, IL::Out(zip));
    }
    zip.clear();
    for (const std::string_view line : Lines(text)) {
        const std::string_view trimmed = Runtime::Trim(line);
        if (trimmed.size() >= 4 && Runtime::EqualsIgnoreCase(trimmed.substr(0, 4), "zip=")) {
            zip = std::string(Runtime::Trim(trimmed.substr(4)));
            return;
        }
    }
}

void AutoUpdateMgr::LoadLocalResVersion() {
    if (hotfix_LoadLocalResVersion) {
        return hotfix_LoadLocalResVersion.Invoke<void>(this);
    }
    m_LocalResVersion.clear();
    m_LocalFileListContentMd5.clear();
    const std::string fileName = VersionFileName();
    if (!std::filesystem::exists(fileName)) {
        return;
    }
    const std::string text = ReadAll(fileName);
    for (const std::string_view line : Lines(text)) {
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = Runtime::Trim(line.substr(0, equals));
        const std::string value(Runtime::Trim(line.substr(equals + 1)));
        if (Runtime::EqualsIgnoreCase(key, "res")) {
            m_LocalResVersion = value;
        } else if (Runtime::EqualsIgnoreCase(key, "fileList")) {
            m_LocalFileListContentMd5 = value;
        }
    }
}

bool AutoUpdateMgr::ServerResVerToClientResVer(const std::string& serverResVersion,
                                               const std::string& serverFileListMd5) {
    if (hotfix_ServerResVerToClientResVer) {
        return hotfix_ServerResVerToClientResVer.Invoke<bool>(this, serverResVersion, serverFileListMd5);
    }
    m_LocalResVersion = serverResVersion;
    m_LocalFileListContentMd5 = serverFileListMd5;
    return UpdateFileWriter::Write(VersionFileName(), [&](std::ostream& out) {
        out << Runtime::Format("res={0}\r\nfileList={1}", serverResVersion, serverFileListMd5);
        return true;
    });
}

std::string AutoUpdateMgr::LocalResVersion() const {
    if (hotfix_get_LocalResVersion) {
        return hotfix_get_LocalResVersion.Invoke<std::string>(this);
    }
    return m_LocalResVersion;
}

std::string AutoUpdateMgr::LocalFileListContentMd5() const {
    if (hotfix_get_LocalFileListContentMd5) {
        return hotfix_get_LocalFileListContentMd5.Invoke<std::string>(this);
    }
    return m_LocalFileListContentMd5;
}

std::string AutoUpdateMgr::VersionFileName() {
    return Runtime::Format("{0}/{1}", Utils::FilePathMgr::Instance().WritePath(), "version.txt");
}

}  // namespace AutoUpdate
