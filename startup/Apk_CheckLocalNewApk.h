#pragma once

#include "startup/ApkUpdateBaseState.h"

namespace NsLib::ApkUpdate {

// Looks for the new installer on storage by its expected digest.
class Apk_CheckLocalNewApk final : public ApkUpdateBaseState {
public:
    void Enter(ApkUpdateMonitor& target) override;

private:
    TAVRIX_HOOKABLE(Apk_CheckLocalNewApk, "NsLib.ApkUpdate.Apk_CheckLocalNewApk", ApkUpdateBaseState);
    TAVRIX_HOTFIX(Enter);
};

}  // namespace NsLib::ApkUpdate
