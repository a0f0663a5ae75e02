#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "startup/Dictionary.h"

// One resource version's list of files, "fileList.txt": per line a name below W, its content MD5,
// its size and a first-download flag. Names and MD5s come from outside: a list with one that breaks
// the file-name rule is refused whole.
class ResListFile {
public:
    struct ResInfo {
        std::string fileContentMd5;
        int64_t fileSize = 0;
        bool isFirstDown = false;
    };

    struct ResDiffInfo {
        std::string fileName;
        std::string fileContentMd5;
        int64_t fileSize = 0;
    };

    using DiffInfos = std::optional<std::vector<ResDiffInfo>>;

    ResListFile();

    // False, with the list unchanged, when a line names a file or MD5 the rule refuses.
    bool Load(const std::string& text);
    bool LoadFromFile(const std::string& fileName);
    // The old or the new list stays whole (UpdateFileWriter).
    bool SaveToFile(const std::string& fileName) const;
    void Clear();

    int Count() const;
    std::string FindFileNameMd5(const std::string& contentMd5) const;
    std::string GetFileContentMd5(const std::string& fileName) const;
    std::optional<ResInfo> GetResInfo(const std::string& fileName) const;
    std::vector<std::string> FindFileNames(const std::string& contentMd5) const;
    void RemoveKey(const std::string& fileName);
    // False for an empty name or MD5, or one the rule refuses.
    bool AddFile(const std::string& fileName, const std::string& contentMd5, bool isFirstDown, int64_t size);
    std::vector<ResDiffInfo> AllToDiffInfos() const;
    bool FileToDiffInfo(const std::string& fileName, DiffInfos& infos) const;
    // None for a missing other list.
    DiffInfos GetDiffInfos(const ResListFile* other) const;
    // Deletes W/{md5} and W/{name} of every entry, then empties the list; false when a delete failed.
    bool DeleteAllFiles();

    // Installs the downloads: W/{md5} of each entry goes to W/{name}, to every name that shares it.
    // False when a move failed or a name would leave W.
    // The text form of progress records, one "{md5}=0;false" line per entry; false for no entries or
    // no name.
    static bool SaveToUpdateTxt(const DiffInfos& diff, const std::string& fileName);
    bool SaveToUpdateTxt(const std::string& fileName) const;

    static bool WritePathChangeDstDiffFiles(const DiffInfos& diff);
    static bool WritePathRemoveSrcDiffFiles(const DiffInfos& diff);

private:
    void AddEntry(const std::string& fileName, ResInfo info);

    TAVRIX_HOOKABLE(ResListFile, "ResListFile");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(Load);
    TAVRIX_HOTFIX(LoadFromFile);
    TAVRIX_HOTFIX(SaveToFile);
    TAVRIX_HOTFIX(Clear);
    TAVRIX_HOTFIX_GET(Count);
    TAVRIX_HOTFIX(FindFileNameMd5);
    TAVRIX_HOTFIX(GetFileContentMd5);
    TAVRIX_HOTFIX(RemoveKey);
    TAVRIX_HOTFIX(AddFile);
    TAVRIX_HOTFIX(AllToDiffInfos);
    TAVRIX_HOTFIX(FileToDiffInfo);
    TAVRIX_HOTFIX(GetDiffInfos);
    TAVRIX_HOTFIX(DeleteAllFiles);
    // Overload order: the one-parameter form first.
    TAVRIX_HOTFIX_OVERLOAD(SaveToUpdateTxt, 0, bool(const std::string&) const);
    TAVRIX_HOTFIX_OVERLOAD(SaveToUpdateTxt, 1, bool(const DiffInfos&, const std::string&));
    TAVRIX_HOTFIX(WritePathChangeDstDiffFiles);
    TAVRIX_HOTFIX(WritePathRemoveSrcDiffFiles);

    AutoUpdate::Dictionary<ResInfo> m_FileMd5Map;
    // Content MD5 -> every name with that content, in list order.
    AutoUpdate::Dictionary<std::vector<std::string>> m_ContentMd5ToNameMd5Map;
};

TAVRIX_NATIVE_TYPE(ResListFile::ResInfo, "ResListFile+ResInfo");
TAVRIX_NATIVE_TYPE(ResListFile::ResDiffInfo, "ResListFile+ResDiffInfo");
