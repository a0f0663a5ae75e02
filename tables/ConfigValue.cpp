/*
 * Turns the members of a JSON row into typed fields. Each Read goes through ReadKey, which finds
 * the member, applies the converter for the field's type and adds the key to a Runtime error on
 * its way out. Scalar converters act as if they parsed the value's text form, with shortcuts for
 * numbers where the outcome is the same. List converters wrap the scalar ones, one or two levels
 * deep. The one piece of state kept between calls is a per-thread hint of where the next key may
 * sit.
 */
#include "tables/ConfigValue.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/runtime/Errors.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Parse.h"

namespace StaticConfig {

namespace {

// Rows of a table share their key order, and Init reads the keys in about that order: trying the
// member after the last one found first makes a row's fill one pass instead of a search per key. The
// hint is only ever checked, so it cannot change what a read finds.
thread_local std::size_t t_nextMember = 0;

// Returns a pointer into the row, or null when the row is not an object or lacks the key. If i_id
// is member 0 and i_buff_effect member 1, finding the first sets the hint to 1 and the second is
// matched with a single comparison.
const JsonValue* FindMember(const JsonValue& row, std::string_view key) {
    if (!row.is_object()) {
        return nullptr;
    }
    const JsonValue::object_t::Container& members = row.get_ref<const JsonValue::object_t&>();
    const std::size_t count = members.size();
    // The hint may come from a longer row or another table, so its range is checked before the key
    // is compared.
    if (t_nextMember < count && members[t_nextMember].first == key) {
        return &members[t_nextMember++].second;
    }
    // A miss scans from the start, not from the hint, since the key may sit before it, as the
    // first key of a new row does.
    for (std::size_t i = 0; i < count; ++i) {
        if (members[i].first == key) {
            t_nextMember = i + 1;
            return &members[i].second;
        }
    }
    return nullptr;
}

// Tells an absent key from one whose value is null. Converters run by ReadKey therefore get no
// null at the top level; nulls inside lists are caught by Collection or ToText.
const JsonValue& Member(const JsonValue& row, std::string_view key) {
    const JsonValue* found = FindMember(row, key);
    if (!found) {
        throw Runtime::KeyNotFoundException(
            Runtime::Format("The given key '{0}' was not present in the dictionary.", key));
    }
    if (found->is_null()) {
        throw Runtime::NullReferenceException(Runtime::Format("The value of key '{0}' is null.", key));
    }
    return *found;
}

// Runs `read` on the value's text form, without copying a string value.
template <class Read>
auto OnText(const JsonValue& value, Read read) {
    if (value.is_string()) {
        return read(std::string_view(value.get_ref<const std::string&>()));
    }
    // The temporary string lives until read returns, so read may parse the view but must not
    // return or keep it.
    return read(std::string_view(ToText(value)));
}

// The text form of a double has 15 significant digits, so it lies within 5e-15 of the value: when
// the value is farther than that from the midpoint between two floats, its text parses to the float
// nearest the value. Zero keeps the text path for its sign.
bool FloatOf(double value, float& result) {
    const double magnitude = std::fabs(value);
    // Written as a negated range test so that a NaN fails it too. Zero and magnitudes below the
    // smallest normal float also leave here.
    if (!(magnitude >= std::numeric_limits<float>::min() && magnitude <= std::numeric_limits<float>::max())) {
        return false;
    }
    const float nearest = static_cast<float>(value);
    // A value such as 0.5 is exactly a float and needs no midpoint test.
    if (static_cast<double>(nearest) == value) {
        result = nearest;
        return true;
    }
    // Takes the neighbour on the value's side of nearest, so the value lies between the two
    // floats.
    const float other = std::nextafter(nearest, value > nearest ? std::numeric_limits<float>::infinity()
                                                                : -std::numeric_limits<float>::infinity());
    if (std::isinf(other)) {
        return false;
    }
    const double midpoint = (static_cast<double>(nearest) + static_cast<double>(other)) / 2;
    // The tolerance is twice the stated text error. For 16777217.0 nearest is 16777216 and other
    // is 16777218, so the value sits on the midpoint and the text must decide; 0.1 is far from its
    // midpoint and keeps nearest.
    if (std::fabs(value - midpoint) <= 1e-14 * magnitude) {
        return false;
    }
    result = nearest;
    return true;
}

// Guards each list level before it is iterated, because nlohmann would also walk an object's
// values or treat a scalar as a single element. An empty array passes and gives an empty list.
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

// Each inner list passes through Collection again, so [[1,2],[]] gives two lists, the second
// empty, while [[1],null] raises.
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
    // Stays null when Member throws, so a missing or null value is reported by its key alone.
    const JsonValue* value = nullptr;
    try {
        value = &Member(row, key);
        return convert(*value);
    } catch (Runtime::Exception& error) {
        error.AddData("key", std::string(key));
        if (value) {
            constexpr std::size_t kShown = 60;
            // The replace handler keeps dump from throwing on bytes that are not valid UTF-8,
            // which would put another error in place of the one being reported.
            std::string text = value->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            // Keeps a big list from flooding the report: 100 bytes of text become the first 60
            // plus three dots.
            if (text.size() > kShown) {
                text = text.substr(0, kShown) + "...";
            }
            error.AddData("value", std::move(text));
        }
        // Rethrows the same object, so its concrete type and the added data reach ConfigFinder,
        // which adds the row.
        throw;
    }
}

// Binds an element converter into a function of one value, the shape ReadKey calls.
template <class T, class Convert>
auto ListOf(Convert convert) {
    return [convert](const JsonValue& value) { return ToList<T>(value, convert); };
}

template <class T, class Convert>
auto ListsOf(Convert convert) {
    return [convert](const JsonValue& value) { return ToLists<T>(value, convert); };
}

}  // namespace

