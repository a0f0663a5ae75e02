#include "startup/AutoUpdateCfgFile.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/runtime/Parse.h"
#include "platform/runtime/Text.h"
#include "resources/FilePathMgr.h"
#include "startup/TextLines.h"
#include "startup/UpdateFileName.h"
#include "startup/UpdateFileWriter.h"

namespace AutoUpdate {

namespace {

// Deletes W/{md5} when present; false when it is there and stays.
bool RemoveDownload(const std::string& writePath, const std::string& md5) {
    std::error_code error;
    std::filesystem::remove(writePath + "/" + md5, error);
    if (error) {
        Engine::Debug::LogError("[AutoUpdate] cannot delete " + writePath + "/" + md5);
        return false;
    }
    return true;
}

}  // namespace

AutoUpdateCfgItem AutoUpdateCfgItem::LoadBinary(std::istream& stream) {
    const Utils::FilePathMgr& files = Utils::FilePathMgr::Instance();
    AutoUpdateCfgItem item;
    item.fileContentMd5 = files.ReadString(&stream);
    item.readBytes = files.ReadLong(&stream);
    item.isDone = files.ReadBool(&stream);
    return item;
}

bool AutoUpdateCfgItem::SaveBinary(std::ostream* stream) const {
    const Utils::FilePathMgr& files = Utils::FilePathMgr::Instance();
    return files.WriteString(stream, fileContentMd5) && files.WriteLong(stream, readBytes) &&
           files.WriteBool(stream, isDone) && stream->good();
}

AutoUpdateCfgFile::AutoUpdateCfgFile() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

bool AutoUpdateCfgFile::LoadFromFile(const std::string& fileName) {
    if (hotfix_LoadFromFile) {
        return hotfix_LoadFromFile.Invoke<bool>(this, fileName);
    }
    if (!std::filesystem::exists(fileName)) {
        Clear();
        return false;
    }
    std::ifstream in(fileName, std::ios::binary);
    return LoadBinary(in);
}

void AutoUpdateCfgFile::Load(const std::string& text) {
    if (hotfix_Load_1) {
        return hotfix_Load_1.Invoke<void>(this, text);
    }
    Clear();
    for (const std::string_view line : Split(text, '\n', false)) {
        const std::string_view trimmed = Runtime::Trim(line);
        const size_t equals = trimmed.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        AutoUpdateCfgItem item;
        item.fileContentMd5 = std::string(Runtime::Trim(trimmed.substr(0, equals)));
        if (item.fileContentMd5.empty()) {
            continue;
        }
        const std::string_view value = Runtime::Trim(trimmed.substr(equals + 1));
        const size_t semicolon = value.find(';');
        if (!Runtime::TryParseInt64(value.substr(0, semicolon), item.readBytes)) {
            item.readBytes = 0;
        }
        if (semicolon != std::string_view::npos &&
            !Runtime::TryParseBoolean(value.substr(semicolon + 1), item.isDone)) {
            item.isDone = false;
        }
        AddOrSet(item);
    }
}

void AutoUpdateCfgFile::Load(const ResListFile& fileList) {
    if (hotfix_Load_0) {
        return hotfix_Load_0.Invoke<void>(this, fileList);
    }
    Clear();
    for (const ResListFile::ResDiffInfo& entry : fileList.AllToDiffInfos()) {
        AddOrSet({entry.fileContentMd5, 0, false});
    }
}

bool AutoUpdateCfgFile::LoadBinary(std::istream& stream) {
    Dictionary<AutoUpdateCfgItem> records;
    const int32_t count = Utils::FilePathMgr::Instance().ReadInt(&stream);
    // A file cut short loses the records after the cut, so the count alone never drives the reading.
    for (int32_t i = 0; i < count && stream.peek() != std::char_traits<char>::eof(); ++i) {
        AutoUpdateCfgItem item = AutoUpdateCfgItem::LoadBinary(stream);
        // The record the cut went through is lost with the rest.
        if (!stream) {
            break;
        }
        if (item.fileContentMd5.empty()) {
            continue;
        }
        if (!UpdateFileName::IsMd5(item.fileContentMd5)) {
            Engine::Debug::LogError("[AutoUpdate] refused the progress record of " + item.fileContentMd5);
            return false;
        }
        records.Set(item.fileContentMd5, item);
    }
    m_Dict = std::move(records);
    return true;
}

bool AutoUpdateCfgFile::SaveBinary(std::ostream& stream) const {
    const Utils::FilePathMgr& files = Utils::FilePathMgr::Instance();
    bool written = files.WriteInt(&stream, static_cast<int32_t>(m_Dict.Count()));
    int records = 0;
    m_Dict.ForEach([&](const std::string&, const AutoUpdateCfgItem& item) {
        written = written && item.SaveBinary(&stream);
        if (++records % cFlushRecords == 0) {
            stream.flush();
        }
    });
    return written;
}

bool AutoUpdateCfgFile::SaveToLastFile() const {
    if (hotfix_SaveToLastFile) {
        return hotfix_SaveToLastFile.Invoke<bool>(this);
    }
    if (m_SaveFileName.empty()) {
        return true;
    }
    return UpdateFileWriter::Write(m_SaveFileName, [this](std::ostream& out) { return SaveBinary(out); });
}

std::string AutoUpdateCfgFile::SaveFileName() const {
    if (hotfix_get_SaveFileName) {
        return hotfix_get_SaveFileName.Invoke<std::string>(this);
    }
    return m_SaveFileName;
}

void AutoUpdateCfgFile::SetSaveFileName(std::string value) {
    if (hotfix_set_SaveFileName) {
        return hotfix_set_SaveFileName.Invoke<void>(this, value);
    }
    m_SaveFileName = std::move(value);
}

void AutoUpdateCfgFile::AddOrSet(const AutoUpdateCfgItem& item) {
    if (hotfix_AddOrSet) {
        return hotfix_AddOrSet.Invoke<void>(this, item);
    }
    if (!item.fileContentMd5.empty()) {
        m_Dict.Set(item.fileContentMd5, item);
    }
}

bool AutoUpdateCfgFile::DownloadUpdate(const AutoUpdateCfgItem& item) {
    if (hotfix_DownloadUpdate) {
        return hotfix_DownloadUpdate.Invoke<bool>(this, item);
    }
    if (!m_Dict.Contains(item.fileContentMd5)) {
        return false;
    }
    m_Dict.Set(item.fileContentMd5, item);
    return true;
}

bool AutoUpdateCfgFile::FindItem(const std::string& md5, AutoUpdateCfgItem& item) const {
    if (hotfix_FindItem) {
        return hotfix_FindItem.Invoke<bool>(this, md5, IL::Out(item));
    }
    const AutoUpdateCfgItem* found = md5.empty() ? nullptr : m_Dict.Find(md5);
    item = found ? *found : AutoUpdateCfgItem();
    return found != nullptr;
}

int AutoUpdateCfgFile::Count() const {
    if (hotfix_get_Count) {
        return hotfix_get_Count.Invoke<int>(this);
    }
    return static_cast<int>(m_Dict.Count());
}

void AutoUpdateCfgFile::Clear() {
    if (hotfix_Clear) {
        return hotfix_Clear.Invoke<void>(this);
    }
    m_Dict.Clear();
}

std::vector<AutoUpdateCfgItem> AutoUpdateCfgFile::ToArray() const {
    if (hotfix_ToArray) {
        return hotfix_ToArray.Invoke<std::vector<AutoUpdateCfgItem>>(this);
    }
    std::vector<AutoUpdateCfgItem> items;
    m_Dict.ForEach([&](const std::string&, const AutoUpdateCfgItem& item) { items.push_back(item); });
    return items;
}

bool AutoUpdateCfgFile::RemoveAllDowningFiles() {
    if (hotfix_RemoveAllDowningFiles) {
        return hotfix_RemoveAllDowningFiles.Invoke<bool>(this);
    }
    const std::string writePath = Utils::FilePathMgr::Instance().WritePath();
    if (writePath.empty()) {
        return true;
    }
    bool removed = true;
    m_Dict.ForEach([&](const std::string& md5, const AutoUpdateCfgItem&) {
        removed = RemoveDownload(writePath, md5) && removed;
    });
    m_Dict.Clear();
    return removed;
}

bool AutoUpdateCfgFile::UpdateToRemoveFiles(const Diff& diff) {
    if (hotfix_UpdateToRemoveFiles) {
        return hotfix_UpdateToRemoveFiles.Invoke<bool>(this, diff);
    }
    if (!diff) {
        return false;
    }
    if (diff->empty()) {
        RemoveAllDowningFiles();
        return true;
    }
    bool changed = false;
    std::set<std::string> wanted;
    for (const ResListFile::ResDiffInfo& info : *diff) {
        if (info.fileContentMd5.empty()) {
            continue;
        }
        if (!UpdateFileName::IsMd5(info.fileContentMd5)) {
            Engine::Debug::LogError("[AutoUpdate] refused the download of " + info.fileContentMd5);
            continue;
        }
        wanted.insert(info.fileContentMd5);
        if (!m_Dict.Contains(info.fileContentMd5)) {
            m_Dict.Set(info.fileContentMd5, {info.fileContentMd5, 0, false});
            changed = true;
        }
    }
    const std::string writePath = Utils::FilePathMgr::Instance().WritePath();
    if (writePath.empty()) {
        return changed;
    }
    std::vector<std::string> dropped;
    m_Dict.ForEach([&](const std::string& md5, const AutoUpdateCfgItem&) {
        if (!wanted.contains(md5)) {
            dropped.push_back(md5);
        }
    });
    for (const std::string& md5 : dropped) {
        m_Dict.Remove(md5);
        RemoveDownload(writePath, md5);
        changed = true;
    }
    return changed;
}

}  // namespace AutoUpdate
