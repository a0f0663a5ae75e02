#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

// Reading of table values by their key prefix. Every scalar is read from its text form: a string as it
// is, a number as its decimal text (12.0 gives "12"), a boolean as "True" or "False".
namespace StaticConfig {

// Rows keep their file order, and so do the members of an object root.
using JsonValue = nlohmann::ordered_json;

// Parses a whole table file; a text that is empty or not JSON raises Runtime::FormatException.
JsonValue ParseJson(std::string_view text);

// The text form of a scalar; null raises Runtime::NullReferenceException, an array or object
// Runtime::InvalidCastException.
std::string ToText(const JsonValue& value);

int32_t ToInt(const JsonValue& value);  // "i_": blanks around, optional sign, digits
float ToFloat(const JsonValue& value);  // "f_": '.' as decimal point, exponent allowed
bool ToBool(const JsonValue& value);    // "b_": true exactly when the text begins with '1'

// One overload per field type; the key's prefix must match it. A missing key raises
// Runtime::KeyNotFoundException, a scalar where a list belongs Runtime::InvalidCastException.
void Read(const JsonValue& row, std::string_view key, int32_t& field);
void Read(const JsonValue& row, std::string_view key, float& field);
void Read(const JsonValue& row, std::string_view key, bool& field);
void Read(const JsonValue& row, std::string_view key, std::string& field);
void Read(const JsonValue& row, std::string_view key, std::vector<int32_t>& field);
void Read(const JsonValue& row, std::string_view key, std::vector<float>& field);
void Read(const JsonValue& row, std::string_view key, std::vector<std::string>& field);
void Read(const JsonValue& row, std::string_view key, std::vector<std::vector<int32_t>>& field);
void Read(const JsonValue& row, std::string_view key, std::vector<std::vector<float>>& field);
void Read(const JsonValue& row, std::string_view key, std::vector<std::vector<bool>>& field);
void Read(const JsonValue& row, std::string_view key, std::vector<std::vector<std::string>>& field);

}  // namespace StaticConfig
