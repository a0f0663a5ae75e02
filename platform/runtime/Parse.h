#pragma once

#include <cstdint>
#include <string_view>

// Number and boolean parsing as the managed runtime does it with the invariant culture.
//
// Integers: blanks (tab to carriage return, space) around the number, one leading '+' or '-', then
// decimal digits only; trailing NUL characters are ignored. Floats and doubles also take a decimal
// point, ',' group separators before it and an exponent, or one of "NaN", "Infinity", "-Infinity"
// (also "+Infinity", "+NaN", "-NaN"; case as written). Booleans: "True" or "False" in any case,
// surrounded by white space or NULs.
//
// Parse* raise FormatException for text that is no number of the kind (the empty text included) and
// OverflowException for a well-formed number out of the type's range; a malformed text is a format
// error even when its digits would overflow. A double or float beyond the type's range overflows;
// one too small to represent reads as zero. TryParse* report the same failures as false and leave 0.
namespace Runtime {

std::int8_t ParseSByte(std::string_view text);
std::uint8_t ParseByte(std::string_view text);
std::int16_t ParseInt16(std::string_view text);
std::uint16_t ParseUInt16(std::string_view text);
std::int32_t ParseInt32(std::string_view text);
std::uint32_t ParseUInt32(std::string_view text);
std::int64_t ParseInt64(std::string_view text);
std::uint64_t ParseUInt64(std::string_view text);
float ParseSingle(std::string_view text);
double ParseDouble(std::string_view text);
bool ParseBoolean(std::string_view text);

bool TryParseSByte(std::string_view text, std::int8_t& result);
bool TryParseByte(std::string_view text, std::uint8_t& result);
bool TryParseInt16(std::string_view text, std::int16_t& result);
bool TryParseUInt16(std::string_view text, std::uint16_t& result);
bool TryParseInt32(std::string_view text, std::int32_t& result);
bool TryParseUInt32(std::string_view text, std::uint32_t& result);
bool TryParseInt64(std::string_view text, std::int64_t& result);
bool TryParseUInt64(std::string_view text, std::uint64_t& result);
bool TryParseSingle(std::string_view text, float& result);
bool TryParseDouble(std::string_view text, double& result);
bool TryParseBoolean(std::string_view text, bool& result);

// The tolerant reads of stored decimal counts and table cells: text that does not parse reads as 0.
std::int32_t ParseInt32OrZero(std::string_view text);
std::int64_t ParseInt64OrZero(std::string_view text);

}  // namespace Runtime
