/*
 * Answers member lookups on one type by reflection and remembers the answers, so that the second
 * request for a name costs a map lookup. Methods, properties and fields share one walk from the
 * type up through its bases, while constructors and serialised fields have caches of their own.
 * The pointers handed out point into these caches and last as long as the object.
 */
#include "hotupdate/reflection/CacheType.h"

#include <exception>

#include "hotupdate/hook/L.h"
#include "hotupdate/reflection/Help.h"

namespace qorm {

// An empty optional is stored for a miss, so an unknown name walks the bases once. If find throws,
// nothing is stored and the next call searches again. Growing an unordered_map leaves its elements
// in place, which keeps the returned pointer valid.
template <class Info, class Find>
const Info* CacheType::Lookup(std::unordered_map<std::string, std::optional<Info>>& cache,
                              const std::string& name, Find find) {
    auto found = cache.find(name);
    if (found == cache.end()) {
        std::optional<Info> info;
        for (IL::TypeInfo type = m_type; type && !info; type = type.BaseType()) {
            info = find(type);
        }
        found = cache.emplace(name, std::move(info)).first;
    }
    return found->second ? &*found->second : nullptr;
}

std::optional<IL::MethodInfo> CacheType::GetMethodInfo(const IL::TypeInfo& type, const std::string& name) {
    for (IL::MethodInfo& method : type.Methods()) {
        if (method.Name() == name) {
            return std::move(method);
        }
    }
    return std::nullopt;
}

const IL::MethodInfo* CacheType::GetMethod(const std::string& name) {
    return Lookup(m_methods, name, [&](const IL::TypeInfo& type) { return GetMethodInfo(type, name); });
}

const IL::PropertyInfo* CacheType::GetProperty(const std::string& name) {
    return Lookup(m_properties, name, [&](const IL::TypeInfo& type) -> std::optional<IL::PropertyInfo> {
        for (IL::PropertyInfo& property : type.Properties()) {
            if (property.Name() == name) {
                return std::move(property);
            }
        }
        return std::nullopt;
    });
}

const IL::FieldInfo* CacheType::GetField(const std::string& name) {
    return Lookup(m_fields, name, [&](const IL::TypeInfo& type) -> std::optional<IL::FieldInfo> {
        for (IL::FieldInfo& field : type.Fields()) {
            if (field.Name() == name) {
                return std::move(field);
            }
        }
        return std::nullopt;
    });
}

// The flag is set before the search, so a search that throws is logged once and later calls return
// null without trying again.
const IL::MethodInfo* CacheType::GetCtor() {
    if (!is_default_ctor) {
        is_default_ctor = true;
        try {
            for (IL::MethodInfo& constructor : m_type.Constructors()) {
                if (constructor.ParameterTypes().empty()) {
                    default_ctor = std::move(constructor);
                    break;
                }
            }
        } catch (const std::exception& error) {
            L::LogErrorFormat("type:{0} ctor error!", m_type.FullName());
            L::LogException(error);
        }
    }
    return default_ctor ? &*default_ctor : nullptr;
}

// The result is kept under the type asked for, not the one that matched. With a constructor taking
// Base and a param Derived, the first round finds nothing, the second matches Base, and the entry
// is filed under Derived. A miss is filed too.
const IL::MethodInfo* CacheType::GetCtor(const IL::TypeInfo& param) {
    for (const Ctor& known : Ctors) {
        if (known.param == param) {
            return known.info ? &*known.info : nullptr;
        }
    }
    std::optional<IL::MethodInfo> found;
    const std::vector<IL::MethodInfo> constructors = m_type.Constructors();
    for (IL::TypeInfo candidate = param; candidate && !found; candidate = candidate.BaseType()) {
        const IL::TypeInfo wanted = IL::Help::GetRealType(candidate);
        for (const IL::MethodInfo& constructor : constructors) {
            const std::vector<IL::TypeInfo> parameters = constructor.ParameterTypes();
            if (parameters.size() == 1 && IL::Help::GetRealType(parameters.front()) == wanted) {
                found = constructor;
                break;
            }
        }
    }
    Ctors.push_back(Ctor{param, std::move(found)});
    return Ctors.back().info ? &*Ctors.back().info : nullptr;
}

const std::vector<IL::FieldInfo>& CacheType::GetSerializeField() {
    if (!serializes) {
        // Interpreted types bring their bases up to the first native one.
        std::vector<IL::TypeInfo> chain{m_type};
        while (chain.back().IsInterpreted()) {
            const IL::TypeInfo base = chain.back().BaseType();
            if (!base || IL::Help::GetRealType(base).FullName() == "System.Object") {
                break;
            }
            chain.push_back(base);
        }
        std::vector<IL::FieldInfo> fields;
        // The chain runs from derived to base and is read backwards: for C over B over a native A
        // it holds C, B, A, and the fields come out as A, B, C.
        for (auto type = chain.rbegin(); type != chain.rend(); ++type) {
            IL::Help::GetSerializeField(*type, fields);
        }
        serializes = std::move(fields);
    }
    return *serializes;
}

}  // namespace qorm
