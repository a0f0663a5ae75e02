#include "platform/runtime/NativeType.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <deque>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/runtime/NativeField.h"
#include "platform/runtime/NativeMethod.h"

namespace Runtime {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<NativeType>, std::less<>> byName;
    std::unordered_map<std::type_index, const NativeType*> byCppType;
    // Deques keep the methods in place while more are filed.
    std::unordered_map<const NativeType*, std::deque<NativeMethod>> methods;
    std::unordered_map<const NativeType*, std::deque<NativeField>> fields;
    struct Enumeration {
        std::vector<NativeType::EnumMember> members;
        bool isFlags = false;
    };
    std::unordered_map<const NativeType*, Enumeration> enumerations;
    std::unordered_map<const NativeType*, std::vector<std::string>> attributes;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

void SortOverloads(std::vector<const NativeMethod*>& methods) {
    std::stable_sort(methods.begin(), methods.end(), [](const NativeMethod* left, const NativeMethod* right) {
        return NativeMethod::OverloadLess(*left, *right);
    });
}

}  // namespace

NativeType::NativeType(std::string fullName, TypeKind kind, TypeCode code, std::vector<Base> bases,
                       const NativeType* element)
    : m_fullName(std::move(fullName)),
      m_kind(kind),
      m_code(code),
      m_bases(std::move(bases)),
      m_element(element) {}

std::string_view NativeType::Name() const {
    const std::string_view name(m_fullName);
    const std::string_view head = name.substr(0, name.find('['));
    const std::size_t separator = head.find_last_of(".+");
    return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

bool NativeType::IsValueType() const {
    return m_kind == TypeKind::Primitive || m_kind == TypeKind::Enum || m_kind == TypeKind::Struct;
}

const NativeType* NativeType::BaseType() const {
    return m_bases.empty() ? nullptr : m_bases.front().type;
}

void* NativeType::CastTo(void* object, const NativeType& target) const {
    if (this == &target) {
        return object;
    }
    for (const Base& base : m_bases) {
        if (void* cast = base.type->CastTo(base.upcast(object), target)) {
            return cast;
        }
    }
    return nullptr;
}

bool NativeType::IsAssignableTo(const NativeType& target) const {
    return this == &target || std::any_of(m_bases.begin(), m_bases.end(), [&](const Base& base) {
               return base.type->IsAssignableTo(target);
           });
}

const NativeMethod& NativeType::AddMethod(NativeMethod method) const {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.methods[this].emplace_back(std::move(method));
}

const NativeField& NativeType::AddField(NativeField field) const {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.fields[this].emplace_back(std::move(field));
}

std::vector<const NativeField*> NativeType::Fields() const {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::vector<const NativeField*> fields;
    if (const auto found = registry.fields.find(this); found != registry.fields.end()) {
        for (const NativeField& field : found->second) {
            fields.push_back(&field);
        }
    }
    return fields;
}

void NativeType::SetEnumMembers(std::vector<EnumMember> members, bool isFlags) const {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.enumerations[this] = Registry::Enumeration{std::move(members), isFlags};
}

std::vector<NativeType::EnumMember> NativeType::EnumMembers() const {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.enumerations.find(this);
    return found == registry.enumerations.end() ? std::vector<EnumMember>() : found->second.members;
}

bool NativeType::IsFlags() const {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.enumerations.find(this);
    return found != registry.enumerations.end() && found->second.isFlags;
}

void NativeType::AddAttribute(std::string fullName) const {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.attributes[this].push_back(std::move(fullName));
}

bool NativeType::HasAttribute(std::string_view fullName) const {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.attributes.find(this);
    return found != registry.attributes.end() &&
           std::find(found->second.begin(), found->second.end(), fullName) != found->second.end();
}

std::vector<const NativeMethod*> NativeType::Methods() const {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::vector<const NativeMethod*> methods;
    if (const auto found = registry.methods.find(this); found != registry.methods.end()) {
        for (const NativeMethod& method : found->second) {
            if (!method.IsConstructor()) {
                methods.push_back(&method);
            }
        }
    }
    return methods;
}

std::vector<const NativeMethod*> NativeType::Constructors() const {
    Registry& registry = TheRegistry();
    std::vector<const NativeMethod*> constructors;
    {
        std::lock_guard lock(registry.mutex);
        if (const auto found = registry.methods.find(this); found != registry.methods.end()) {
            for (const NativeMethod& method : found->second) {
                if (method.IsConstructor()) {
                    constructors.push_back(&method);
                }
            }
        }
    }
    SortOverloads(constructors);
    return constructors;
}

std::vector<const NativeMethod*> NativeType::FindMethodInfo(std::string_view name) const {
    Registry& registry = TheRegistry();
    std::vector<const NativeMethod*> methods;
    std::vector<std::string> keys;
    {
        std::lock_guard lock(registry.mutex);
        for (const NativeType* type = this; type; type = type->BaseType()) {
            const auto found = registry.methods.find(type);
            if (found == registry.methods.end()) {
                continue;
            }
            for (const NativeMethod& method : found->second) {
                if (method.IsConstructor() || method.Name() != name || (type != this && method.IsStatic())) {
                    continue;
                }
                std::string key = method.GetKey();
                if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
                    continue;
                }
                keys.push_back(std::move(key));
                methods.push_back(&method);
            }
        }
    }
    SortOverloads(methods);
    return methods;
}

