#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/IState.h"
#include "hotupdate/hook/HookSlot.h"
#include "startup/ApkUpdateMonitor.h"
#include "startup/ApkUpdateState.h"
#include "startup/HttpClient.h"

namespace NsLib::ApkUpdate {

// A state of the installer update. Its requests go through the pooled dispatcher; an end report counts
// only for the state's current request, so one disposed before a newer request cannot end the newer.
class ApkUpdateBaseState : public Utils::IState<ApkUpdateState, ApkUpdateMonitor> {
public:
    bool CanEnter(ApkUpdateMonitor& target) override;
    bool CanExit(ApkUpdateMonitor& target) override;
    void Enter(ApkUpdateMonitor& target) override;
    void Exit(ApkUpdateMonitor& target) override;
    void Process(ApkUpdateMonitor& target) override;
    ApkUpdateState Id() const override { return m_Id; }
    void SetId(ApkUpdateState id) override { m_Id = id; }
    virtual void Clear();

protected:
    using Client = std::shared_ptr<NsHttpClient::HttpClient>;
    using OnEnd = void (*)(ApkUpdateBaseState& state, ApkUpdateMonitor& target,
                           NsHttpClient::HttpClient& client, NsHttpClient::HttpListenerStatus status);

    // A JSON document into a text listener; the URL gets the time stamp a plain-HTTP one would.
    void RequestDocument(ApkUpdateMonitor& target, Client& client, const std::string& url, OnEnd onEnd);
    // The body into the file from the offset, ranged when the offset is above 0.
    void RequestFile(ApkUpdateMonitor& target, Client& client, const std::string& url,
                     const std::string& file, int64_t offset, OnEnd onEnd);
    static void Dispose(Client& client);
    // The text of a finished document request, none for any other end.
    static std::optional<std::string> DocumentText(NsHttpClient::HttpClient& client,
                                                   NsHttpClient::HttpListenerStatus status);

    // What may name a file on storage: 32 hexadecimal digits.
    static bool IsUsableMd5(const std::string& md5);

private:
    void Open(ApkUpdateMonitor& target, Client& client, const std::string& url,
              const std::shared_ptr<NsHttpClient::IHttpClientListener>& listener, int64_t offset,
              OnEnd onEnd);

    TAVRIX_HOOKABLE(ApkUpdateBaseState, "NsLib.ApkUpdate.ApkUpdateBaseState");
    TAVRIX_HOTFIX(CanEnter);
    TAVRIX_HOTFIX(CanExit);
    TAVRIX_HOTFIX(Enter);
    TAVRIX_HOTFIX(Exit);
    TAVRIX_HOTFIX(Process);
    TAVRIX_HOTFIX(Clear);

    // Never assigned, as the states are told apart by their registration.
    ApkUpdateState m_Id{};
};

}  // namespace NsLib::ApkUpdate
