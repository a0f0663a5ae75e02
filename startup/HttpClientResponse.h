#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "platform/runtime/Delegate.h"
#include "platform/runtime/Value.h"
#include "startup/IHttpClientListener.h"
#include "startup/WebRequest.h"

namespace NsHttpClient {

class WebResponseStream;

// A listener that reads the answer's body on the I/O thread into a fixed buffer, one read at a time,
// with progress and three optional events; subclasses decide where the body goes. The events run on
// the I/O thread (a time-out's error on the main thread), so their handlers must be thread-safe.
class HttpClientResponse : public IHttpClientListener,
                           public std::enable_shared_from_this<HttpClientResponse> {
public:
    using ReadEvent = Runtime::Delegate<void(HttpClientResponse&, int64_t)>;
    using ErrorEvent = Runtime::Delegate<void(HttpClientResponse&, int)>;
    using EndEvent = Runtime::Delegate<void(HttpClientResponse&)>;

    // Milliseconds, the body stream's own read time-out.
    static constexpr int cReadTimeOut = 10000;

    explicit HttpClientResponse(int bufSize);

    void OnStart() override;
    void OnClose() override;
    void OnError(int status) override;
    void OnResponse(const std::shared_ptr<WebResponse>& rep, HttpClient& client) override;
    void OnEnd() override;
    void OnRequesting() override;
    void OnRequested() override;
    HttpListenerStatus Status() const override;
    bool IsEnd() const override;

    float DownProcess() const;
    int64_t ReadBytes() const;
    int64_t MaxReadBytes() const;
    bool IsIngoreMaxReadBytes() const;
    Runtime::Value UserData() const;
    void SetUserData(Runtime::Value value);
    ReadEvent OnReadEvt() const;
    void SetOnReadEvt(ReadEvent value);
    ErrorEvent OnErrorEvt() const;
    void SetOnErrorEvt(ErrorEvent value);
    EndEvent OnEndEvt() const;
    void SetOnEndEvt(EndEvent value);
    void Close();

protected:
    virtual void DoClose();
    // Finishes the result before the end is announced.
    virtual void End();
    // Takes the first n bytes of the buffer; raises a Runtime::Exception when it cannot keep them.
    virtual void Flush(int n);

    std::span<const uint8_t> Chunk(int n) const { return {m_Buf.data(), static_cast<size_t>(n)}; }
    // The answer's status code, 0 before an answer.
    int ResponseStatusCode() const;

private:
    void SetStatus(HttpListenerStatus status);
    void SetDownProcess(float value);
    void BeginRead();
    void OnRead(int64_t n, const WebResult& result);
    void DoFlush(int n);

    TAVRIX_HOOKABLE(HttpClientResponse, "NsHttpClient.HttpClientResponse", IHttpClientListener);
    TAVRIX_HOTFIX_CTOR(int);
    TAVRIX_HOTFIX(OnStart);
    TAVRIX_HOTFIX(OnClose);
    TAVRIX_HOTFIX(OnRequesting);
    TAVRIX_HOTFIX_GET(Status);
    TAVRIX_HOTFIX_GET(IsEnd);
    TAVRIX_HOTFIX_GET(DownProcess);
    TAVRIX_HOTFIX_GET(ReadBytes);
    TAVRIX_HOTFIX_GET(MaxReadBytes);
    TAVRIX_HOTFIX_GET(IsIngoreMaxReadBytes);
    TAVRIX_HOTFIX_GET(UserData);
    TAVRIX_HOTFIX_SET(UserData);
    TAVRIX_HOTFIX(Close);

    // Guards the status, the progress, the events and the answer's objects.
    mutable std::mutex m_Lock;
    ReadEvent m_OnReadEvt;
    ErrorEvent m_OnErrorEvt;
    EndEvent m_OnEndEvt;
    Runtime::Value m_UserData;
    HttpListenerStatus m_Status = HttpListenerStatus::hsNone;
    std::shared_ptr<WebResponseStream> m_OrgStream;
    std::shared_ptr<WebResponse> m_Rep;
    HttpClient* m_Client = nullptr;
    float m_DownProcess = 0;
    std::vector<uint8_t> m_Buf;
    std::atomic<int64_t> m_ReadBytes{0};
    std::atomic<int64_t> m_MaxReadBytes{0};
};

}  // namespace NsHttpClient
