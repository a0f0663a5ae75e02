#pragma once

#include <istream>

#include "hotupdate/serializer/IStream.h"
#include "platform/runtime/NativeType.h"

// The runtime's names of the serializer's streams that delegate signatures carry.
namespace qorm {

TAVRIX_NATIVE_CLASS(IStream, "qorm.IStream");

}  // namespace qorm

// The reader a stream of the serializer is made from (`BinarySerializable::CreateReaderStream`).
template <>
struct Runtime::NativeTypeOf<std::istream> {
    static constexpr bool IsClass = true;
    static const NativeType& Get() {
        static const NativeType& type = NativeType::ClassType<std::istream>("System.IO.BinaryReader");
        return type;
    }
};
TAVRIX_DETAIL_REGISTER_AT_START(std::istream);
