/*
 * Lends pooled HTTP clients to callers and drives their callbacks from a timer. OpenUrl takes a
 * client from the pool, stores the callbacks in its user data, starts it and appends it to the
 * running list. OnTimerEvent visits the front of that list, moves clients still running to the
 * back, and reports the end of finished ones before InPool takes them. The list is changed here
 * without a lock, so these calls belong on the thread that ticks the timer. A method with a hotfix
 * slot hands its whole call to the hotfix when one is set.
 */
#include "startup/HttpHelper.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <utility>

#include "foundation/Timer.h"
#include "foundation/TimerMgr.h"
#include "startup/WebRequestThread.h"

namespace NsHttpClient {

namespace {

// Bounds the clients visited in one tick. With 12 clients that all keep running, each has had a
// visit by the third tick.
constexpr int cVisitsPerTick = 5;
// 100-nanosecond intervals from 0001-01-01 to 1970-01-01.
constexpr int64_t cUnixEpochTicks = 621355968000000000;

// The unsigned parameter keeps bytes above 127 within the range std::isalnum accepts; a negative
// value would be undefined behaviour.
bool IsFormSafe(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Works on bytes, not characters, and writes an escape as two uppercase hex digits: '&' is 0x26,
// so "a b&c" becomes "a+b%26c".
std::string FormEncode(const std::string& text) {
    static constexpr char cHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const unsigned char c : text) {
        if (IsFormSafe(c)) {
            encoded += static_cast<char>(c);
        } else if (c == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += cHex[c >> 4];
            encoded += cHex[c & 0xF];
        }
    }
    return encoded;
}

}  // namespace

struct HttpHelper::State {
    // Made after the I/O thread, so at exit the clients go while the thread still runs.
    State() { WebRequestThread::Instance(); }
    ~State() {
        while (HttpClient::ListNode* node = m_LinkList.First()) {
            // Client and node refer to each other. Moving the pointer out breaks that cycle and
            // keeps the client alive through the removal and Clear. Clients are not stored in the
            // pool here, since it is destroyed right after.
            const std::shared_ptr<HttpClient> client = std::move(node->Value);
            m_LinkList.Remove(*node);
            client->Clear();
        }
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    Utils::ObjectPool<HttpClient> m_Pool;
    bool m_InitPool = false;
    NsLib::ResMgr::LinkedList<std::shared_ptr<HttpClient>> m_LinkList;
    std::shared_ptr<ITimer> m_Timer;
};

HttpHelper::State& HttpHelper::Statics() {
    static State state;
    return state;
}

std::shared_ptr<HttpClient> HttpHelper::OpenUrl(const std::string& url,
                                                const std::shared_ptr<IHttpClientListener>& listener,
                                                const OnEndCallback& OnEnd,
                                                const OnProcessCallback& OnProcess, float connectTimeOut,
                                                float readTimeOut, const std::string& postStr,
                                                bool isKeepAlive, const HttpClient::Certificates& certs) {
    if (hotfix_OpenUrl_0) {
        return hotfix_OpenUrl_0.Invoke<std::shared_ptr<HttpClient>>(
            url, listener, OnEnd, OnProcess, connectTimeOut, readTimeOut, postStr, isKeepAlive, certs);
    }
    if (url.empty() || !listener) {
        return nullptr;
    }
    return OpenUrl(url, listener, 0, OnEnd, OnProcess, connectTimeOut, readTimeOut, postStr, isKeepAlive,
                   certs);
}

std::shared_ptr<HttpClient> HttpHelper::OpenUrl(const std::string& url,
                                                const std::shared_ptr<IHttpClientListener>& listener,
                                                int64_t filePos, const OnEndCallback& OnEnd,
                                                const OnProcessCallback& OnProcess, float connectTimeOut,
                                                float readTimeOut, const std::string& postStr,
                                                bool isKeepAlive, const HttpClient::Certificates& certs) {
    if (hotfix_OpenUrl_1) {
        return hotfix_OpenUrl_1.Invoke<std::shared_ptr<HttpClient>>(url, listener, filePos, OnEnd, OnProcess,
                                                                    connectTimeOut, readTimeOut, postStr,
                                                                    isKeepAlive, certs);
    }
    if (filePos < 0 || !listener || url.empty()) {
        return nullptr;
    }
    const std::shared_ptr<HttpClient> client = CreateHttpClient();
    // The callbacks travel in the client's user data, where OnTimerEvent finds them from the list
    // node alone. Without callbacks the value is null and the tick reports nothing.
    if (OnEnd || OnProcess) {
        auto holder = std::make_shared<HttpClientCallBack>();
        holder->OnEnd = OnEnd;
        holder->OnProcess = OnProcess;
        client->SetUserData(Runtime::Value::Box(std::move(holder)));
    } else {
        client->SetUserData({});
    }
    // The body decides the method: the request is a GET unless GeneratorPostBuf made a body from
    // postStr.
    const HttpClient::Bytes body = HttpClient::GeneratorPostBuf(HttpClientType::httpPost, postStr);
    client->Init(url, listener, filePos, connectTimeOut, readTimeOut,
                 body ? HttpClientType::httpPost : HttpClientType::httpGet, body, isKeepAlive, certs);
    const std::shared_ptr<HttpClient::ListNode> node = client->LinkNode();
    // The node owns the client while it runs, so the request goes on even if the caller drops the
    // returned pointer. Linking comes after Init, so an exception there leaves nothing in the
    // running list.
    node->Value = client;
    Statics().m_LinkList.AddLast(node);
    return client;
}

std::shared_ptr<HttpClient> HttpHelper::CreateHttpClient() {
    if (hotfix_CreateHttpClient) {
        return hotfix_CreateHttpClient.Invoke<std::shared_ptr<HttpClient>>();
    }
    InitPool();
    // Without the timer a listed client would never be visited, reported or returned to the pool.
    InitTimer();
    std::shared_ptr<HttpClient> client = Statics().m_Pool.GetObject();
    client->Clear();
    client->SetIsUsedPool(true);
    return client;
}

void HttpHelper::InPool(const std::shared_ptr<HttpClient>& client) {
    if (hotfix_InPool) {
        return hotfix_InPool.Invoke<void>(client);
    }
    if (!client) {
        return;
    }
    // Drops the callback holder, so a client waiting in the pool does not keep the callbacks'
    // captures alive. The client must already be out of the running list, because nothing here
    // unlinks it.
    client->SetUserData({});
    client->Clear();
    Statics().m_Pool.Store(client);
}

void HttpHelper::InitPool() {
    if (hotfix_InitPool) {
        return hotfix_InitPool.Invoke<void>();
    }
    State& state = Statics();
    if (!state.m_InitPool) {
        state.m_InitPool = true;
        state.m_Pool.Init(0, nullptr, nullptr);
    }
}

void HttpHelper::InitTimer() {
    if (hotfix_InitTimer) {
        return hotfix_InitTimer.Invoke<void>();
    }
    State& state = Statics();
    if (!state.m_Timer) {
        state.m_Timer = TimerMgr::Instance().CreateTimer(0, true, true);
        state.m_Timer->AddListener(::OnTimerEvent(&HttpHelper::OnTimerEvent));
    }
}

int HttpHelper::PoolCount() {
    if (hotfix_get_PoolCount) {
        return hotfix_get_PoolCount.Invoke<int>();
    }
    return Statics().m_Pool.Count();
}

int HttpHelper::RunCount() {
    if (hotfix_get_RunCount) {
        return hotfix_get_RunCount.Invoke<int>();
    }
    return Statics().m_LinkList.Count();
}

// Takes back the running clients without calling OnProcess or OnEnd, so callers waiting for an end
// are not told.
void HttpHelper::OnAppExit() {
    if (hotfix_OnAppExit) {
        return hotfix_OnAppExit.Invoke<void>();
    }
    auto& list = Statics().m_LinkList;
    while (HttpClient::ListNode* node = list.First()) {
        const std::shared_ptr<HttpClient> client = std::move(node->Value);
        list.Remove(*node);
        InPool(client);
    }
}

std::string HttpHelper::GetTimeStampStr() {
    if (hotfix_GetTimeStampStr) {
        return hotfix_GetTimeStampStr.Invoke<std::string>();
    }
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    // Counts in 100-nanosecond steps: one second after the Unix epoch adds 10000000 and gives
    // 621355968010000000.
    const auto sinceUnix =
        std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return std::to_string(cUnixEpochTicks + sinceUnix.count());
}

std::string HttpHelper::AddTimeStamp(const std::string& url) {
    if (hotfix_AddTimeStamp) {
        return hotfix_AddTimeStamp.Invoke<std::string>(url);
    }
    // An https URL comes back unchanged, without a time stamp.
    if (IsHttps(url)) {
        return url;
    }
    // A '?' after the first character means a query is already there: "a" gains "?t=", while
    // "a?b=1" gains "&t=".
    return url + (url.find('?', 1) == std::string::npos ? "?t=" : "&t=") + GetTimeStampStr();
}

bool HttpHelper::IsHttps(const std::string& url) {
    constexpr std::string_view https = "https://";
    // The size test comes first, because std::equal reads as many characters of the URL as the
    // prefix has. Only the URL's side is lowered, the prefix being lowercase already.
    return url.size() >= https.size() &&
           std::equal(https.begin(), https.end(), url.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

std::string HttpHelper::GeneratorPostString(const std::optional<std::vector<std::string>>& keyValues) {
    if (hotfix_GeneratorPostString) {
        return hotfix_GeneratorPostString.Invoke<std::string>(keyValues);
    }
    if (!keyValues || keyValues->size() < 2) {
        return {};
    }
    std::string body;
    // Stops before a last key without a value: {"a", "1", "b"} gives "a=1".
    for (size_t i = 0; i + 1 < keyValues->size(); i += 2) {
        if (i > 0) {
            body += '&';
        }
        body += FormEncode((*keyValues)[i]) + '=' + FormEncode((*keyValues)[i + 1]);
    }
    return body;
}

void HttpHelper::ResetStatics() {
    State& state = Statics();
    // Must run before the pool is cleared, since it puts the running clients into the pool.
    OnAppExit();
    state.m_Pool.Clear();
    state.m_InitPool = false;
    if (const std::shared_ptr<ITimer> timer = std::exchange(state.m_Timer, nullptr)) {
        timer->Dispose();
    }
}

void HttpHelper::OnTimerEvent(Timer& timer, float elapsed) {
    if (hotfix_OnTimerEvent) {
        return hotfix_OnTimerEvent.Invoke<void>(timer, elapsed);
    }
    auto& list = Statics().m_LinkList;
    // Fixed before the loop, because clients still running go to the back of the same list: with
    // three of them there are three visits, and none gets a second one in this tick.
    const int visits = std::min(list.Count(), cVisitsPerTick);
    HttpClient::ListNode* node = list.First();
    for (int i = 0; node && i < visits; ++i) {
        // Read before the node is unlinked or moved, as either changes what follows it.
        HttpClient::ListNode* const next = node->Next();
        // This copy keeps the client alive after the node gives up its own pointer below.
        const std::shared_ptr<HttpClient> client = node->Value;
        const std::shared_ptr<IHttpClientListener> listener = client->Listener();
        const Runtime::Value userData = client->UserData();
        const auto holder =
            userData.IsNull() ? nullptr : userData.Cast<std::shared_ptr<HttpClientCallBack>>();
        // A client without a listener counts as ended; having no status to ask for, it reports
        // hsClosed and no progress.
        if (!listener || listener->IsEnd()) {
            if (holder && listener) {
                // A client that ended between two visits still gets a progress call before its end
                // is reported.
                if (holder->OnProcess) {
                    holder->OnProcess(*client);
                }
                if (holder->OnEnd) {
                    holder->OnEnd(*client, listener->Status());
                }
            } else if (holder && holder->OnEnd) {
                holder->OnEnd(*client, HttpListenerStatus::hsClosed);
            }
            // The handlers have run by now, while the client was still listed and uncleared, so
            // they could read it and RunCount still included it. InPool comes last because it
            // wipes the client.
            node->Value = nullptr;
            list.Remove(*node);
            InPool(client);
        } else {
            if (holder && holder->OnProcess) {
                holder->OnProcess(*client);
            }
            // Going to the back gives clients beyond the visit limit their turn in the next tick.
            // The shared pointer holds the node while it is in no list.
            const std::shared_ptr<HttpClient::ListNode> moved = client->LinkNode();
            list.Remove(*moved);
            list.AddLast(moved);
        }
        node = next;
    }
}

}  // namespace NsHttpClient
