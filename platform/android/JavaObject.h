#pragma once

#include <memory>
#include <string>

#include "platform/android/PhoneLayer.h"

namespace Android {

// The app's activity as an object of the Android layer; unbound off a phone, where calls answer null.
class JavaObject {
public:
    JavaObject() = default;
    explicit JavaObject(std::shared_ptr<IPhoneLayer> layer) : m_layer(std::move(layer)) {}

    bool IsBound() const { return m_layer != nullptr; }
    Runtime::Value Call(const std::string& method, const Arguments& args = {}) const;

private:
    std::shared_ptr<IPhoneLayer> m_layer;
};

}  // namespace Android
