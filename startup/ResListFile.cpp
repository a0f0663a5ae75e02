/*
 * Parses, edits, compares and saves a resource list, and applies the difference between two lists
 * to the files in the write path. Two maps hold the same entries: one finds an entry by file name,
 * the other finds the names that share a content MD5, so adding, removing and clearing must change
 * both. GetDiffInfos compares this list with a newer one, and the static functions take that
 * difference to write progress records, put downloads in place or delete files. Names and MD5s are
 * checked when they enter the list and resolved against the write path again before a file is
 * touched. Most public methods first hand over to their hotfix slot when it is set, and the native
 * body is then skipped.
 */
#include "startup/ResListFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Parse.h"
#include "platform/runtime/Text.h"
#include "resources/FilePathMgr.h"
#include "startup/AutoUpdateMgr.h"
#include "startup/TextLines.h"
#include "startup/UpdateFileName.h"
#include "startup/UpdateFileWriter.h"

using AutoUpdate::Split;

namespace {

// Deletes W/{name} when present; false when the name would leave W or the file stays.
bool RemoveInside(const std::string& writePath, const std::string& name) {
    const auto path = AutoUpdate::UpdateFileName::Resolve(writePath, name);
    std::error_code error;
    // The comma expression runs the remove first and then tests its error code. Removing an absent
    // file sets no error, so it counts as success.
    if (!path || (std::filesystem::remove(*path, error), error)) {
        Engine::Debug::LogError("[ResListFile] cannot delete " + name);
        return false;
    }
    return true;
}

}  // namespace

ResListFile::ResListFile() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

// Builds the whole list in a local dictionary and swaps it in only after the last line passed,
// which is what keeps the current list intact on a refusal. Lines without a name and a value are
// skipped, not refused, so empty text gives an empty list and true.
bool ResListFile::Load(const std::string& text) {
    if (hotfix_Load) {
        return hotfix_Load.Invoke<bool>(this, text);
    }
    AutoUpdate::Dictionary<ResInfo> files;
    for (const std::string_view line : Split(text, '\n', false)) {
        // SaveToFile ends its lines with \r\n while the split is on \n alone, so the trim also
        // takes off the carriage return.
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
        // A value such as "{md5};120;true" gives a size of 120 and the first-download flag set.
        // With "{md5}" alone the size stays 0 and the flag false, and a field that does not parse
        // falls back to the same defaults without dropping the entry.
        const std::vector<std::string_view> fields = Split(value, ';', true);
        ResInfo info{std::string(fields[0]), 0, false};
        if (fields.size() >= 2 && !Runtime::TryParseInt64(fields[1], info.fileSize)) {
            info.fileSize = 0;
        }
        if (fields.size() >= 3 && !Runtime::TryParseBoolean(fields[2], info.isFirstDown)) {
            info.isFirstDown = false;
        }
        // This check comes before the duplicate check, so a bad MD5 refuses the list even on a
        // line whose name was already read.
        if (!AutoUpdate::UpdateFileName::IsSafe(name) ||
            !AutoUpdate::UpdateFileName::IsMd5(info.fileContentMd5)) {
            Engine::Debug::LogError("[ResListFile Load] refused the list at the line of " + name);
            return false;
        }
        // The first line for a name wins; later ones are logged and dropped.
        if (files.Contains(name)) {
            Engine::Debug::LogError(Runtime::Format("【ResListFile Load】File {0} is exists!", name));
            continue;
        }
        files.Set(name, std::move(info));
    }
    // From here nothing can refuse the list any more, so the old entries may go. AddEntry then
    // fills both maps from the checked entries.
    Clear();
    files.ForEach([this](const std::string& name, const ResInfo& info) { AddEntry(name, info); });
    return true;
}

// Expects a name that is not in the list yet: Load filters duplicates and AddFile calls RemoveKey
// first. Otherwise the name would be listed twice under its MD5, or stay under an old one.
void ResListFile::AddEntry(const std::string& fileName, ResInfo info) {
    const std::vector<std::string>* shared = m_ContentMd5ToNameMd5Map.Find(info.fileContentMd5);
    std::vector<std::string> names = shared ? *shared : std::vector<std::string>();
    names.push_back(fileName);
    m_ContentMd5ToNameMd5Map.Set(info.fileContentMd5, std::move(names));
    // The entry is moved last because its MD5 is still needed as the key of the other map above.
    m_FileMd5Map.Set(fileName, std::move(info));
}

// Unlike Load, this empties the list before reading, so after a missing or refused file the list
// is empty and does not keep its former entries.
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
    // Each line has the layout Load reads: name, then MD5, size and flag after the equals sign.
    return AutoUpdate::UpdateFileWriter::Write(fileName, [this](std::ostream& out) {
        m_FileMd5Map.ForEach([&](const std::string& name, const ResInfo& info) {
            out << Runtime::Format("{0}={1};{2};{3}\r\n", name, info.fileContentMd5, info.fileSize,
                                   info.isFirstDown);
        });
        return true;
    });
}

