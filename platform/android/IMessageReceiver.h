#pragma once

#include <string>

namespace Android {

// A component the Android layer addresses by its object's name and a message name, with one text.
class IMessageReceiver {
public:
    virtual ~IMessageReceiver() = default;
    // False when the component has no message of that name.
    virtual bool ReceiveMessage(const std::string& message, const std::string& text) = 0;
};

}  // namespace Android
