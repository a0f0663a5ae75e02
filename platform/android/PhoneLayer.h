#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Value.h"

namespace Android {

using Arguments = std::vector<Runtime::Value>;

// The phone's Android layer as the engine reaches it: methods of the app's current activity and static
// methods of named classes, called by name. Off a phone no layer is installed and calls reach nothing.
class IPhoneLayer {
public:
    virtual ~IPhoneLayer() = default;

    virtual Runtime::Value CallActivity(const std::string& method, const Arguments& args) = 0;
    virtual Runtime::Value CallStatic(const std::string& className, const std::string& method,
                                      const Arguments& args) = 0;
};

// The layer of this process, installed by whoever hosts the program on a phone (or a test).
class PhoneLayer {
public:
    PhoneLayer() = delete;

    static std::shared_ptr<IPhoneLayer> Current();
    // Null removes it.
    static void Install(std::shared_ptr<IPhoneLayer> layer);

    // The engine's player class, whose static "currentActivity" is the app's activity.
    static const std::string& PlayerClassName();
    // The app's own activity class, with the static methods the app adds.
    static const std::string& ActivityClassName();
};

}  // namespace Android
