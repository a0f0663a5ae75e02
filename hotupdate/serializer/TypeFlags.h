/*
 * Supplies the one-byte constants that codecs answer from typeFlag(), with no state or behaviour
 * of its own. The codes must stay distinct, and one already in stored data cannot be given to
 * another kind without that data being misread.
 */
#pragma once

#include <cstdint>

namespace qorm {

// The kind codes stored in front of values so that a reader can tell what follows; fixed by the
// stored data.
struct TypeFlags {
    // 0 is a kind of its own, so a zero byte cannot double as "no kind".
    static constexpr std::uint8_t classType = 0;
    static constexpr std::uint8_t intType = 1;
    static constexpr std::uint8_t uintType = 2;
    static constexpr std::uint8_t sbyteType = 3;
    static constexpr std::uint8_t byteType = 4;
    static constexpr std::uint8_t charType = 5;
    static constexpr std::uint8_t longType = 6;
    static constexpr std::uint8_t ulongType = 7;
    static constexpr std::uint8_t shortType = 8;
    static constexpr std::uint8_t ushortType = 9;
    static constexpr std::uint8_t floatType = 10;
    static constexpr std::uint8_t doubleType = 11;
    static constexpr std::uint8_t DateTimeType = 12;
    static constexpr std::uint8_t stringType = 13;
    static constexpr std::uint8_t boolType = 14;
    static constexpr std::uint8_t enumType = 15;
    static constexpr std::uint8_t enumStringType = 16;
    static constexpr std::uint8_t vector2Int = 17;
    static constexpr std::uint8_t vector3Int = 18;
    // The numbers are not contiguous: they jump from 18 to 20, and later to 100 and 200. Each is
    // written out, so adding an entry does not shift the others.
    static constexpr std::uint8_t engineObjectType = 20;
    static constexpr std::uint8_t scriptAgentType = 21;
    static constexpr std::uint8_t arrayType = 100;
    static constexpr std::uint8_t dicType = 101;
    static constexpr std::uint8_t smartType = 200;
    static constexpr std::uint8_t anyRefType = 201;
    // The highest code in use. A byte ends at 255; a constant of 256 would wrap to 0 and collide
    // with classType.
    static constexpr std::uint8_t objectType = 202;
};

}  // namespace qorm
