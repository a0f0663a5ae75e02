#include "platform/runtime/Value.h"

#include "platform/runtime/Errors.h"
#include "platform/runtime/Text.h"

namespace Runtime {

std::int64_t Value::EnumNumber() const {
    if (const auto* box = std::get_if<EnumBox>(&m_data)) {
        return box->number;
    }
    if (IsNull()) {
        ThrowNull();
    }
    throw InvalidCastException("Specified cast is not valid.");
}

const NativeType* Value::Type() const {
    return std::visit(
        [](const auto& data) -> const NativeType* {
            using D = std::decay_t<decltype(data)>;
            if constexpr (std::is_same_v<D, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<D, EnumBox> || std::is_same_v<D, StructBox> ||
                                 std::is_same_v<D, ObjectBox>) {
                return data.type;
            } else {
                return &TypeOf<D>();
            }
        },
        m_data);
}

std::string Value::ToString() const {
    return std::visit(
        [](const auto& data) -> std::string {
            using D = std::decay_t<decltype(data)>;
            if constexpr (std::is_same_v<D, std::monostate>) {
                return {};
            } else if constexpr (std::is_same_v<D, std::string>) {
                return data;
            } else if constexpr (std::is_same_v<D, char16_t>) {
                std::string text;
                AppendUtf8(text, data);
                return text;
            } else if constexpr (std::is_same_v<D, EnumBox>) {
                return Runtime::ToString(data.number);
            } else if constexpr (std::is_same_v<D, StructBox> || std::is_same_v<D, ObjectBox>) {
                return data.type->FullName();
            } else {
                return Runtime::ToString(data);
            }
        },
        m_data);
}

void Value::ThrowNull() {
    throw NullReferenceException("Object reference not set to an instance of an object.");
}

void Value::ThrowCast(const NativeType& target) const {
    throw InvalidCastException("Unable to cast object of type '" + Type()->FullName() + "' to type '" +
                               target.FullName() + "'.");
}

}  // namespace Runtime
