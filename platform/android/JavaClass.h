#pragma once

#include <memory>
#include <string>

#include "platform/android/JavaObject.h"
#include "platform/android/PhoneLayer.h"

namespace Android {

// A class of the Android layer by name. Made off a phone it stays unbound: its calls answer null.
class JavaClass {
public:
    JavaClass() = default;
    explicit JavaClass(std::string className);

    const std::string& ClassName() const { return m_className; }
    bool IsBound() const { return m_layer != nullptr; }

    Runtime::Value CallStatic(const std::string& method, const Arguments& args = {}) const;
    // The player class's "currentActivity": the app's activity.
    JavaObject CurrentActivity() const;

private:
    std::string m_className;
    std::shared_ptr<IPhoneLayer> m_layer;
};

}  // namespace Android
