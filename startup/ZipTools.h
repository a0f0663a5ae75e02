#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "startup/ResListFile.h"

namespace AutoUpdate {

// Extracts one version archive at a time into W on a thread of its own, polled by the main thread;
// and, on the build side, lists and packs the files that changed between two resource lists.
class ZipTools {
public:
    enum class UnCompressStatus : int32_t {
        unCompNone = 0,
        unComping = 1,
        unCompError = 2,
        unCompFinished = 3
    };

    static constexpr int m_BufSize = 2048;

    ZipTools() = delete;

    static std::string GetZipFileName(const std::string& oldVersion, const std::string& newVersion);
    // Nothing for an empty name; raises FileNotFoundException for a file that cannot be opened.
    // A file that is no readable archive ends at once with unCompError.
    static void UnCompress(const std::string& zipFileName);
    static UnCompressStatus UnStatus();
    static float UnCompressProcess();
    static int64_t FileRead();
    static void SetFileRead(int64_t value);
    static void ResetUnCompress();
    // Each entry's file is closed within its extraction step, so none stays open to release.
    static void ResetLocalFile();
    // Not from the extraction thread.
    static void ResetUnCompressThread();

    // The content MD5s of the new list's files that the old list lacks or holds with another MD5;
    // none when there is no such file.
    static std::optional<std::vector<std::string>> CompareDiffList(const ResListFile* oldFileList,
                                                                   const ResListFile* newFileList);
    static bool BuildVersionZip(const std::string& outDir, const std::string& oldVersion,
                                const std::string& newVersion, const ResListFile* oldFileList,
                                const ResListFile* newFileList, const std::string& fileListFileName);
    // Packs the files, each under its file name.
    static bool Compress(const std::string& zipFileName, const std::vector<std::string>& files);

private:
    static void ThreadUnCompressProc();
    static void SetUnStatus(UnCompressStatus status);

    TAVRIX_HOOKABLE(ZipTools, "AutoUpdate.ZipTools");
    TAVRIX_HOTFIX(GetZipFileName);
    TAVRIX_HOTFIX(UnCompress);
    TAVRIX_HOTFIX_GET(UnStatus);
    TAVRIX_HOTFIX_GET(UnCompressProcess);
    TAVRIX_HOTFIX_GET(FileRead);
    TAVRIX_HOTFIX_SET(FileRead);
    TAVRIX_HOTFIX(ResetUnCompress);
    TAVRIX_HOTFIX(ResetLocalFile);
    TAVRIX_HOTFIX(ResetUnCompressThread);
    TAVRIX_HOTFIX(BuildVersionZip);
    TAVRIX_HOTFIX(Compress);

    struct State;
    static State& Statics();
};
TAVRIX_NATIVE_TYPE(ZipTools::UnCompressStatus, "AutoUpdate.ZipTools+UnCompressStatus");

}  // namespace AutoUpdate
