#include "startup/HttpClientFileStream.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/runtime/Errors.h"
#include "startup/WebResponse.h"

namespace NsHttpClient {

namespace {

int64_t FileLength(const std::string& fileName) {
    std::error_code error;
    const auto length = std::filesystem::file_size(fileName, error);
    return error ? 0 : static_cast<int64_t>(length);
}

}  // namespace

HttpClientFileStream::HttpClientFileStream(const std::string& fileName, int64_t process, int bufSize)
    : HttpClientResponse(bufSize),
      m_WriteFileName(fileName),
      m_Process(fileName.empty() ? std::max<int64_t>(process, 0)
                                 : std::clamp<int64_t>(process, 0, FileLength(fileName))) {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this, fileName, process, bufSize);
    }
}

int64_t HttpClientFileStream::StartPos() const {
    if (hotfix_get_StartPos) {
        return hotfix_get_StartPos.Invoke<int64_t>(this);
    }
    std::lock_guard lock(m_StreamLock);
    return m_Process;
}

std::string HttpClientFileStream::WriteFileName() const {
    if (hotfix_get_WriteFileName) {
        return hotfix_get_WriteFileName.Invoke<std::string>(this);
    }
    std::lock_guard lock(m_StreamLock);
    return m_WriteFileName;
}

void HttpClientFileStream::OnResponse(const std::shared_ptr<WebResponse>& rep, HttpClient& client) {
    if (rep && rep->StatusCode() == 206 && rep->ContentRangeStart() != StartPos()) {
        // Written from the offset, the bytes of any other range would land in the wrong place.
        rep->Close();
        OnError(-1);
        return;
    }
    HttpClientResponse::OnResponse(rep, client);
}

void HttpClientFileStream::DoClose() {
    HttpClientResponse::DoClose();
    std::lock_guard lock(m_StreamLock);
    m_Stream.reset();
}

void HttpClientFileStream::Flush(int n) {
    std::lock_guard lock(m_StreamLock);
    if (m_WriteFileName.empty()) {
        return;
    }
    if (!m_Stream) {
        Open();
    }
    const std::span<const uint8_t> chunk = Chunk(n);
    if (std::fwrite(chunk.data(), 1, chunk.size(), m_Stream.get()) != chunk.size() ||
        std::fflush(m_Stream.get()) != 0 || ::fsync(::fileno(m_Stream.get())) != 0) {
        throw Runtime::Exception("HttpClientFileStream: cannot write " + m_WriteFileName);
    }
}

void HttpClientFileStream::End() {
    std::lock_guard lock(m_StreamLock);
    if (m_Stream || m_WriteFileName.empty()) {
        return;
    }
    // No chunk opened the file: an older file must still end where this body would have begun.
    TakeWholeBodyOn200();
    std::error_code error;
    if (!std::filesystem::exists(m_WriteFileName, error)) {
        return;
    }
    if (FileLength(m_WriteFileName) < m_Process) {
        throw Runtime::Exception("HttpClientFileStream: cannot open " + m_WriteFileName + " at " +
                                 std::to_string(m_Process));
    }
    std::filesystem::resize_file(m_WriteFileName, static_cast<uintmax_t>(m_Process), error);
    if (error) {
        throw Runtime::Exception("HttpClientFileStream: cannot write " + m_WriteFileName);
    }
}

void HttpClientFileStream::TakeWholeBodyOn200() {
    if (m_Process > 0 && ResponseStatusCode() == 200) {
        m_Process = 0;
    }
}

void HttpClientFileStream::Open() {
    TakeWholeBodyOn200();
    if (m_Process == 0) {
        m_Stream.reset(std::fopen(m_WriteFileName.c_str(), "wb"));
    } else if (FileLength(m_WriteFileName) >= m_Process) {
        m_Stream.reset(std::fopen(m_WriteFileName.c_str(), "r+b"));
        if (m_Stream && (::ftruncate(::fileno(m_Stream.get()), m_Process) != 0 ||
                         std::fseek(m_Stream.get(), 0, SEEK_END) != 0)) {
            m_Stream.reset();
        }
    }
    // A file that shrank below the offset since the request began would leave a gap.
    if (!m_Stream) {
        throw Runtime::Exception("HttpClientFileStream: cannot open " + m_WriteFileName + " at " +
                                 std::to_string(m_Process));
    }
}

}  // namespace NsHttpClient
