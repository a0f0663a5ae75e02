/*
 * Converts between names, numbers and boxed values of enumerations along two paths. Interpreted
 * types go through Get, which builds a member table on first use and keeps it in one static map
 * until Release. Native types have their members read from the type on each call, with NativeText
 * and NativeParse handling names and flag combinations. To catches and logs failures, while the
 * other conversions let exceptions through. The map is used without a lock.
 */
#include "hotupdate/serializer/Str2Enum.h"

#include <algorithm>
#include <exception>

#include "hotupdate/hook/L.h"
#include "hotupdate/reflection/Help.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Parse.h"

namespace qorm {
namespace {

// Strips spaces and tabs only. For "  Red " first is 2 and the last kept position 4, so 4 - 2 + 1
// = 3 characters remain.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

void Str2Enum::EnumInfo::Add(const std::string& name, std::int32_t value) {
    // The maps keep pointers to the members, which stay valid because a deque does not move its
    // elements when it grows at the end; a vector would. Each member also keeps this, so an
    // EnumInfo must stay at its address once filled.
    const EnumValue& member = members.emplace_back(EnumValue{this, name, value});
    names[name] = &member;
    values[value] = &member;
    // The first member added becomes the default, whatever its value; it need not be 0.
    if (!defaultValue) {
        defaultValue = &member;
    }
}

std::int32_t Str2Enum::EnumInfo::GetMaxValue() const {
    // Starting at 0 means that an empty table, or one with only negative values such as -3 and -1,
    // gives 0.
    std::int32_t max = 0;
    for (const auto& [value, member] : values) {
        max = std::max(max, value);
    }
    return max;
}

bool Str2Enum::EnumInfo::GetStr(std::int32_t value, std::string& name) const {
    const EnumValue* member = Get(value);
    name = member ? member->name : std::string();
    return member != nullptr;
}

bool Str2Enum::EnumInfo::GetValue(const std::string& name, std::int32_t& value) const {
    const EnumValue* member = Get(name);
    // The 0 set on a miss can also be a real member's value, so only the returned flag tells the
    // two apart.
    value = member ? member->value : 0;
    return member != nullptr;
}

const Str2Enum::EnumValue* Str2Enum::EnumInfo::Get(const std::string& name) const {
    const auto found = names.find(name);
    return found == names.end() ? nullptr : found->second;
}

const Str2Enum::EnumValue* Str2Enum::EnumInfo::Get(std::int32_t value) const {
    const auto found = values.find(value);
    return found == values.end() ? nullptr : found->second;
}

// Both statics are set up on the first call, so the release hook is registered once and before the
// first table is added.
std::unordered_map<IL::TypeInfo, std::unique_ptr<Str2Enum::EnumInfo>, IL::TypeInfoHash>&
Str2Enum::enumValues() {
    static std::unordered_map<IL::TypeInfo, std::unique_ptr<EnumInfo>, IL::TypeInfoHash> tables;
    // The tables hold types of the registry, so they go when it goes.
    [[maybe_unused]] static const bool released = (IL::Help::OnReleaseAll(&Str2Enum::Release), true);
    return tables;
}

// The reference stays good until Release, even when further tables are added, because the map
// holds only a pointer to each table.
const Str2Enum::EnumInfo& Str2Enum::Get(const IL::TypeInfo& type) {
    auto& tables = enumValues();
    if (const auto found = tables.find(type); found != tables.end()) {
        return *found->second;
    }
    if (type.Native()) {
        throw Runtime::InvalidCastException("Unable to cast a native type to an interpreted type.");
    }
    if (!type.IsEnum()) {
        throw Runtime::Exception(type.FullName() + " is not Enum");
    }
    // Filled outside the map and added only when complete, so an exception on the way leaves no
    // partial table to be found later.
    auto info = std::make_unique<EnumInfo>();
    info->type = type;
    for (const Runtime::NativeType::EnumMember& member : type.EnumMembers()) {
        info->Add(member.name, static_cast<std::int32_t>(member.value));
        // Keeps repeated values, unlike the maps. With A = 1 and B = 1 the list is 1, 1, while
        // looking up 1 gives B, the later one.
        info->allValues.push_back(static_cast<std::int32_t>(member.value));
    }
    return *tables.emplace(type, std::move(info)).first->second;
}

bool Str2Enum::TryGet(const IL::TypeInfo& type, const std::string& name, Runtime::Value& value) {
    std::int32_t number = 0;
    if (Get(type).GetValue(name, number)) {
        value = number;
        return true;
    }
    value = nullptr;
    return false;
}

// Looks at the first character only, so "-" alone counts as a number and is left to the parser. A
// leading '+' does not count; NativeParse tests for it itself.
bool Str2Enum::StartsAsNumber(const std::string& text) {
    return !text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == '-');
}

// Results differ in form: a native type gives an enumeration value and an interpreted one a plain
// int32, but empty text and failures give a plain int32 0 for both.
Runtime::Value Str2Enum::To(const std::string& text, const IL::TypeInfo& type) {
    if (text.empty()) {
        return std::int32_t{0};
    }
    try {
        const Runtime::NativeType* native = type.Native();
        if (StartsAsNumber(text)) {
            const std::int32_t number = Runtime::ParseInt32(text);
            return native ? Runtime::Value::Enum(*native, number) : Runtime::Value(number);
        }
        if (native) {
            return Runtime::Value::Enum(*native, NativeParse(*native, text));
        }
        const EnumInfo& info = Get(type);
        // An unknown name falls back to the first member without being logged: with Red = 5 and
        // Blue = 6, "Green" gives 5. Only a type without members throws, which the handler below
        // turns into 0.
        if (const EnumValue* member = info.Get(text)) {
            return member->value;
        }
        if (!info.defaultValue) {
            throw Runtime::NullReferenceException("Object reference not set to an instance of an object");
        }
        return info.defaultValue->value;
    } catch (const std::exception& error) {
        L::LogException(error);
        L::LogError("type:" + type.Name() + " not find " + text + "!");
        return std::int32_t{0};
    }
}

std::string Str2Enum::GetEnumStr(const Runtime::Value& value, const IL::TypeInfo& type) {
    const auto number = value.Cast<std::int32_t>();
    std::string name;
    // A number without a member becomes its decimal text, which To reads back: 7 gives "7", and
    // "7" gives 7.
    return Get(type).GetStr(number, name) ? name : std::to_string(number);
}

bool Str2Enum::TryParse(const std::string& text, const IL::TypeInfo& type, Runtime::Value& value) {
    // Cleared first, so the early returns of false leave null behind and not an old value.
    value = nullptr;
    if (text.empty()) {
        return false;
    }
    const Runtime::NativeType* native = type.Native();
    if (StartsAsNumber(text)) {
        const std::int32_t number = Runtime::ParseInt32(text);
        value = native ? Runtime::Value::Enum(*native, number) : Runtime::Value(number);
        return true;
    }
    if (!native) {
        return TryGet(type, text, value);
    }
    // The whole text must be one member's name, so "A, B" is refused here although To accepts it
    // for a native type. Searching first also keeps unknown names from reaching the exception in
    // NativeParse.
    for (const Runtime::NativeType::EnumMember& member : native->EnumMembers()) {
        if (member.name == text) {
            value = Runtime::Value::Enum(*native, NativeParse(*native, text));
            return true;
        }
    }
    return false;
}

std::vector<Runtime::Value> Str2Enum::GetEnumValues(const IL::TypeInfo& type) {
    std::vector<Runtime::Value> values;
    if (const Runtime::NativeType* native = type.Native()) {
        for (const Runtime::NativeType::EnumMember& member : native->EnumMembers()) {
            values.push_back(Runtime::Value::Enum(*native, member.value));
        }
        return values;
    }
    for (const std::int32_t value : Get(type).allValues) {
        values.emplace_back(value);
    }
    return values;
}

std::int32_t Str2Enum::GetMaxEnumValue(const IL::TypeInfo& type) {
    std::int32_t max = 0;
    // Reads the members straight from the type, so it serves native types too and builds no table.
    // As in GetMaxValue, the result is never below 0.
    for (const Runtime::NativeType::EnumMember& member : type.EnumMembers()) {
        max = std::max(max, static_cast<std::int32_t>(member.value));
    }
    return max;
}

// Destroys all tables, so references and member pointers obtained through Get must not be used
// afterwards; the next Get builds its table again.
void Str2Enum::Release() {
    enumValues().clear();
}

std::string Str2Enum::NativeText(const Runtime::NativeType& type, std::int64_t number) {
    const std::vector<Runtime::NativeType::EnumMember> members = type.EnumMembers();
    // An exact match comes first, so a member that names a combination, or 0, is written by its
    // own name. Of several members with the same value the first is taken.
    for (const Runtime::NativeType::EnumMember& member : members) {
        if (member.value == number) {
            return member.name;
        }
    }
    if (type.IsFlags() && number != 0) {
        // The largest members first take their bits; the names then read in ascending order.
        std::vector<const Runtime::NativeType::EnumMember*> sorted;
        for (const auto& member : members) {
            sorted.push_back(&member);
        }
        // With A = 1, B = 2, AB = 3 and C = 4, the number 7 is split as C (leaving 3), then AB
        // (leaving 0), and reads "AB, C". Ascending order would use up the bits of AB on A and B.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto* a, const auto* b) { return a->value > b->value; });
        std::uint64_t left = static_cast<std::uint64_t>(number);
        std::vector<const Runtime::NativeType::EnumMember*> taken;
        for (const auto* member : sorted) {
            const auto bits = static_cast<std::uint64_t>(member->value);
            // Without the first test a member of value 0 would match any number and add its name
            // to every combination.
            if (bits != 0 && (left & bits) == bits) {
                left &= ~bits;
                taken.push_back(member);
            }
        }
        // Names are used only if they cover all the bits. With the members above, 9 leaves 8 after
        // A has taken 1, so the text is "9".
        if (left == 0) {
            std::string text;
            for (auto member = taken.rbegin(); member != taken.rend(); ++member) {
                text += (text.empty() ? "" : ", ") + (*member)->name;
            }
            return text;
        }
    }
    return std::to_string(number);
}

std::int64_t Str2Enum::NativeParse(const Runtime::NativeType& type, const std::string& text) {
    const std::vector<Runtime::NativeType::EnumMember> members = type.EnumMembers();
    std::int64_t result = 0;
    std::size_t start = 0;
    // The <= gives an empty text, or the end after a trailing comma, one more pass with an empty
    // part, which is then looked up as a name: "A," is rejected, not read as A.
    while (start <= text.size()) {
        // When no comma is left, find gives npos and min turns it into the text's length. For "A,
        // 4" with A = 1 the parts are "A" and "4", the result is 1 | 4 = 5, and start becomes 5,
        // past the length of 4.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string part = Trim(text.substr(start, comma - start));
        if (StartsAsNumber(part) || (!part.empty() && part[0] == '+')) {
            result |= Runtime::ParseInt64(part);
        } else {
            const auto found = std::find_if(members.begin(), members.end(),
                                            [&](const auto& member) { return member.name == part; });
            if (found == members.end()) {
                throw Runtime::ArgumentException("Requested value '" + part + "' was not found.");
            }
            // Parts are combined with OR and not added, so naming a member twice changes nothing.
            result |= found->value;
        }
        start = comma + 1;
    }
    return result;
}

}  // namespace qorm
