#include "startup/UnZipThread.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"

namespace Utils {

std::shared_ptr<UnZipThread> UnZipThread::Create(const std::string& fileName, const std::string& exportDir,
                                                 bool isUnZipDelete, OnZipedEndCallback onEnd) {
    if (hotfix_Create) {
        return hotfix_Create.Invoke<std::shared_ptr<UnZipThread>>(fileName, exportDir, isUnZipDelete, onEnd);
    }
    auto thread = std::make_shared<UnZipThread>(fileName, exportDir, isUnZipDelete, std::move(onEnd));
    if (thread->Status() != UnZipStatus::uzFail) {
        thread->Start();
    }
    return thread;
}

UnZipThread::UnZipThread(const std::string& fileName, const std::string& exportDir, bool isUnZipDelete,
                         OnZipedEndCallback onEnd)
    : m_OnZipedEnd(std::move(onEnd)),
      m_FileName(fileName),
      m_ExportDir(exportDir.empty() || exportDir.back() == '/' ? exportDir : exportDir + "/"),
      m_UnZipDelete(isUnZipDelete) {
    if (!std::filesystem::exists(m_FileName)) {
        SetStatus(UnZipStatus::uzFail);
        if (m_OnZipedEnd) {
            m_OnZipedEnd(false);
        }
    }
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this, fileName, exportDir, isUnZipDelete, m_OnZipedEnd);
    }
}

UnZipThread::~UnZipThread() {
    Finalize();
}

UnZipThread::UnZipStatus UnZipThread::Status() const {
    if (hotfix_get_Status) {
        return hotfix_get_Status.Invoke<UnZipStatus>(this);
    }
    std::lock_guard lock(m_Lock);
    return m_UnZipStatus;
}

float UnZipThread::Process() const {
    if (hotfix_get_Process) {
        return hotfix_get_Process.Invoke<float>(this);
    }
    std::lock_guard lock(m_Lock);
    return m_Process;
}

UnZipThread::OnZipedEndCallback UnZipThread::OnZipedEnd() const {
    return m_OnZipedEnd;
}

void UnZipThread::SetStatus(UnZipStatus status) {
    std::lock_guard lock(m_Lock);
    m_UnZipStatus = status;
}

void UnZipThread::Execute() {
    if (hotfix_Execute) {
        return hotfix_Execute.Invoke<void>(this);
    }
    try {
        if (!m_Stream) {
            m_Stream = AutoUpdate::ZipArchiveReader::Open(m_FileName);
            if (!m_Stream) {
                throw Runtime::Exception("zip: not a readable archive: " + m_FileName);
            }
            m_Cnt = static_cast<float>(m_Stream->Length());
        }
        SetStatus(UnZipStatus::uzDoing);
        AutoUpdate::ZipArchiveReader::Entry entry;
        while (m_Stream->NextEntry(entry)) {
            // Compressed bytes consumed, estimated from the share of the entry written.
            const float perByte = entry.size > 0 ? static_cast<float>(entry.compressedSize) / entry.size : 0;
            m_Stream->ExtractEntry(m_ExportDir, m_UnZipBuf, [&](int n) {
                m_Cur += n * perByte;
                std::lock_guard lock(m_Lock);
                m_Process = m_Cnt > 0 ? m_Cur / m_Cnt : 0;
            });
        }
        SetStatus(UnZipStatus::uzOk);
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("[UnZipThread] ") + error.what());
        SetStatus(UnZipStatus::uzFail);
    }
    Abort();
}

void UnZipThread::End() {
    if (hotfix_End) {
        return hotfix_End.Invoke<void>(this);
    }
    m_Stream.reset();
    if (m_UnZipDelete) {
        std::error_code error;
        std::filesystem::remove(m_FileName, error);
    }
    if (m_OnZipedEnd) {
        m_OnZipedEnd(Status() == UnZipStatus::uzOk);
    }
}

}  // namespace Utils
