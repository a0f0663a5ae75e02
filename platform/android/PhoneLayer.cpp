/*
 * Holds the process-wide phone layer behind a mutex, so it can be installed and fetched from
 * different threads.
 */
#include "platform/android/PhoneLayer.h"

#include <mutex>

namespace Android {

namespace {

struct Installed {
    std::mutex lock;
    std::shared_ptr<IPhoneLayer> layer;
};

Installed& TheLayer() {
    // Built on first use, so static initialisers elsewhere can call in too.
    static Installed installed;
    return installed;
}

}  // namespace

std::shared_ptr<IPhoneLayer> PhoneLayer::Current() {
    Installed& installed = TheLayer();
    const std::lock_guard lock(installed.lock);
    // The returned share keeps a layer alive for its holders after another replaces it.
    return installed.layer;
}

void PhoneLayer::Install(std::shared_ptr<IPhoneLayer> layer) {
    Installed& installed = TheLayer();
    const std::lock_guard lock(installed.lock);
    installed.layer = std::move(layer);
}

const std::string& PhoneLayer::PlayerClassName() {
    static const std::string name = TAVRIX_ANDROID_PLAYER_CLASS;
    return name;
}

const std::string& PhoneLayer::ActivityClassName() {
    static const std::string name = TAVRIX_ANDROID_ACTIVITY_CLASS;
    return name;
}

}  // namespace Android
