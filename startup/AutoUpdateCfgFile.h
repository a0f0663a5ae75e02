#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "startup/Dictionary.h"
#include "startup/ResListFile.h"

namespace AutoUpdate {

// One download in progress: the content MD5 (also the temporary name W/{md5}), the bytes already
// written and whether it is complete.
struct AutoUpdateCfgItem {
    std::string fileContentMd5;
    int64_t readBytes = 0;
    bool isDone = false;

    static AutoUpdateCfgItem LoadBinary(std::istream& stream);
    bool SaveBinary(std::ostream* stream) const;
};
TAVRIX_NATIVE_TYPE(AutoUpdateCfgItem, "AutoUpdate.AutoUpdateCfgItem");

// The progress of an unfinished update, "update.txt": a count, then the records. A record whose MD5
// is not 32 hexadecimal digits (its temporary file would not be a plain name in W) refuses the file.
class AutoUpdateCfgFile {
public:
    using Diff = std::optional<std::vector<ResListFile::ResDiffInfo>>;

    // Records flushed at a time while saving.
    static constexpr int cFlushRecords = 51;

    AutoUpdateCfgFile();

    // False for a missing file, and, with the records unchanged, for a refused one.
    bool LoadFromFile(const std::string& fileName);
    bool LoadBinary(std::istream& stream);
    // The text form, lines of MD5 "=" bytes [";" done]; the update itself keeps the binary one.
    void Load(const std::string& text);
    // Every file of the list, not started.
    void Load(const ResListFile& fileList);
    // The records in enumeration order, the stream flushed after every cFlushRecords of them.
    bool SaveBinary(std::ostream& stream) const;
    // Nothing (true) without a file name; else the whole file rewritten (UpdateFileWriter).
    bool SaveToLastFile() const;
    std::string SaveFileName() const;
    void SetSaveFileName(std::string value);

    void AddOrSet(const AutoUpdateCfgItem& item);
    bool DownloadUpdate(const AutoUpdateCfgItem& item);
    bool FindItem(const std::string& md5, AutoUpdateCfgItem& item) const;
    int Count() const;
    void Clear();
    std::vector<AutoUpdateCfgItem> ToArray() const;
    // Deletes W/{md5} of every record, then clears them; false when a delete failed.
    bool RemoveAllDowningFiles();
    // Keeps the records of the difference's files (adding missing ones) and drops the others with
    // their W/{md5}; true when that changed the records.
    bool UpdateToRemoveFiles(const Diff& diff);

private:
    TAVRIX_HOOKABLE(AutoUpdateCfgFile, "AutoUpdate.AutoUpdateCfgFile");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(LoadFromFile);
    // Overload order: by key, the list's form first.
    TAVRIX_HOTFIX_OVERLOAD(Load, 0, void(const ResListFile&));
    TAVRIX_HOTFIX_OVERLOAD(Load, 1, void(const std::string&));
    TAVRIX_HOTFIX(SaveToLastFile);
    TAVRIX_HOTFIX_GET(SaveFileName);
    TAVRIX_HOTFIX_SET(SaveFileName);
    TAVRIX_HOTFIX(AddOrSet);
    TAVRIX_HOTFIX(DownloadUpdate);
    TAVRIX_HOTFIX(FindItem);
    TAVRIX_HOTFIX_GET(Count);
    TAVRIX_HOTFIX(Clear);
    TAVRIX_HOTFIX(ToArray);
    TAVRIX_HOTFIX(RemoveAllDowningFiles);
    TAVRIX_HOTFIX(UpdateToRemoveFiles);

    std::string m_SaveFileName;
    Dictionary<AutoUpdateCfgItem> m_Dict;
};

}  // namespace AutoUpdate