namespace {

// The runtime's own types register when first asked for; a lookup by name or a listing finds them
// whatever ran before.
void RegisterBuiltIns() {
    [[maybe_unused]] static const bool registered =
        (NativeType::Void(), NativeType::Object(), NativeType::TypeIdentity(),
         NativeType::Primitive(TypeCode::Boolean), true);
}

}  // namespace

const NativeType* NativeType::Find(std::string_view fullName) {
    RegisterBuiltIns();
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.byName.find(fullName);
    return found == registry.byName.end() ? nullptr : found->second.get();
}

std::vector<const NativeType*> NativeType::All() {
    RegisterBuiltIns();
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::vector<const NativeType*> types;
    types.reserve(registry.byName.size());
    for (const auto& [name, type] : registry.byName) {
        types.push_back(type.get());
    }
    return types;
}

const NativeType* NativeType::Find(std::type_index cppType) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto found = registry.byCppType.find(cppType);
    return found == registry.byCppType.end() ? nullptr : found->second;
}

const NativeType& NativeType::Register(std::unique_ptr<NativeType> type, const std::type_info* cppType) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto [entry, added] = registry.byName.try_emplace(type->FullName(), std::move(type));
    if (cppType) {
        [[maybe_unused]] const auto [known, fresh] =
            registry.byCppType.try_emplace(*cppType, entry->second.get());
        // A name filed without a C++ type (the type identity's "System.Type") takes the first class that
        // names it, whichever of the two static registrations runs first; beyond that one C++ type a name.
        [[maybe_unused]] const auto cppTypesOfName =
            std::count_if(registry.byCppType.begin(), registry.byCppType.end(),
                          [&](const auto& bound) { return bound.second == entry->second.get(); });
        assert(known->second == entry->second.get() && cppTypesOfName == 1 && "one name per C++ type");
    }
    return *entry->second;
}

const NativeType& NativeType::Void() {
    static const NativeType& type =
        Register(std::make_unique<NativeType>("System.Void", TypeKind::Void, TypeCode::Empty), nullptr);
    return type;
}

const NativeType& NativeType::Object() {
    static const NativeType& type =
        Register(std::make_unique<NativeType>("System.Object", TypeKind::Object, TypeCode::Object), nullptr);
    return type;
}

const NativeType& NativeType::TypeIdentity() {
    static const NativeType& type =
        Register(std::make_unique<NativeType>("System.Type", TypeKind::Class, TypeCode::Object), nullptr);
    return type;
}

const NativeType& NativeType::Primitive(TypeCode code) {
    static const auto types = [] {
        std::array<const NativeType*, static_cast<std::size_t>(TypeCode::String) + 1> table{};
        const auto add = [&](TypeCode primitive, const char* name) {
            const TypeKind kind = primitive == TypeCode::String ? TypeKind::String : TypeKind::Primitive;
            table[static_cast<std::size_t>(primitive)] =
                &Register(std::make_unique<NativeType>(name, kind, primitive), nullptr);
        };
        add(TypeCode::Boolean, "System.Boolean");
        add(TypeCode::Char, "System.Char");
        add(TypeCode::SByte, "System.SByte");
        add(TypeCode::Byte, "System.Byte");
        add(TypeCode::Int16, "System.Int16");
        add(TypeCode::UInt16, "System.UInt16");
        add(TypeCode::Int32, "System.Int32");
        add(TypeCode::UInt32, "System.UInt32");
        add(TypeCode::Int64, "System.Int64");
        add(TypeCode::UInt64, "System.UInt64");
        add(TypeCode::Single, "System.Single");
        add(TypeCode::Double, "System.Double");
        add(TypeCode::String, "System.String");
        return table;
    }();
    const NativeType* type = types.at(static_cast<std::size_t>(code));
    assert(type && "not a primitive type code");
    return *type;
}

const NativeType& NativeType::ByRef(const NativeType& element) {
    assert(!element.IsByRef());
    return Register(std::make_unique<NativeType>(element.FullName() + "&", TypeKind::ByRef, TypeCode::Object,
                                                 std::vector<Base>{}, &element),
                    nullptr);
}

const NativeType& NativeType::Array(const NativeType& element, const std::type_info& cppType) {
    assert(!element.IsByRef());
    return Register(std::make_unique<NativeType>(element.FullName() + "[]", TypeKind::Array, TypeCode::Object,
                                                 std::vector<Base>{}, &element),
                    &cppType);
}

const NativeType& NativeType::GenericDelegate(std::span<const NativeType* const> parameters,
                                              const NativeType* result, const std::type_info& cppType) {
    const std::size_t arity = parameters.size() + (result ? 1 : 0);
    std::string name = result ? "System.Func" : "System.Action";
    if (arity > 0) {
        name += "`" + std::to_string(arity) + "[";
        for (const NativeType* parameter : parameters) {
            name += parameter->FullName() + ",";
        }
        if (result) {
            name += result->FullName() + ",";
        }
        name.back() = ']';
    }
    return Register(std::make_unique<NativeType>(std::move(name), TypeKind::Struct, TypeCode::Object),
                    &cppType);
}

}  // namespace Runtime
