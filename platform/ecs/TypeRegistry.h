#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Ecs {

// Stable ids of component, tag and buffer-element types; 0 means "none". Ids follow registration order,
// so every run that registers the same fixed list gets the same ids.
using TypeId = int32_t;
inline constexpr TypeId kNoType = 0;
inline constexpr int kMaxTypeCount = 512;

enum class TypeKind : uint8_t { Component, Tag, BufferElement };

struct TypeInfo {
    std::string name;
    TypeKind kind = TypeKind::Component;
    uint32_t size = 0;
    uint32_t align = 1;
    // Byte offsets of every Entity field, nested records included; the deferred remap and the
    // linked-group copy rewrite them.
    std::vector<uint32_t> entityOffsets;
    // The bytes a default-made value sets: its members, not its padding. Debug checks of recorded
    // values read only these, since the others hold whatever the memory held before.
    std::vector<bool> definedBytes;
};

template <class T>
struct TypeSlot {
    static inline TypeId s_id = kNoType;
};

// Registration happens at start-up on the main thread, before any world exists: first the game's
// catalogue list, then the engine's own types (RegisterEngineTypes). Registering a type again returns
// its existing id, so a list may be run more than once.
class TypeRegistry {
public:
    template <class T>
    static TypeId RegisterComponent(std::string_view name, std::initializer_list<size_t> entityOffsets = {}) {
        return Register<T>(name, std::is_empty_v<T> ? TypeKind::Tag : TypeKind::Component, entityOffsets);
    }
    template <class T>
    static TypeId RegisterBuffer(std::string_view name, std::initializer_list<size_t> entityOffsets = {}) {
        static_assert(!std::is_empty_v<T>, "a buffer element needs data");
        return Register<T>(name, TypeKind::BufferElement, entityOffsets);
    }

    static const TypeInfo& Info(TypeId id);
    static std::string_view Name(TypeId id);
    // Number of registered types; valid ids are 1..Count().
    static int Count();
    static bool IsValid(TypeId id) { return id > 0 && id <= Count(); }

private:
    template <class T>
    static TypeId Register(std::string_view name, TypeKind kind,
                           std::initializer_list<size_t> entityOffsets) {
        static_assert(std::is_trivially_copyable_v<T>, "components are plain data");
        static_assert(alignof(T) <= 16, "component alignment above 16 is not supported");
        if (TypeSlot<T>::s_id == kNoType) {
            TypeInfo info{std::string(name),    kind, std::is_empty_v<T> ? 0u : uint32_t(sizeof(T)),
                          uint32_t(alignof(T)), {},   DefinedBytes<T>()};
            for (size_t offset : entityOffsets)
                info.entityOffsets.push_back(uint32_t(offset));
            TypeSlot<T>::s_id = Add(std::move(info));
        }
        return TypeSlot<T>::s_id;
    }
    static TypeId Add(TypeInfo info);

    // Made over two fills, a byte that comes out different is one that no member sets. The barriers
    // keep the compiler from dropping the fills before the value's life begins and from assuming
    // what the unset bytes hold after it.
    template <class T>
    static std::vector<bool> DefinedBytes() {
        if constexpr (std::is_empty_v<T>) {
            return {};
        } else if constexpr (!std::is_default_constructible_v<T>) {
            return std::vector<bool>(sizeof(T), true);
        } else {
            alignas(T) unsigned char low[sizeof(T)];
            alignas(T) unsigned char high[sizeof(T)];
            std::memset(low, 0x00, sizeof low);
            std::memset(high, 0xFF, sizeof high);
            asm volatile("" : : "r"(low), "r"(high) : "memory");
            ::new (static_cast<void*>(low)) T;
            ::new (static_cast<void*>(high)) T;
            asm volatile("" : : "r"(low), "r"(high) : "memory");
            std::vector<bool> defined(sizeof(T));
            for (size_t i = 0; i < sizeof(T); ++i)
                defined[i] = low[i] == high[i];
            return defined;
        }
    }
};

template <class T>
TypeId TypeOf() {
    const TypeId id = TypeSlot<T>::s_id;
    assert(id != kNoType && "component type used before registration");
    return id;
}

inline std::string_view TypeName(TypeId id) {
    return TypeRegistry::Name(id);
}

}  // namespace Ecs

// Registration shorthands: ECS_COMPONENT(SpawnDomainEvent, ECS_ENTITY_FIELD(SpawnDomainEvent, dependency),
// ...)
#define ECS_ENTITY_FIELD(Type, path) offsetof(Type, path)
#define ECS_COMPONENT(Type, ...) ::Ecs::TypeRegistry::RegisterComponent<Type>(#Type, {__VA_ARGS__})
#define ECS_BUFFER_ELEMENT(Type, ...) ::Ecs::TypeRegistry::RegisterBuffer<Type>(#Type, {__VA_ARGS__})
