#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "platform/runtime/Value.h"

namespace Script {

// Reads the constructor arguments of a custom attribute from its metadata blob (a prolog, then one
// fixed argument per constructor parameter). The blob comes from the assembly, which is outside
// input: a truncated or malformed blob is a FormatException, never a read past its end.
class CustomAttributeBlob {
public:
    // The parameter kinds of the attribute's constructor; an enumeration parameter is its
    // underlying kind.
    enum class Param {
        Boolean,
        Char,
        SByte,
        Byte,
        Int16,
        UInt16,
        Int32,
        UInt32,
        Int64,
        UInt64,
        Single,
        Double,
        String,
        Type,
        Object,
        Unsupported
    };

    struct Argument {
        Runtime::Value value;
        // A type argument: `value` is the type's name as the blob spells it, or null.
        bool isTypeName = false;
    };

    static std::vector<Argument> Read(std::span<const std::byte> blob, std::span<const Param> params);
};

}  // namespace Script
