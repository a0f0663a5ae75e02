#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "hotupdate/hook/HookSlot.h"
#include "startup/HttpClientResponse.h"

namespace NsHttpClient {

// Writes the body into a file from a resume offset, flushed to storage after every chunk. The file
// never gets a gap or a stale tail: the offset is at most the file's length (the length it falls back
// to, reported by StartPos), the tail after it is cut, and a 200 to a ranged request, which carries
// the whole body, writes from byte 0. A 206 whose range starts elsewhere than the offset is refused,
// and an empty body still ends the file where the body would have begun.
class HttpClientFileStream : public HttpClientResponse {
public:
    HttpClientFileStream(const std::string& fileName, int64_t process, int bufSize);

    void OnResponse(const std::shared_ptr<WebResponse>& rep, HttpClient& client) override;

    int64_t StartPos() const;
    std::string WriteFileName() const;

protected:
    void DoClose() override;
    void End() override;
    void Flush(int n) override;

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    void Open();
    // A 200 carries the whole body, which starts at byte 0 whatever was asked for.
    void TakeWholeBodyOn200();

    TAVRIX_HOOKABLE(HttpClientFileStream, "NsHttpClient.HttpClientFileStream", HttpClientResponse);
    TAVRIX_HOTFIX_CTOR(const std::string&, int64_t, int);
    TAVRIX_HOTFIX_GET(StartPos);
    TAVRIX_HOTFIX_GET(WriteFileName);

    std::string m_WriteFileName;
    std::unique_ptr<std::FILE, FileCloser> m_Stream;
    int64_t m_Process;
    mutable std::mutex m_StreamLock;
};

}  // namespace NsHttpClient
