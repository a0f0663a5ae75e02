#include "startup/HttpClientResponse.h"

#include <exception>
#include <utility>

#include "startup/HttpClient.h"
#include "startup/WebResponse.h"

namespace NsHttpClient {

HttpClientResponse::HttpClientResponse(int bufSize) : m_Buf(static_cast<size_t>(bufSize > 0 ? bufSize : 1)) {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this, bufSize);
    }
}

void HttpClientResponse::OnStart() {
    if (hotfix_OnStart) {
        return hotfix_OnStart.Invoke<void>(this);
    }
    std::lock_guard lock(m_Lock);
    m_DownProcess = 0;
    m_Status = HttpListenerStatus::hsWating;
}

void HttpClientResponse::OnClose() {
    if (hotfix_OnClose) {
        return hotfix_OnClose.Invoke<void>(this);
    }
    SetStatus(HttpListenerStatus::hsNone);
    DoClose();
}

void HttpClientResponse::OnError(int status) {
    // As at the end: whoever polls for the failure finds its code already reported.
    if (const ErrorEvent handler = OnErrorEvt()) {
        handler(*this, status);
    }
    SetStatus(HttpListenerStatus::hsError);
    DoClose();
}

void HttpClientResponse::OnResponse(const std::shared_ptr<WebResponse>& rep, HttpClient& client) {
    if (!rep) {
        OnError(-1);
        return;
    }
    try {
        {
            std::lock_guard lock(m_Lock);
            m_Rep = rep;
            m_Client = &client;
            m_Status = HttpListenerStatus::hsDoing;
        }
        const std::shared_ptr<WebResponseStream> stream = rep->GetResponseStream();
        if (!stream) {
            OnError(-1);
            return;
        }
        if (stream->CanTimeout()) {
            stream->SetReadTimeout(cReadTimeOut);
        }
        {
            std::lock_guard lock(m_Lock);
            m_OrgStream = stream;
        }
        const int64_t length = rep->ContentLength();
        m_MaxReadBytes.exchange(length);
        if (length == -1 || length > 0) {
            BeginRead();
        } else {
            OnEnd();
            DoClose();
        }
    } catch (const std::exception&) {
        OnError(-1);
    }
}

void HttpClientResponse::OnEnd() {
    SetDownProcess(1);
    End();
    if (const EndEvent handler = OnEndEvt()) {
        handler(*this);
    }
    SetStatus(HttpListenerStatus::hsDone);
}

void HttpClientResponse::OnRequesting() {
    if (hotfix_OnRequesting) {
        return hotfix_OnRequesting.Invoke<void>(this);
    }
    SetStatus(HttpListenerStatus::hsRequesting);
}

void HttpClientResponse::OnRequested() {
    SetStatus(HttpListenerStatus::hsRequested);
}

HttpListenerStatus HttpClientResponse::Status() const {
    if (hotfix_get_Status) {
        return hotfix_get_Status.Invoke<HttpListenerStatus>(this);
    }
    std::lock_guard lock(m_Lock);
    return m_Status;
}

bool HttpClientResponse::IsEnd() const {
    if (hotfix_get_IsEnd) {
        return hotfix_get_IsEnd.Invoke<bool>(this);
    }
    const HttpListenerStatus status = Status();
    return status == HttpListenerStatus::hsError || status == HttpListenerStatus::hsDone ||
           status == HttpListenerStatus::hsClosed;
}

float HttpClientResponse::DownProcess() const {
    if (hotfix_get_DownProcess) {
        return hotfix_get_DownProcess.Invoke<float>(this);
    }
    std::lock_guard lock(m_Lock);
    return m_DownProcess;
}

int64_t HttpClientResponse::ReadBytes() const {
    if (hotfix_get_ReadBytes) {
        return hotfix_get_ReadBytes.Invoke<int64_t>(this);
    }
    return m_ReadBytes.load();
}

int64_t HttpClientResponse::MaxReadBytes() const {
    if (hotfix_get_MaxReadBytes) {
        return hotfix_get_MaxReadBytes.Invoke<int64_t>(this);
    }
    return m_MaxReadBytes.load();
}

bool HttpClientResponse::IsIngoreMaxReadBytes() const {
    if (hotfix_get_IsIngoreMaxReadBytes) {
        return hotfix_get_IsIngoreMaxReadBytes.Invoke<bool>(this);
    }
    return MaxReadBytes() == -1;
}

Runtime::Value HttpClientResponse::UserData() const {
    if (hotfix_get_UserData) {
        return hotfix_get_UserData.Invoke<Runtime::Value>(this);
    }
    std::lock_guard lock(m_Lock);
    return m_UserData;
}

