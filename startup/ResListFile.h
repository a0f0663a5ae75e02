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
    std::vector<ResDiffInfo> AllToDiffInfos() const;
    // None for a missing other list.
    std::optional<std::vector<ResDiffInfo>> GetDiffInfos(const ResListFile* other) const;

private:
    TAVRIX_HOOKABLE(ResListFile, "ResListFile");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(Load);
    TAVRIX_HOTFIX(LoadFromFile);
    TAVRIX_HOTFIX(SaveToFile);
    TAVRIX_HOTFIX(Clear);
    TAVRIX_HOTFIX_GET(Count);
    TAVRIX_HOTFIX(FindFileNameMd5);
    TAVRIX_HOTFIX(GetFileContentMd5);
    TAVRIX_HOTFIX(AllToDiffInfos);

    AutoUpdate::Dictionary<ResInfo> m_FileMd5Map;
    // Content MD5 -> every name with that content, in list order.
    AutoUpdate::Dictionary<std::vector<std::string>> m_ContentMd5ToNameMd5Map;
};

TAVRIX_NATIVE_TYPE(ResListFile::ResInfo, "ResListFile+ResInfo");
TAVRIX_NATIVE_TYPE(ResListFile::ResDiffInfo, "ResListFile+ResDiffInfo");
