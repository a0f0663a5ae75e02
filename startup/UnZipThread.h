#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/CustomThread.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/runtime/Delegate.h"
#include "startup/ZipArchiveReader.h"

namespace Utils {

// Extracts one archive into a folder on its worker thread and reports the outcome once, on the main
// thread. Owned through std::shared_ptr, which Create gives.
class UnZipThread : public CustomThread {
public:
    enum class UnZipStatus : int32_t { uzNone = 0, uzDoing = 1, uzOk = 2, uzFail = 3 };
    using OnZipedEndCallback = Runtime::Delegate<void(bool)>;

    // Starts the worker when the archive exists; otherwise reports failure before returning.
    static std::shared_ptr<UnZipThread> Create(const std::string& fileName, const std::string& exportDir,
                                               bool isUnZipDelete, OnZipedEndCallback onEnd);

    UnZipThread(const std::string& fileName, const std::string& exportDir, bool isUnZipDelete,
                OnZipedEndCallback onEnd);
    ~UnZipThread() override;

    UnZipStatus Status() const;
    float Process() const;
    OnZipedEndCallback OnZipedEnd() const;

protected:
    void Execute() override;
    void End() override;

private:
    void SetStatus(UnZipStatus status);

    TAVRIX_HOOKABLE(UnZipThread, "Utils.UnZipThread", CustomThread);
    TAVRIX_HOTFIX_CTOR(const std::string&, const std::string&, bool, OnZipedEndCallback);
    TAVRIX_HOTFIX(Create);
    TAVRIX_HOTFIX_GET(Status);
    TAVRIX_HOTFIX_GET(Process);
    TAVRIX_HOTFIX(Execute);
    TAVRIX_HOTFIX(End);

    OnZipedEndCallback m_OnZipedEnd;
    std::vector<uint8_t> m_UnZipBuf = std::vector<uint8_t>(2048);
    std::string m_FileName;
    std::string m_ExportDir;
    bool m_UnZipDelete;
    std::unique_ptr<AutoUpdate::ZipArchiveReader> m_Stream;
    float m_Cnt = 0;
    float m_Cur = 0;
    // Both under m_Lock.
    mutable std::mutex m_Lock;
    float m_Process = 0;
    UnZipStatus m_UnZipStatus = UnZipStatus::uzNone;
};
TAVRIX_NATIVE_TYPE(UnZipThread::UnZipStatus, "Utils.UnZipThread+UnZipStatus");

}  // namespace Utils
