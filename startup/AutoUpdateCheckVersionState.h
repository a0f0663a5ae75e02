#pragma once

#include <string>

#include "startup/AutoUpdateBaseState.h"
#include "startup/HttpClient.h"

namespace AutoUpdate {

// Fetches the server's "version.txt" and decides whether anything is to update.
class AutoUpdateCheckVersionState final : public AutoUpdateBaseState {
public:
    void Enter(AutoUpdateMgr& target) override;

    // The address joined with "version.txt"; a plain-HTTP address gets "?time=" and the current ticks.
    static std::string VersionUrl(const std::string& address);

private:
    void OnEnd(AutoUpdateMgr& target, NsHttpClient::HttpClient& client,
               NsHttpClient::HttpListenerStatus status);
    void DoVersionTxt(AutoUpdateMgr& target, const std::string& text);

    TAVRIX_HOOKABLE(AutoUpdateCheckVersionState, "AutoUpdate.AutoUpdateCheckVersionState",
                    AutoUpdateBaseState);
    TAVRIX_HOTFIX(Enter);
    TAVRIX_HOTFIX(VersionUrl);
    TAVRIX_HOTFIX(DoVersionTxt);
};

}  // namespace AutoUpdate
