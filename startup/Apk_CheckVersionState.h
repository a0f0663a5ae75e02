#pragma once

#include "startup/ApkUpdateBaseState.h"

namespace NsLib::ApkUpdate {

// Asks for the newest installer's version and compares it with the installed one.
class Apk_CheckVersionState final : public ApkUpdateBaseState {
public:
    void Enter(ApkUpdateMonitor& target) override;

private:
    static void OnEnd(ApkUpdateBaseState& state, ApkUpdateMonitor& target, NsHttpClient::HttpClient& client,
                      NsHttpClient::HttpListenerStatus status);

    TAVRIX_HOOKABLE(Apk_CheckVersionState, "NsLib.ApkUpdate.Apk_CheckVersionState", ApkUpdateBaseState);
    TAVRIX_HOTFIX(Enter);

    Client m_Https;
};

}  // namespace NsLib::ApkUpdate