// The records are keyed by content MD5, not by file name, matching the W/{md5} names under which
// WritePathChangeDstDiffFiles looks for downloads.
bool ResListFile::SaveToUpdateTxt(const DiffInfos& diff, const std::string& fileName) {
    if (hotfix_SaveToUpdateTxt_1) {
        return hotfix_SaveToUpdateTxt_1.Invoke<bool>(diff, fileName);
    }
    if (!diff || diff->empty() || fileName.empty()) {
        return false;
    }
    return AutoUpdate::UpdateFileWriter::Write(fileName, [&diff](std::ostream& out) {
        for (const ResDiffInfo& info : *diff) {
            out << Runtime::Format("{0}=0;false\r\n", info.fileContentMd5);
        }
        return true;
    });
}

bool ResListFile::SaveToUpdateTxt(const std::string& fileName) const {
    if (hotfix_SaveToUpdateTxt_0) {
        return hotfix_SaveToUpdateTxt_0.Invoke<bool>(this, fileName);
    }
    // An empty list turns into an empty difference, which the other overload turns down, so no
    // file is written and the result is false.
    return !fileName.empty() && SaveToUpdateTxt(AllToDiffInfos(), fileName);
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

// Returns a file name, the first one listed with this content, or an empty string when the MD5 is
// unknown. FindFileNames gives all of them.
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

// Hands out a copy, so the result stays valid when the list changes later.
std::optional<ResListFile::ResInfo> ResListFile::GetResInfo(const std::string& fileName) const {
    const ResInfo* info = m_FileMd5Map.Find(fileName);
    return info ? std::optional<ResInfo>(*info) : std::nullopt;
}

// Takes the name out of both maps. An MD5 that loses its last name is removed as well, so the MD5
// map holds no empty name lists.
void ResListFile::RemoveKey(const std::string& fileName) {
    if (hotfix_RemoveKey) {
        return hotfix_RemoveKey.Invoke<void>(this, fileName);
    }
    const ResInfo* info = m_FileMd5Map.Find(fileName);
    if (!info) {
        return;
    }
    if (const std::vector<std::string>* shared = m_ContentMd5ToNameMd5Map.Find(info->fileContentMd5)) {
        std::vector<std::string> names = *shared;
        std::erase(names, fileName);
        if (names.empty()) {
            m_ContentMd5ToNameMd5Map.Remove(info->fileContentMd5);
        } else {
            m_ContentMd5ToNameMd5Map.Set(info->fileContentMd5, std::move(names));
        }
    }
    // This must come last: info points into this map, and its MD5 is the key used for the other
    // map above.
    m_FileMd5Map.Remove(fileName);
}

bool ResListFile::AddFile(const std::string& fileName, const std::string& contentMd5, bool isFirstDown,
                          int64_t size) {
    if (hotfix_AddFile) {
        return hotfix_AddFile.Invoke<bool>(this, fileName, contentMd5, isFirstDown, size);
    }
    const std::string name(Runtime::Trim(fileName));
    const std::string md5(Runtime::Trim(contentMd5));
    if (!AutoUpdate::UpdateFileName::IsSafe(name) || !AutoUpdate::UpdateFileName::IsMd5(md5)) {
        return false;
    }
    // Drops a former entry of the same name first. If a name moves from one MD5 to another, it
    // would otherwise still be found under the old one.
    RemoveKey(name);
    AddEntry(name, {md5, size, isFirstDown});
    return true;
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

// Overwrites infos in both cases: a list of one entry when the name is known, none when it is not.
bool ResListFile::FileToDiffInfo(const std::string& fileName, DiffInfos& infos) const {
    if (hotfix_FileToDiffInfo) {
        return hotfix_FileToDiffInfo.Invoke<bool>(this, fileName, IL::Out(infos));
    }
    const ResInfo* info = m_FileMd5Map.Find(fileName);
    infos = info ? DiffInfos(std::vector<ResDiffInfo>{{fileName, info->fileContentMd5, info->fileSize}})
                 : std::nullopt;
    return info != nullptr;
}

// Treats this list as the installed state and other as the wanted one. The result holds entries of
// other that are new here or have different content; names found only in this list are not
// reported. Two equal lists normally give an empty difference, which is distinct from the none
// returned for a null other.
ResListFile::DiffInfos ResListFile::GetDiffInfos(const ResListFile* other) const {
    if (hotfix_GetDiffInfos) {
        return hotfix_GetDiffInfos.Invoke<DiffInfos>(this, other);
    }
    if (!other) {
        return std::nullopt;
    }
    std::vector<ResDiffInfo> diff;
    other->m_FileMd5Map.ForEach([&](const std::string& name, const ResInfo& info) {
        const ResInfo* mine = m_FileMd5Map.Find(name);
        bool included = !mine || mine->fileContentMd5.empty();
        // Entries that CheckErrorFile reports are included even when both MD5s match. The question
        // is asked only while an update manager exists.
        if (!included && AutoUpdate::AutoUpdateMgr::HasInstance() &&
            AutoUpdate::AutoUpdateMgr::Instance().CheckErrorFile(info.fileContentMd5)) {
            Engine::Debug::LogError("CheckErrorFile:" + info.fileContentMd5);
            included = true;
        }
        // When included is false, mine is known to be non-null, so the order of this condition
        // guards the dereference. MD5s that differ only in letter case count as equal.
        if (included || !Runtime::EqualsIgnoreCase(mine->fileContentMd5, info.fileContentMd5)) {
            diff.push_back({name, info.fileContentMd5, info.fileSize});
        }
    });
    Engine::Debug::LogError("diffList.Count:" + std::to_string(diff.size()));
    return diff;
}

bool ResListFile::DeleteAllFiles() {
    if (hotfix_DeleteAllFiles) {
        return hotfix_DeleteAllFiles.Invoke<bool>(this);
    }
    const std::string writePath = Utils::FilePathMgr::Instance().WritePath();
    bool deleted = true;
    if (!writePath.empty()) {
        m_FileMd5Map.ForEach([&](const std::string& name, const ResInfo& info) {
            // The running result stands last in the chain, so a failure at one entry does not stop
            // the deletes of later entries. Names that share an MD5 are no problem: the second
            // delete of W/{md5} finds nothing and succeeds.
            deleted =
                RemoveInside(writePath, info.fileContentMd5) && RemoveInside(writePath, name) && deleted;
        });
    }
    // The list is emptied even when a delete failed or there is no write path.
    Clear();
    return deleted;
}

bool ResListFile::WritePathChangeDstDiffFiles(const DiffInfos& diff) {
    if (hotfix_WritePathChangeDstDiffFiles) {
        return hotfix_WritePathChangeDstDiffFiles.Invoke<bool>(diff);
    }
    const std::string writePath = Utils::FilePathMgr::Instance().WritePath();
    if (!diff || writePath.empty()) {
        return true;
    }
    // A download that several names share is copied to all but the last of them, then moved.
    std::map<std::string, int> uses;
    // Counts how many entries need each download. With three names for one MD5 the count is 3 and
    // falls to 2, 1 and 0 in the loop below: two copies, then one move.
    for (const ResDiffInfo& info : *diff) {
        ++uses[info.fileContentMd5];
    }
    bool installed = true;
    for (const ResDiffInfo& info : *diff) {
        const auto source = AutoUpdate::UpdateFileName::Resolve(writePath, info.fileContentMd5);
        const auto target = AutoUpdate::UpdateFileName::Resolve(writePath, info.fileName);
        // Counted down before the checks, so an earlier entry that is refused does not keep a
        // later one from being the last.
        const bool last = --uses[info.fileContentMd5] == 0;
        if (!source || !target) {
            Engine::Debug::LogError("[ResListFile] refused to install " + info.fileName);
            installed = false;
            continue;
        }
        // A download that is not there is skipped without counting as a failure, so running this
        // again passes over entries whose file was already moved.
        if (!std::filesystem::exists(*source)) {
            continue;
        }
        std::error_code error;
        // The error of this call is overwritten by the rename or copy below, so a folder that
        // could not be made shows up as the failure of that step.
        std::filesystem::create_directories(target->parent_path(), error);
        if (last) {
            std::filesystem::rename(*source, *target, error);
        } else {
            std::filesystem::copy_file(*source, *target, std::filesystem::copy_options::overwrite_existing,
                                       error);
        }
        if (error) {
            Engine::Debug::LogError("[ResListFile] cannot install " + info.fileName);
            installed = false;
        }
    }
    return installed;
}

bool ResListFile::WritePathRemoveSrcDiffFiles(const DiffInfos& diff) {
    if (hotfix_WritePathRemoveSrcDiffFiles) {
        return hotfix_WritePathRemoveSrcDiffFiles.Invoke<bool>(diff);
    }
    const std::string writePath = Utils::FilePathMgr::Instance().WritePath();
    if (!diff || writePath.empty()) {
        return true;
    }
    bool removed = true;
    for (const ResDiffInfo& info : *diff) {
        // The delete stands before the running result so that each entry is tried, even after an
        // earlier failure.
        removed = RemoveInside(writePath, info.fileName) && removed;
    }
    return removed;
}
