#include "platform/runtime/NativeMethod.h"

#include <algorithm>

namespace Runtime {
namespace {

// The culture-aware order of the runtime's text comparison on the ASCII of type names: symbols before
// digits before letters, letters alphabetical without regard to case; only texts equal at that level
// are told apart by case (lower case first), and then by their bytes.
int Primary(unsigned char c) {
    if (c >= 'A' && c <= 'Z') {
        return 0x200 + (c - 'A' + 'a');
    }
    if (c >= 'a' && c <= 'z') {
        return 0x200 + c;
    }
    if (c >= '0' && c <= '9') {
        return 0x100 + c;
    }
    return c < 0x80 ? c : 0x300 + c;
}

int CompareCultureText(std::string_view left, std::string_view right) {
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int a = Primary(static_cast<unsigned char>(left[i]));
        const int b = Primary(static_cast<unsigned char>(right[i]));
        if (a != b) {
            return a < b ? -1 : 1;
        }
    }
    if (left.size() != right.size()) {
        return left.size() < right.size() ? -1 : 1;
    }
    for (std::size_t i = 0; i < common; ++i) {
        if (left[i] != right[i]) {
            // Same letter in another case: the lower-case one (the greater byte) sorts first.
            return static_cast<unsigned char>(left[i]) > static_cast<unsigned char>(right[i]) ? -1 : 1;
        }
    }
    return 0;
}

}  // namespace

NativeMethod::NativeMethod(std::string name, bool isStatic, bool isConstructor, const NativeType& returnType,
                           std::vector<const NativeType*> parameterTypes, Invoker invoker)
    : m_name(std::move(name)),
      m_isStatic(isStatic),
      m_isConstructor(isConstructor),
      m_returnType(&returnType),
      m_parameterTypes(std::move(parameterTypes)),
      m_invoker(invoker) {}

std::string NativeMethod::GetKey() const {
    std::string key = m_returnType->FullName() + "(";
    for (std::size_t i = 0; i < m_parameterTypes.size(); ++i) {
        if (i > 0) {
            key += ',';
        }
        key += m_parameterTypes[i]->FullName();
    }
    key += ')';
    return key;
}

bool NativeMethod::OverloadLess(const NativeMethod& left, const NativeMethod& right) {
    if (&left == &right) {
        return false;
    }
    if (left.m_parameterTypes.size() != right.m_parameterTypes.size()) {
        return left.m_parameterTypes.size() < right.m_parameterTypes.size();
    }
    return CompareCultureText(left.GetKey(), right.GetKey()) < 0;
}

}  // namespace Runtime
