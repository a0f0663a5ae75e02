#pragma once

#include <cstdint>
#include <string>

#include "startup/ApkUpdateBaseState.h"

namespace NsLib::ApkUpdate {

// Checks the patch archive on storage against its record and downloads it, resuming a partial one.
// An archive moves on only with the patch's digest.
class Apk_CheckLocalNewZip final : public ApkUpdateBaseState {
public:
    void Enter(ApkUpdateMonitor& target) override;
    void Exit(ApkUpdateMonitor& target) override;
    void Clear() override;

private:
    void Check(ApkUpdateMonitor& target, const std::string& path, const std::string& recordPath);
    void Download(ApkUpdateMonitor& target, const std::string& path, const std::string& recordPath,
                  int64_t offset);
    // A complete archive: on with the patch's digest, otherwise deleted with its record.
    static void Verify(ApkUpdateMonitor& target, const std::string& path);
    static void OnEnd(ApkUpdateBaseState& state, ApkUpdateMonitor& target, NsHttpClient::HttpClient& client,
                      NsHttpClient::HttpListenerStatus status);

    TAVRIX_HOOKABLE(Apk_CheckLocalNewZip, "NsLib.ApkUpdate.Apk_CheckLocalNewZip", ApkUpdateBaseState);
    TAVRIX_HOTFIX(Enter);
    TAVRIX_HOTFIX(Clear);
    TAVRIX_HOTFIX(Check);
    TAVRIX_HOTFIX(Download);

    Client m_Http;
    // The archive the running download writes.
    std::string m_Path;
};

}  // namespace NsLib::ApkUpdate
