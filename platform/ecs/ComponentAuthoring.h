#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ecs/Entity.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/TypeRegistry.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentFactory.h"

namespace Ecs {

// A component, tag or buffer of the entity world placed on an authored template with values set in the
// editor; converting the template adds it to the object's entity. Every authorable type is a template
// component kind of its registered name, its fields by name ({"type": "CommonData", "hpBarOffset": 1.2});
// a buffer lists its elements ({"type": "PathPointBuffer", "elements": [{...}]}). Fields left out are 0;
// an unknown field, a value of the wrong kind or a duplicate type on one object fails the template.
class ComponentAuthoring final : public Engine::Component {
public:
    template <class T>
    struct Field {
        const char* name;
        std::function<bool(const nlohmann::json&, T&)> read;
    };

    ComponentAuthoring(TypeId type, std::vector<std::byte> values);

    TypeId Type() const { return m_type; }
    void AddTo(Entity entity, EntityManager& entities) const;

    // Makes type T, already registered with the entity world, authorable under its registered name.
    template <class T>
    static void Register(std::initializer_list<Field<T>> fields = {});
    // Makes script component C a template component kind of the given name, its editor fields read by
    // name ({"type": "RoleConverter"}); an unknown field or a value that does not fit fails the template.
    template <class C>
    static void RegisterBehaviour(std::string name, std::initializer_list<Field<C>> fields = {});
    template <class T, class M>
    static Field<T> FieldOf(const char* name, M T::*member) {
        return {name,
                [member](const nlohmann::json& value, T& record) { return Read(value, record.*member); }};
    }
    // A nested record, an object of its own fields by name ({"isCircle": true, "float2Params": [2, 0]}).
    template <class T, class R>
    static Field<T> RecordOf(const char* name, R T::*member, std::initializer_list<Field<R>> recordFields) {
        return {name, [member, fields = std::vector<Field<R>>(recordFields)](const nlohmann::json& value,
                                                                             T& record) {
                    R nested{};
                    if (!value.is_object() || !ReadFields(value, fields, nested)) {
                        return false;
                    }
                    record.*member = nested;
                    return true;
                }};
    }
    // A list of records, each an object of the element's fields by name ([{"name": "idle", ...}]).
    template <class T, class E>
    static Field<T> RecordsOf(const char* name, std::vector<E> T::*member,
                              std::initializer_list<Field<E>> elementFields) {
        return {name, [member, fields = std::vector<Field<E>>(elementFields)](const nlohmann::json& value,
                                                                              T& record) {
                    if (!value.is_array()) {
                        return false;
                    }
                    std::vector<E> elements(value.size());
                    for (size_t i = 0; i < value.size(); ++i) {
                        if (!value[i].is_object() || !ReadFields(value[i], fields, elements[i])) {
                            return false;
                        }
                    }
                    record.*member = std::move(elements);
                    return true;
                }};
    }

    template <class M>
    static bool Read(const nlohmann::json& value, M& out);

private:
    // Each member of `values` into the field of its name; false for an unknown name or a misfit.
    template <class T>
    static bool ReadFields(const nlohmann::json& values, const std::vector<Field<T>>& fields, T& record) {
        for (const auto& [key, value] : values.items()) {
            const auto field =
                std::find_if(fields.begin(), fields.end(), [&](const Field<T>& f) { return key == f.name; });
            if (field == fields.end() || !field->read(value, record)) {
                return false;
            }
        }
        return true;
    }

    // The kind's fields into a zeroed record of `size` bytes; false when they do not fit.
    using ReadRecord = std::function<bool(const nlohmann::json&, std::byte*)>;
    static void RegisterKind(TypeId type, ReadRecord read);

    TypeId m_type;
    std::vector<std::byte> m_values;  // one record, or a buffer's elements one after another
};

template <class M>
bool ComponentAuthoring::Read(const nlohmann::json& value, M& out) {
    static_assert(!std::is_same_v<M, Entity>, "entity references are set by code, not authored");
    if constexpr (std::is_same_v<M, std::string>) {
        if (!value.is_string()) {
            return false;
        }
        out = value.get<std::string>();
        return true;
    } else if constexpr (std::is_same_v<M, bool>) {
        if (value.is_boolean()) {
            out = value.get<bool>();
            return true;
        }
        if (value.is_number_integer() && (value.get<int64_t>() == 0 || value.get<int64_t>() == 1)) {
            out = value.get<int64_t>() == 1;
            return true;
        }
        return false;
    } else if constexpr (std::is_enum_v<M>) {
        std::underlying_type_t<M> raw{};
        if (!Read(value, raw)) {
            return false;
        }
        out = static_cast<M>(raw);
        return true;
    } else if constexpr (std::is_integral_v<M>) {
        if (!value.is_number_integer()) {
            return false;
        }
        if (value.is_number_unsigned()) {
            const auto raw = value.get<uint64_t>();
            if (raw > uint64_t(std::numeric_limits<M>::max())) {
                return false;
            }
            out = static_cast<M>(raw);
            return true;
        }
        const auto raw = value.get<int64_t>();
        if (raw < int64_t(std::numeric_limits<M>::min()) ||
            (raw > 0 && uint64_t(raw) > uint64_t(std::numeric_limits<M>::max()))) {
            return false;
        }
        out = static_cast<M>(raw);
        return true;
    } else if constexpr (std::is_floating_point_v<M>) {
        if (!value.is_number()) {
            return false;
        }
        out = value.get<M>();
        return std::isfinite(out);
    } else {
        // Vectors: an array of as many numbers as the vector has lanes.
        constexpr size_t lanes = sizeof(M) / sizeof(float);
        static_assert(std::is_same_v<M, Math::float2> || std::is_same_v<M, Math::float3> ||
                          std::is_same_v<M, Math::float4> || std::is_same_v<M, Math::int2> ||
                          std::is_same_v<M, Math::int4>,
                      "no authored form for this field type");
        if (!value.is_array() || value.size() != lanes) {
            return false;
        }
        using Lane = std::conditional_t<std::is_same_v<M, Math::int2> || std::is_same_v<M, Math::int4>,
                                        int32_t, float>;
        Lane read[lanes];
        for (size_t i = 0; i < lanes; ++i) {
            if (!Read(value[i], read[i])) {
                return false;
            }
        }
        std::memcpy(&out, read, sizeof read);
        return true;
    }
}

template <class T>
void ComponentAuthoring::Register(std::initializer_list<Field<T>> fields) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::vector<Field<T>> list(fields);
    RegisterKind(TypeOf<T>(), [list = std::move(list)](const nlohmann::json& values, std::byte* out) {
        T record{};
        if (!ReadFields(values, list, record)) {
            return false;
        }
        if constexpr (!std::is_empty_v<T>) {
            std::memcpy(out, &record, sizeof(T));
        }
        return true;
    });
}

template <class C>
void ComponentAuthoring::RegisterBehaviour(std::string name, std::initializer_list<Field<C>> fields) {
    static_assert(std::is_base_of_v<Engine::Component, C>);
    auto create = [list = std::vector<Field<C>>(fields)](
                      const nlohmann::json& authored) -> std::shared_ptr<Engine::Component> {
        if (!authored.is_object()) {
            return nullptr;
        }
        nlohmann::json values = authored;
        values.erase("type");
        auto component = std::make_shared<C>();
        if (!ReadFields(values, list, *component)) {
            return nullptr;
        }
        return component;
    };
    Engine::ComponentFactory::Register(std::move(name), std::move(create));
}

}  // namespace Ecs
