#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "hotupdate/reflection/TypeInfo.h"
#include "platform/runtime/Value.h"

namespace qorm {

// Name and number conversions of enumerations: the member tables of interpreted ones (whose values
// are plain int32 numbers), kept per type, and the runtime's text forms of native ones.
class Str2Enum {
public:
    struct EnumInfo;
    struct EnumValue {
        const EnumInfo* info;
        std::string name;
        std::int32_t value;
    };
    struct EnumInfo {
        IL::TypeInfo type;
        std::unordered_map<std::string, const EnumValue*> names;
        std::unordered_map<std::int32_t, const EnumValue*> values;
        std::vector<std::int32_t> allValues;
        const EnumValue* defaultValue = nullptr;

        // A later member of the same name or value replaces the earlier one in its map.
        void Add(const std::string& name, std::int32_t value);
        std::int32_t GetMaxValue() const;
        bool GetStr(std::int32_t value, std::string& name) const;
        bool GetValue(const std::string& name, std::int32_t& value) const;
        const EnumValue* Get(const std::string& name) const;
        const EnumValue* Get(std::int32_t value) const;

    private:
        std::deque<EnumValue> members;
    };

    // The table of an interpreted enumeration.
    static const EnumInfo& Get(const IL::TypeInfo& type);
    static bool TryGet(const IL::TypeInfo& type, const std::string& name, Runtime::Value& value);
    // A number or a member name (names joined by ", " for a native flags enumeration); what fails is
    // logged and reads as 0.
    static Runtime::Value To(const std::string& text, const IL::TypeInfo& type);
    static std::string GetEnumStr(const Runtime::Value& value, const IL::TypeInfo& type);
    static bool TryParse(const std::string& text, const IL::TypeInfo& type, Runtime::Value& value);
    static std::vector<Runtime::Value> GetEnumValues(const IL::TypeInfo& type);
    static std::int32_t GetMaxEnumValue(const IL::TypeInfo& type);
    static void Release();

    // The runtime's text of a native enumeration value: the member's name, the names of a flags
    // combination joined by ", ", else the number.
    static std::string NativeText(const Runtime::NativeType& type, std::int64_t number);
    // The runtime's parse of names and numbers joined by commas; ArgumentException for an unknown name.
    static std::int64_t NativeParse(const Runtime::NativeType& type, const std::string& text);

private:
    static std::unordered_map<IL::TypeInfo, std::unique_ptr<EnumInfo>, IL::TypeInfoHash>& enumValues();
    static bool StartsAsNumber(const std::string& text);
};

}  // namespace qorm