void HttpClientResponse::SetUserData(Runtime::Value value) {
    if (hotfix_set_UserData) {
        return hotfix_set_UserData.Invoke<void>(this, value);
    }
    std::lock_guard lock(m_Lock);
    m_UserData = std::move(value);
}

HttpClientResponse::ReadEvent HttpClientResponse::OnReadEvt() const {
    std::lock_guard lock(m_Lock);
    return m_OnReadEvt;
}

void HttpClientResponse::SetOnReadEvt(ReadEvent value) {
    std::lock_guard lock(m_Lock);
    m_OnReadEvt = std::move(value);
}

HttpClientResponse::ErrorEvent HttpClientResponse::OnErrorEvt() const {
    std::lock_guard lock(m_Lock);
    return m_OnErrorEvt;
}

void HttpClientResponse::SetOnErrorEvt(ErrorEvent value) {
    std::lock_guard lock(m_Lock);
    m_OnErrorEvt = std::move(value);
}

HttpClientResponse::EndEvent HttpClientResponse::OnEndEvt() const {
    std::lock_guard lock(m_Lock);
    return m_OnEndEvt;
}

void HttpClientResponse::SetOnEndEvt(EndEvent value) {
    std::lock_guard lock(m_Lock);
    m_OnEndEvt = std::move(value);
}

void HttpClientResponse::Close() {
    if (hotfix_Close) {
        return hotfix_Close.Invoke<void>(this);
    }
    OnClose();
}

void HttpClientResponse::DoClose() {
    std::shared_ptr<WebResponseStream> stream;
    std::shared_ptr<WebResponse> rep;
    {
        std::lock_guard lock(m_Lock);
        stream = std::move(m_OrgStream);
        rep = std::move(m_Rep);
        m_Client = nullptr;
    }
    if (stream) {
        stream->Close();
    }
    if (rep) {
        rep->Close();
    }
}

void HttpClientResponse::End() {}

void HttpClientResponse::Flush(int) {}

int HttpClientResponse::ResponseStatusCode() const {
    std::lock_guard lock(m_Lock);
    return m_Rep ? m_Rep->StatusCode() : 0;
}

void HttpClientResponse::SetStatus(HttpListenerStatus status) {
    std::lock_guard lock(m_Lock);
    m_Status = status;
}

void HttpClientResponse::SetDownProcess(float value) {
    std::lock_guard lock(m_Lock);
    m_DownProcess = value;
}

void HttpClientResponse::BeginRead() {
    std::shared_ptr<WebResponseStream> stream;
    {
        std::lock_guard lock(m_Lock);
        stream = m_OrgStream;
    }
    // Closed meanwhile: the read loop ends here.
    if (!stream) {
        return;
    }
    stream->BeginRead(
        m_Buf, [self = shared_from_this()](int64_t n, const WebResult& result) { self->OnRead(n, result); });
}

void HttpClientResponse::OnRead(int64_t n, const WebResult& result) {
    try {
        HttpClient* client = nullptr;
        {
            std::lock_guard lock(m_Lock);
            client = m_Client;
        }
        if (client) {
            client->ResetReadTimeOut();
        }
        if (result.Failed()) {
            OnError(-1);
            return;
        }
        if (n <= 0) {
            // A body shorter than announced leaves the request to the client's count-downs.
            if (IsIngoreMaxReadBytes() && n == 0) {
                DoFlush(0);
            }
            DoClose();
            return;
        }
        DoFlush(static_cast<int>(n));
        const int64_t total = m_ReadBytes.fetch_add(n) + n;
        if (!IsIngoreMaxReadBytes() && total >= MaxReadBytes()) {
            DoClose();
            return;
        }
        BeginRead();
    } catch (const std::exception&) {
        OnError(-1);
    }
}

void HttpClientResponse::DoFlush(int n) {
    const int64_t total = m_ReadBytes.load() + n;
    if (n == 0 && IsIngoreMaxReadBytes()) {
        SetDownProcess(1);
        OnEnd();
    } else {
        const int64_t length = MaxReadBytes();
        const bool complete = length != -1 && total >= length;
        SetDownProcess(complete      ? 1.0f
                       : length >= 1 ? static_cast<float>(static_cast<double>(total) / length)
                                     : 0.0f);
        if (n >= 1) {
            Flush(n);
        }
        if (complete) {
            OnEnd();
        }
    }
    if (const ReadEvent handler = OnReadEvt()) {
        handler(*this, total);
    }
}

}  // namespace NsHttpClient
