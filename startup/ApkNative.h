#pragma once

#include <optional>
#include <string>

#include "hotupdate/hook/HookSlot.h"
#include "platform/android/JavaClass.h"

namespace NsLib::ApkUpdate {

// What the app's activity class tells of the installed app.
class ApkNative {
public:
    ApkNative() = delete;

    // -1 when the activity's answer is not a decimal integer.
    static int GetCurrentVersionCode();
    static std::string GetSDCardPath();

protected:
    // For test fixtures only: the class is looked up again on the next call.
    static void ResetStatics();

private:
    static const Android::JavaClass& Activity();

    TAVRIX_HOOKABLE(ApkNative, "NsLib.ApkUpdate.ApkNative");
    TAVRIX_HOTFIX(GetCurrentVersionCode);
    TAVRIX_HOTFIX(GetSDCardPath);

    static inline std::optional<Android::JavaClass> m_fee;
};

}  // namespace NsLib::ApkUpdate
