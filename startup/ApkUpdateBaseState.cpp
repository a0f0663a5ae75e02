/*
 * Supplies the default behaviour of the update states and their shared request handling. The state
 * callbacks do nothing beyond their hotfix slots, and CanEnter and CanExit otherwise allow the
 * change. RequestDocument and RequestFile each build a listener and meet in Open, which stores the
 * client in the caller's slot and reports its end through onEnd. Dispose empties that same slot.
 */
#include "startup/ApkUpdateBaseState.h"

#include "platform/engine/Ptr.h"
#include "platform/runtime/Text.h"
#include "startup/HttpClientFileStream.h"
#include "startup/HttpClientStrResponse.h"
#include "startup/HttpHelper.h"
#include "startup/UpdateFileName.h"

namespace NsLib::ApkUpdate {

namespace {

constexpr float cTimeOut = 5;
constexpr int cTextBuffer = 1024;
constexpr int cFileBuffer = 4096;

}  // namespace

bool ApkUpdateBaseState::CanEnter(ApkUpdateMonitor& target) {
    if (hotfix_CanEnter) {
        return hotfix_CanEnter.Invoke<bool>(this, target);
    }
    return true;
}

bool ApkUpdateBaseState::CanExit(ApkUpdateMonitor& target) {
    if (hotfix_CanExit) {
        return hotfix_CanExit.Invoke<bool>(this, target);
    }
    return true;
}

void ApkUpdateBaseState::Enter(ApkUpdateMonitor& target) {
    if (hotfix_Enter) {
        return hotfix_Enter.Invoke<void>(this, target);
    }
}

void ApkUpdateBaseState::Exit(ApkUpdateMonitor& target) {
    if (hotfix_Exit) {
        return hotfix_Exit.Invoke<void>(this, target);
    }
}

void ApkUpdateBaseState::Process(ApkUpdateMonitor& target) {
    if (hotfix_Process) {
        return hotfix_Process.Invoke<void>(this, target);
    }
}

void ApkUpdateBaseState::Clear() {
    if (hotfix_Clear) {
        return hotfix_Clear.Invoke<void>(this);
    }
}

void ApkUpdateBaseState::RequestDocument(ApkUpdateMonitor& target, Client& client, const std::string& url,
                                         OnEnd onEnd) {
    Open(target, client, NsHttpClient::HttpHelper::AddTimeStamp(url),
         std::make_shared<NsHttpClient::HttpClientStrResponse>(cTextBuffer), 0, onEnd);
}

void ApkUpdateBaseState::RequestFile(ApkUpdateMonitor& target, Client& client, const std::string& url,
                                     const std::string& file, int64_t offset, OnEnd onEnd) {
    Open(target, client, url, std::make_shared<NsHttpClient::HttpClientFileStream>(file, offset, cFileBuffer),
         offset, onEnd);
}

void ApkUpdateBaseState::Open(ApkUpdateMonitor& target, Client& client, const std::string& url,
                              const std::shared_ptr<NsHttpClient::IHttpClientListener>& listener,
                              int64_t offset, OnEnd onEnd) {
    using NsHttpClient::HttpHelper;
    // The monitor can be gone by the time the request ends, so the callback tests this pointer
    // before it uses it.
    const Engine::Ptr<ApkUpdateMonitor> monitor(&target);
    // The client slot outlives the request: the states live in the process-wide state map.
    Client* slot = &client;
    const HttpHelper::OnEndCallback ended = [this, monitor, slot, onEnd](
                                                NsHttpClient::HttpClient& ending,
                                                NsHttpClient::HttpListenerStatus status) {
        // If request A was disposed and B now fills the slot, a late end of A finds B there and is
        // dropped.
        if (slot->get() != &ending) {
            return;
        }
        // Emptied before onEnd runs, so onEnd can start the next request in the same slot without
        // losing it.
        slot->reset();
        if (monitor) {
            onEnd(*this, *monitor, ending, status);
        }
    };
    client = offset > 0 ? HttpHelper::OpenUrl(url, listener, offset, ended, {}, cTimeOut, cTimeOut)
                        : HttpHelper::OpenUrl(url, listener, ended, {}, cTimeOut, cTimeOut);
}

void ApkUpdateBaseState::Dispose(Client& client) {
    // The slot is null before the client is disposed, so an end reported during Dispose fails the
    // comparison in Open and never reaches onEnd. An empty slot is left as it is.
    if (const Client running = std::exchange(client, nullptr)) {
        running->Dispose();
    }
}

std::optional<std::string> ApkUpdateBaseState::DocumentText(NsHttpClient::HttpClient& client,
                                                            NsHttpClient::HttpListenerStatus status) {
    // The cast gives null for a listener of another kind, such as that of a file request. A
    // finished but empty document still returns a value, unlike a failed one.
    const auto text = std::dynamic_pointer_cast<NsHttpClient::HttpClientStrResponse>(client.Listener());
    if (status != NsHttpClient::HttpListenerStatus::hsDone || !text) {
        return std::nullopt;
    }
    return text->Txt();
}

bool ApkUpdateBaseState::IsUsableMd5(const std::string& md5) {
    return AutoUpdate::UpdateFileName::IsMd5(md5);
}

}  // namespace NsLib::ApkUpdate
