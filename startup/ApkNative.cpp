/*
 * Asks the app's activity class for the installed version code and the storage path through static
 * Java calls. Both go through Activity(), which builds the class object on first use and keeps it
 * in m_fee until ResetStatics.
 */
#include "startup/ApkNative.h"

#include "platform/android/PhoneLayer.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Parse.h"

namespace NsLib::ApkUpdate {

const Android::JavaClass& ApkNative::Activity() {
    if (!m_fee) {
        m_fee.emplace(Android::PhoneLayer::ActivityClassName());
    }
    return *m_fee;
}

namespace {

// A null answer becomes empty text, so the cast only sees a real value.
std::string Text(const Runtime::Value& value) {
    return value.IsNull() ? std::string() : value.Cast<std::string>();
}

}  // namespace

int ApkNative::GetCurrentVersionCode() {
    if (hotfix_GetCurrentVersionCode) {
        return hotfix_GetCurrentVersionCode.Invoke<int>();
    }
    const std::string text = Text(Activity().CallStatic("GetCurrentVersionCode"));
    Engine::Debug::Log("current VersionCode: " + text);
    int32_t code = 0;
    return Runtime::TryParseInt32(text, code) ? code : -1;
}

std::string ApkNative::GetSDCardPath() {
    if (hotfix_GetSDCardPath) {
        return hotfix_GetSDCardPath.Invoke<std::string>();
    }
    return Text(Activity().CallStatic("GetSDCardPath"));
}

void ApkNative::ResetStatics() {
    m_fee.reset();
}

}  // namespace NsLib::ApkUpdate
