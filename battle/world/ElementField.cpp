#include "battle/world/ElementField.h"

#include <string>

#include "platform/runtime/Errors.h"

void ElementField::ThrowUnknown(EElementType element) {
    // The system's name of one past the last element.
    const std::string name =
        element == EElementType::COUNT ? std::string("__COUNT__") : std::to_string(int(element));
    throw Runtime::ArgumentException("未知参数: " + name);
}
