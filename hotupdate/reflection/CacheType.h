#pragma once

#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "hotupdate/reflection/TypeInfo.h"

namespace qorm {

// The members of one type, found once and kept, misses included. Each kind has its own map, so a
// name that missed as a property can still be found as a method. Owned by the registry's caches.
class CacheType {
public:
    struct Ctor {
        IL::TypeInfo param;
        std::optional<IL::MethodInfo> info;
    };

    explicit CacheType(IL::TypeInfo type) : m_type(std::move(type)) {}
    CacheType(const CacheType&) = delete;
    CacheType& operator=(const CacheType&) = delete;

    const IL::TypeInfo& type() const { return m_type; }

    // Found on the type or else on its bases; null when none has it. Pointers stay valid while the
    // cache lives.
    const IL::MethodInfo* GetMethod(const std::string& name);
    const IL::PropertyInfo* GetProperty(const std::string& name);
    const IL::FieldInfo* GetField(const std::string& name);
    // The first method of that name that the type itself declares.
    static std::optional<IL::MethodInfo> GetMethodInfo(const IL::TypeInfo& type, const std::string& name);

    // The parameterless instance constructor.
    const IL::MethodInfo* GetCtor();
    // The one-parameter constructor taking `param` or else one of its bases, kept per type asked for.
    const IL::MethodInfo* GetCtor(const IL::TypeInfo& param);

    // The serialisable fields, the most basic type's first.
    const std::vector<IL::FieldInfo>& GetSerializeField();
    const std::optional<std::vector<IL::FieldInfo>>& Serializes() const { return serializes; }

private:
    template <class Info, class Find>
    const Info* Lookup(std::unordered_map<std::string, std::optional<Info>>& cache, const std::string& name,
                       Find find);

    IL::TypeInfo m_type;
    std::unordered_map<std::string, std::optional<IL::MethodInfo>> m_methods;
    std::unordered_map<std::string, std::optional<IL::PropertyInfo>> m_properties;
    std::unordered_map<std::string, std::optional<IL::FieldInfo>> m_fields;
    std::optional<std::vector<IL::FieldInfo>> serializes;
    // A deque keeps the constructors in place for the pointers handed out.
    std::deque<Ctor> Ctors;
    std::optional<IL::MethodInfo> default_ctor;
    bool is_default_ctor = false;
};

}  // namespace qorm