// Library parse errors become a Runtime exception, so callers can handle bad JSON and bad values
// through the same base class.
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
        // Kept apart from the signed case so that values above the int64_t maximum print
        // correctly.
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
    // Integers that fit print as plain digits and parse back unchanged; the rest keep the text path
    // for its errors.
    if (value.is_number_integer()) {
        // is_number_integer is true for unsigned values too, so the signedness is settled before
        // comparing. 3000000000 is over the limit and goes on to the parser.
        const bool fits = value.is_number_unsigned()
                              ? value.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                              : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                    value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
        if (fits) {
            return static_cast<int32_t>(value.get<int64_t>());
        }
    } else if (value.is_number_float()) {
        // A whole double below 1e15 prints without fraction or exponent ("12", "-0").
        const double number = value.get<double>();
        // 12.0 gives 12 here, while 12.5 fails the trunc test and reaches ParseInt32 as text. The
        // range test must precede the cast, which is undefined for a double that does not fit.
        if (number == std::trunc(number) && number >= std::numeric_limits<int32_t>::min() &&
            number <= std::numeric_limits<int32_t>::max()) {
            return static_cast<int32_t>(number);
        }
    }
    return OnText(value, [](std::string_view text) { return Runtime::ParseInt32(text); });
}

float ToFloat(const JsonValue& value) {
    // Below 2^53 an integer's decimal text and the integer are the same number, so both round to the
    // same float.
    constexpr int64_t kExact = int64_t(1) << 53;
    // Unsigned is tested first because is_number_integer would accept it as well. The bound is
    // 9007199254740992; larger integers go through their text.
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() <= uint64_t(kExact)) {
            return static_cast<float>(value.get<uint64_t>());
        }
    } else if (value.is_number_integer()) {
        if (value.get<int64_t>() >= -kExact && value.get<int64_t>() <= kExact) {
            return static_cast<float>(value.get<int64_t>());
        }
    } else if (value.is_number_float()) {
        float result = 0;
        // False means that the direct cast might differ from the parsed text, not that the value
        // is bad.
        if (FloatOf(value.get<double>(), result)) {
            return result;
        }
    }
    return OnText(value, [](std::string_view text) { return Runtime::ParseSingle(text); });
}

// Applies the rule of the leading '1' to integers without building text: 1 and 120 are true, while
// 0, 25 and -1 are false.
bool ToBool(const JsonValue& value) {
    switch (value.type()) {
        case JsonValue::value_t::boolean:
            return false;  // "True" and "False"
        case JsonValue::value_t::number_integer:
        case JsonValue::value_t::number_unsigned: {
            if (value.is_number_integer() && !value.is_number_unsigned() && value.get<int64_t>() <= 0) {
                return false;  // "-..." or "0"
            }
            // Dropping the last digit until one is left yields the first: 120 becomes 12, then 1.
            uint64_t leading = value.get<uint64_t>();
            while (leading >= 10) {
                leading /= 10;
            }
            return leading == 1;
        }
        default:
            // Strings and fractional numbers are judged by their first character, so 1.5 is true
            // and 0.5 is false; a null, list or object raises in ToText.
            return OnText(value, [](std::string_view text) {
                if (text.empty()) {
                    throw Runtime::IndexOutOfRangeException("Index was outside the bounds of the array.");
                }
                return text.front() == '1';
            });
    }
}

// The field is assigned after ReadKey returns, so a failed read leaves it as it was. The assert
// works only in builds without NDEBUG; its prefix includes the underscore, which keeps i_ apart
// from il_ and ill_.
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

// List items follow the same rules as a single i_ value, so [1,"2",3.0] gives 1, 2 and 3.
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

// Each element follows ToBool, so [[1,0],[2,10]] gives true and false, then false and true.
void Read(const JsonValue& row, std::string_view key, std::vector<std::vector<bool>>& field) {
    assert(key.starts_with("bll_"));
    field = ReadKey(row, key, ListsOf<bool>(ToBool));
}

void Read(const JsonValue& row, std::string_view key, std::vector<std::vector<std::string>>& field) {
    assert(key.starts_with("sll_"));
    field = ReadKey(row, key, ListsOf<std::string>(ToText));
}

}  // namespace StaticConfig
