#pragma once

#include <string>

#include "platform/runtime/Errors.h"

namespace Script {

// An exception thrown by managed code, or a managed error the runtime raised (a rejected image, a
// type that does not load), carried into C++ with its managed type's full name and message.
class ManagedException : public Runtime::Exception {
public:
    ManagedException(std::string typeName, const std::string& message)
        : Runtime::Exception(message), m_typeName(std::move(typeName)) {}
    const char* TypeName() const noexcept override { return m_typeName.c_str(); }

private:
    std::string m_typeName;
};

}  // namespace Script
