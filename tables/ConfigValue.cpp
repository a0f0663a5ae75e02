#include "tables/ConfigValue.h"

#include <cassert>
#include <nlohmann/json.hpp>

#include "platform/runtime/Errors.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Parse.h"

namespace StaticConfig {

namespace {

const JsonValue& Member(const JsonValue& row, std::string_view key) {
    const auto it = row.find(key);
    if (it == row.end()) {
        throw Runtime::KeyNotFoundException(
            Runtime::Format("The given key '{0}' was not present in the dictionary.", key));
    }
    if (it->is_null()) {
        throw Runtime::NullReferenceException(Runtime::Format("The value of key '{0}' is null.", key));
    }
    return *it;
}

const JsonValue& Collection(const JsonValue& value) {
    if (value.is_null()) {
        throw Runtime::NullReferenceException("A list value is null.");
    }
    if (!value.is_array()) {
        throw Runtime::InvalidCastException("The value is not a list.");
    }
    return value;
}

template <class T, class Convert>
std::vector<T> ToList(const JsonValue& value, Convert convert) {
    const JsonValue& list = Collection(value);
    std::vector<T> result;
    result.reserve(list.size());
    for (const JsonValue& element : list) {
        result.push_back(convert(element));
    }
    return result;
}

template <class T, class Convert>
std::vector<std::vector<T>> ToLists(const JsonValue& value, Convert convert) {
    const JsonValue& outer = Collection(value);
    std::vector<std::vector<T>> result;
    result.reserve(outer.size());
    for (const JsonValue& inner : outer) {
        result.push_back(ToList<T>(inner, convert));
    }
    return result;
}

// Reads one key, naming the key and its value on any error that leaves, so a report can point at it.
template <class Convert>
auto ReadKey(const JsonValue& row, std::string_view key, Convert convert) {
    const JsonValue* value = nullptr;
    try {
        value = &Member(row, key);
        return convert(*value);
    } catch (Runtime::Exception& error) {
        error.AddData("key", std::string(key));
        if (value) {
            constexpr std::size_t kShown = 60;
            std::string text = value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            if (text.size() > kShown) {
                text = text.substr(0, kShown) + "...";
            }
            error.AddData("value", std::move(text));
        }
        throw;
    }
}

template <class T, class Convert>
auto ListOf(Convert convert) {
    return [convert](const JsonValue& value) { return ToList<T>(value, convert); };
}

template <class T, class Convert>
auto ListsOf(Convert convert) {
    return [convert](const JsonValue& value) { return ToLists<T>(value, convert); };
}

}  // namespace

JsonValue ParseJson(std::string_view text) {
    try {
        return JsonValue::parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw Runtime::FormatException(error.what());
    }
}

std::string ToText(const JsonValue& value) {
    switch (value.type()) {
        case JsonValue::value_t::string:
            return value.get_ref<const std::string&>();
        case JsonValue::value_t::boolean:
            return value.get<bool>() ? "True" : "False";
        case JsonValue::value_t::number_integer:
            return std::to_string(value.get<int64_t>());
        case JsonValue::value_t::number_unsigned:
            return std::to_string(value.get<uint64_t>());
        case JsonValue::value_t::number_float:
            return Runtime::ToString(value.get<double>());
        case JsonValue::value_t::null:
            throw Runtime::NullReferenceException("A table value is null.");
        default:
            throw Runtime::InvalidCastException("A list or object stands where a single value belongs.");
    }
}

int32_t ToInt(const JsonValue& value) {
    return Runtime::ParseInt32(ToText(value));
}

float ToFloat(const JsonValue& value) {
    return Runtime::ParseSingle(ToText(value));
}

bool ToBool(const JsonValue& value) {
    const std::string text = ToText(value);
    if (text.empty()) {
        throw Runtime::IndexOutOfRangeException("Index was outside the bounds of the array.");
    }
    return text.front() == '1';
}

void Read(const JsonValue& row, std::string_view key, int32_t& field) {
    assert(key.starts_with("i_"));
    field = ReadKey(row, key, ToInt);
}

void Read(const JsonValue& row, std::string_view key, float& field) {
    assert(key.starts_with("f_"));
    field = ReadKey(row, key, ToFloat);
}

void Read(const JsonValue& row, std::string_view key, bool& field) {
    assert(key.starts_with("b_"));
    field = ReadKey(row, key, ToBool);
}

void Read(const JsonValue& row, std::string_view key, std::string& field) {
    assert(key.starts_with("s_"));
    field = ReadKey(row, key, ToText);
}

void Read(const JsonValue& row, std::string_view key, std::vector<int32_t>& field) {
    assert(key.starts_with("il_"));
    field = ReadKey(row, key, ListOf<int32_t>(ToInt));
}

void Read(const JsonValue& row, std::string_view key, std::vector<float>& field) {
    assert(key.starts_with("fl_"));
    field = ReadKey(row, key, ListOf<float>(ToFloat));
}

void Read(const JsonValue& row, std::string_view key, std::vector<std::string>& field) {
    assert(key.starts_with("sl_"));
    field = ReadKey(row, key, ListOf<std::string>(ToText));
}

void Read(const JsonValue& row, std::string_view key, std::vector<std::vector<int32_t>>& field) {
    assert(key.starts_with("ill_"));
    field = ReadKey(row, key, ListsOf<int32_t>(ToInt));
}

void Read(const JsonValue& row, std::string_view key, std::vector<std::vector<float>>& field) {
    assert(key.starts_with("fll_"));
    field = ReadKey(row, key, ListsOf<float>(ToFloat));
}

void Read(const JsonValue& row, std::string_view key, std::vector<std::vector<bool>>& field) {
    assert(key.starts_with("bll_"));
    field = ReadKey(row, key, ListsOf<bool>(ToBool));
}

void Read(const JsonValue& row, std::string_view key, std::vector<std::vector<std::string>>& field) {
    assert(key.starts_with("sll_"));
    field = ReadKey(row, key, ListsOf<std::string>(ToText));
}

}  // namespace StaticConfig
