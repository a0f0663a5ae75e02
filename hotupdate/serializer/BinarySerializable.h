#pragma once

#include <istream>
#include <memory>
#include <string>
#include <unordered_map>

#include "hotupdate/reflection/TypeInfo.h"
#include "hotupdate/serializer/ITypeSerialize.h"
#include "hotupdate/serializer/Serialize.h"

namespace qorm {

// The registry that finds the serializer of a type or object, and the entry points that write an
// object, read into one and compare two. Serializers are created once per type name and shared.
// Main thread only.
class BinarySerializable {
public:
    // Adds the codec of T under T's full name; a name given twice is the map's duplicate-key error.
    template <class T>
    static void Reg(std::uint8_t typeFlag, typename Serialize<T>::Writer writeTo,
                    typename Serialize<T>::Reader mergeFrom, typename Serialize<T>::ToText writeToS,
                    typename Serialize<T>::FromText mergeFromS) {
        Add(Runtime::TypeOf<T>().FullName(),
            std::make_shared<Serialize<T>>(typeFlag, writeTo, mergeFrom, writeToS, mergeFromS));
    }
    // Drops every serializer made so far and registers the primitive codecs again.
    static void Release();

    // Made on first request and kept under the type's full name; null for no type.
    static const ITypeSerialize* GetByType(const IL::TypeInfo& type);
    // A field of an interpreted type, kept per field: lists and arrays of interpreted types take the
    // element type the field declares.
    static const ITypeSerialize* GetByType(const IL::FieldInfo& field);
    // Any field: a native field of type RefType by its ILSerializable name.
    static const ITypeSerialize* GetByFieldInfo(const IL::FieldInfo& field);
    static const ITypeSerialize* GetByInstance(const Runtime::Value& object);
    // A trailing "[]" names the one-dimensional array of the rest.
    static IL::TypeInfo GetType(const std::string& name);
    // Whether stored data may name the type for the readers to create: an interpreted type or one
    // the type registry stores, and arrays, lists and dictionaries of such types.
    static bool IsStorable(const IL::TypeInfo& type);
    // Unwraps arrays and generic lists of a declared type: the number of levels and the full name of
    // the innermost element type.
    static void GetElementType(const Script::Type& declared, std::int32_t& arrayCount,
                               std::string& elementType);

    static std::unique_ptr<IStream> WriteTo(const Runtime::Value& object);
    static IStream& WriteTo(const Runtime::Value& object, IStream& stream);
    static IStream& WriteTo(const IL::TypeInfo& type, const Runtime::Value& object, IStream& stream);
    // Readers log a failure and keep what was read before it; a missing or empty stream reads nothing.
    static Runtime::Value MergeFrom(const IL::TypeInfo& type, Runtime::Value object, IStream* stream);
    static void MergeFrom(Runtime::Value& object, IStream* stream);
    static void MergeFrom(Runtime::Value& object, Nested::AnyBase& ab);
    // Deep equality: two nulls are equal, a null and a value are not, nor are values of different types.
    static bool IsEquip(const Runtime::Value& x, const Runtime::Value& y);
    // A stream over everything from the reader's position to its end.
    static std::unique_ptr<IStream> CreateReaderStream(std::istream& reader);

private:
    struct State;
    static State& Registry();
    static void Init();
    static void Add(const std::string& name, std::shared_ptr<const ITypeSerialize> serializer);
    static std::shared_ptr<const ITypeSerialize> Make(const IL::TypeInfo& type);
    static const ITypeSerialize* MakeForField(const IL::FieldInfo& field);
    static const ITypeSerialize& Required(const IL::TypeInfo& type);
};

}  // namespace qorm
