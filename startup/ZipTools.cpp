/*
 * Unpacks an archive on a worker thread and packs a version's changed files into one. UnCompress
 * opens the reader, ends the previous run, fills the shared State and starts the thread; callers
 * then poll the status and byte count under m_ThreadLock. Stopping is cooperative: the worker
 * looks at m_Stop after each chunk, and a reset waits for it to end. BuildVersionZip goes through
 * CompareDiffList to Compress. Public methods other than CompareDiffList first hand the call to
 * their hotfix slot if it is set, skipping the native body.
 */
#include "startup/ZipTools.h"

#include <minizip/zip.h>

#include <atomic>
#include <cassert>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "resources/FilePathMgr.h"
#include "startup/ZipArchiveReader.h"

namespace AutoUpdate {

struct ZipTools::State {
    // Destroying a joinable std::thread terminates the process, so a running extraction is told to
    // stop and waited for.
    ~State() {
        m_Stop = true;
        if (m_UnCompressThread.joinable()) {
            m_UnCompressThread.join();
        }
    }

    // Guards m_UnStatus and m_FileRead, which the worker changes while others poll.
    std::mutex m_ThreadLock;
    UnCompressStatus m_UnStatus = UnCompressStatus::unCompNone;
    int64_t m_FileRead = 0;
    // Touched by the extraction thread alone between its start and its end.
    std::unique_ptr<ZipArchiveReader> m_ZipInputStream;
    std::vector<uint8_t> m_Buf = std::vector<uint8_t>(m_BufSize);
    int64_t m_AllFileRead = 0;
    std::string m_WritePath;
    // Atomic because the worker reads it without holding m_ThreadLock.
    std::atomic<bool> m_Stop{false};
    std::thread m_UnCompressThread;
};

ZipTools::State& ZipTools::Statics() {
    static State state;
    return state;
}

std::string ZipTools::GetZipFileName(const std::string& oldVersion, const std::string& newVersion) {
    if (hotfix_GetZipFileName) {
        return hotfix_GetZipFileName.Invoke<std::string>(oldVersion, newVersion);
    }
    // Versions 1.0 and 1.1 give "1.0-1.1"; BuildVersionZip adds the extension.
    return Runtime::Format("{0}-{1}", oldVersion, newVersion);
}

void ZipTools::UnCompress(const std::string& zipFileName) {
    if (hotfix_UnCompress) {
        return hotfix_UnCompress.Invoke<void>(zipFileName);
    }
    if (zipFileName.empty()) {
        return;
    }
    // Throws before any reset, so a missing file does not disturb an extraction already running.
    if (!std::ifstream(zipFileName, std::ios::binary)) {
        throw Runtime::FileNotFoundException("Could not find file '" + zipFileName + "'.");
    }
    std::unique_ptr<ZipArchiveReader> reader = ZipArchiveReader::Open(zipFileName);
    if (!reader) {
        // Reset comes first: a stopped worker stores its own status as it ends, and the join puts
        // that before the error set below.
        ResetUnCompress();
        Engine::Debug::LogError("[ZipTools] not a readable archive: " + zipFileName);
        SetUnStatus(UnCompressStatus::unCompError);
        return;
    }
    // The old worker must be joined before State is refilled, and assigning over a joinable
    // std::thread would terminate the process. The reset also zeroes the total, so it precedes the
    // next lines.
    ResetUnCompressThread();
    State& state = Statics();
    state.m_AllFileRead = reader->Length();
    state.m_ZipInputStream = std::move(reader);
    state.m_WritePath = Utils::FilePathMgr::Instance().WritePath();
    // Set before the thread starts; later it could overwrite the final status of a short run.
    SetUnStatus(UnCompressStatus::unComping);
    state.m_UnCompressThread = std::thread(&ZipTools::ThreadUnCompressProc);
}

ZipTools::UnCompressStatus ZipTools::UnStatus() {
    if (hotfix_get_UnStatus) {
        return hotfix_get_UnStatus.Invoke<UnCompressStatus>();
    }
    State& state = Statics();
    std::lock_guard lock(state.m_ThreadLock);
    return state.m_UnStatus;
}

float ZipTools::UnCompressProcess() {
    if (hotfix_get_UnCompressProcess) {
        return hotfix_get_UnCompressProcess.Invoke<float>();
    }
    State& state = Statics();
    std::lock_guard lock(state.m_ThreadLock);
    // Both counts are uncompressed bytes: 512 of 2048 gives 0.25. A total of zero stays at 0, even
    // once the run has finished.
    return state.m_AllFileRead > 0
               ? static_cast<float>(static_cast<double>(state.m_FileRead) / state.m_AllFileRead)
               : 0.0f;
}

int64_t ZipTools::FileRead() {
    if (hotfix_get_FileRead) {
        return hotfix_get_FileRead.Invoke<int64_t>();
    }
    State& state = Statics();
    std::lock_guard lock(state.m_ThreadLock);
    return state.m_FileRead;
}

void ZipTools::SetFileRead(int64_t value) {
    if (hotfix_set_FileRead) {
        return hotfix_set_FileRead.Invoke<void>(value);
    }
    State& state = Statics();
    std::lock_guard lock(state.m_ThreadLock);
    state.m_FileRead = value;
}

void ZipTools::ResetUnCompress() {
    if (hotfix_ResetUnCompress) {
        return hotfix_ResetUnCompress.Invoke<void>();
    }
    ResetUnCompressThread();
    // Only after the join, since the worker uses the reader until it ends.
    Statics().m_ZipInputStream.reset();
}

void ZipTools::ResetLocalFile() {
    if (hotfix_ResetLocalFile) {
        return hotfix_ResetLocalFile.Invoke<void>();
    }
}

void ZipTools::ResetUnCompressThread() {
    if (hotfix_ResetUnCompressThread) {
        return hotfix_ResetUnCompressThread.Invoke<void>();
    }
    State& state = Statics();
    // A thread cannot join itself.
    assert(state.m_UnCompressThread.get_id() != std::this_thread::get_id());
    // A worker that has already finished is still joinable, so this also collects completed runs.
    if (state.m_UnCompressThread.joinable()) {
        state.m_Stop = true;
        state.m_UnCompressThread.join();
    }
    // Cleared only after the join, or the old worker could miss the request. Left set, it would
    // stop the next run at its first chunk.
    state.m_Stop = false;
    state.m_AllFileRead = 0;
    SetFileRead(0);
}

void ZipTools::SetUnStatus(UnCompressStatus status) {
    State& state = Statics();
    std::lock_guard lock(state.m_ThreadLock);
    state.m_UnStatus = status;
}

// An exception leaving a thread function terminates the process, so the catch turns it into a log
// line and unCompError. A requested stop takes the same path.
void ZipTools::ThreadUnCompressProc() {
    State& state = Statics();
    UnCompressStatus status = UnCompressStatus::unCompFinished;
    try {
        ZipArchiveReader::Entry entry;
        while (state.m_ZipInputStream->NextEntry(entry)) {
            state.m_ZipInputStream->ExtractEntry(state.m_WritePath, state.m_Buf, [&state](int n) {
                {
                    // Held for the addition only, so pollers are not kept waiting through the
                    // sleep.
                    std::lock_guard lock(state.m_ThreadLock);
                    state.m_FileRead += n;
                }
                if (state.m_Stop) {
                    // Throwing is how the callback gets out of ExtractEntry in the middle of an
                    // entry.
                    throw Runtime::Exception("zip: extraction stopped");
                }
                // Yields the processor between chunks.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
        }
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("[ZipTools] ") + error.what());
        status = UnCompressStatus::unCompError;
    }
    // The reader is released before the final status appears, so whoever sees unCompFinished finds
    // the archive closed.
    state.m_ZipInputStream.reset();
    SetUnStatus(status);
}

// Walks the new list only, so files that were removed are not reported. With old a=11, b=22 and
// new a=11, b=33, c=44 the result is 33, 44. Without an old list every usable entry counts as
// changed.
std::optional<std::vector<std::string>> ZipTools::CompareDiffList(const ResListFile* oldFileList,
                                                                  const ResListFile* newFileList) {
    if (!newFileList) {
        return std::nullopt;
    }
    std::vector<std::string> md5s;
    for (const ResListFile::ResDiffInfo& info : newFileList->AllToDiffInfos()) {
        if (info.fileContentMd5.empty() || info.fileName.empty()) {
            continue;
        }
        if (!oldFileList || oldFileList->GetFileContentMd5(info.fileName) != info.fileContentMd5) {
            md5s.push_back(info.fileContentMd5);
        }
    }
    return md5s.empty() ? std::nullopt : std::optional(std::move(md5s));
}

bool ZipTools::BuildVersionZip(const std::string& outDir, const std::string& oldVersion,
                               const std::string& newVersion, const ResListFile* oldFileList,
                               const ResListFile* newFileList, const std::string& fileListFileName) {
    if (hotfix_BuildVersionZip) {
        return hotfix_BuildVersionZip.Invoke<bool>(outDir, oldVersion, newVersion, oldFileList, newFileList,
                                                   fileListFileName);
    }
    if (outDir.empty() || newVersion.empty() || oldVersion.empty() || !oldFileList || !newFileList) {
        return false;
    }
    std::optional<std::vector<std::string>> files = CompareDiffList(oldFileList, newFileList);
    // No difference means no archive: the file list alone is not packed.
    if (!files) {
        return false;
    }
    if (!fileListFileName.empty()) {
        // The length test keeps size() - 4 from wrapping on short names. "list.TXT" stays as it
        // is, "list" becomes "list.txt".
        const bool hasTxt =
            fileListFileName.size() >= 4 &&
            Runtime::EqualsIgnoreCase(fileListFileName.substr(fileListFileName.size() - 4), ".txt");
        files->push_back(hasTxt ? fileListFileName : fileListFileName + ".txt");
    }
    for (std::string& file : *files) {
        // Changed files are looked up by content MD5: "out", "1.1" and MD5 "33" give out/1.1/33.
        file = Runtime::Format("{0}/{1}/{2}", outDir, newVersion, file);
    }
    return Compress(Runtime::Format("{0}/{1}.zip", outDir, GetZipFileName(oldVersion, newVersion)), *files);
}

bool ZipTools::Compress(const std::string& zipFileName, const std::vector<std::string>& files) {
    if (hotfix_Compress) {
        return hotfix_Compress.Invoke<bool>(zipFileName, files);
    }
    zipFile archive = zipOpen64(zipFileName.c_str(), APPEND_STATUS_CREATE);
    if (!archive) {
        return false;
    }
    bool written = true;
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        const std::string name = std::filesystem::path(file).filename().string();
        // After the first failure written stays false and the zip calls are skipped for the
        // remaining files.
        written = written && in &&
                  zipOpenNewFileInZip64(archive, name.c_str(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                                        Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
        written = written &&
                  zipWriteInFileInZip(archive, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK;
        written = written && zipCloseFileInZip(archive) == ZIP_OK;
    }
    // zipClose stands first so that it runs even when written is false; swapped, the short circuit
    // would leave the archive open.
    return zipClose(archive, nullptr) == ZIP_OK && written;
}

}  // namespace AutoUpdate
