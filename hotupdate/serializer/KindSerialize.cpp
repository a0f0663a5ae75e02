/*
 * Raises the same NotSupportedException, with the kind's name in front, from every operation that
 * would touch a value.
 */
#include "hotupdate/serializer/KindSerialize.h"

#include "platform/runtime/Errors.h"

namespace qorm {

// It is declared noreturn, which is why IsEquals can end in this call without returning a bool.
void KindSerialize::Unsupported() const {
    throw Runtime::NotSupportedException(m_name + " does not store values.");
}

void KindSerialize::WriteTo(const Runtime::Value&, IStream&) const {
    Unsupported();
}

void KindSerialize::MergeFrom(Runtime::Value&, IStream&) const {
    Unsupported();
}

bool KindSerialize::IsEquals(const Runtime::Value&, const Runtime::Value&) const {
    Unsupported();
}

void KindSerialize::WriteTo(const Runtime::Value&, Nested::AnyBase&) const {
    Unsupported();
}

void KindSerialize::MergeFrom(Runtime::Value&, Nested::AnyBase&) const {
    Unsupported();
}

}  // namespace qorm
