/*
 * Supplies the shared fixture and stream helpers for serializer tests that work on script types
 * from a fixture assembly. Objects are created and their fields read or set by name through
 * reflection, while serializers are looked up by type or by declared field. ListFor joins the two:
 * it takes the field's own serializer to create a collection of the right kind and then fills it.
 * Written and ReadingFrom turn values into bytes and bytes into a readable stream.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hotupdate/reflection/Help.h"
#include "hotupdate/serializer/BinarySerializable.h"
#include "hotupdate/serializer/CollectionSerializers.h"
#include "hotupdate/serializer/DefaultStream.h"
#include "hotupdate/serializer/ScriptCollections.h"
#include "tests/hotupdate/reflection/ReflectionTestSupport.h"

namespace SerializerTest {

using Bytes = std::vector<std::uint8_t>;

// The registry over the serializer's fixture assembly.
class ScriptFixture : public ReflectionTest::RegistryFixture {
protected:
    ScriptFixture() : RegistryFixture(TAVRIX_SERIALIZER_FIXTURE, "SerializerFixture.dll") {}

    // The named type must have a serializer, since the lookup result is dereferenced directly.
    static const qorm::ITypeSerialize& SerializerOf(const std::string& typeName) {
        return *qorm::BinarySerializable::GetByType(qorm::IL::Help::GetType(typeName));
    }
    // A new object of a type, its fields set by name.
    static Runtime::Value Make(const std::string& typeName,
                               const std::vector<std::pair<std::string, Runtime::Value>>& fields = {}) {
        Runtime::Value object = qorm::IL::Help::Create(qorm::IL::Help::GetType(typeName));
        // Fields are set in list order, so a name given twice ends with its last value.
        for (const auto& [name, value] : fields) {
            Set(object, name, value);
        }
        return object;
    }
    // Searches the type of the object itself, so it needs an instance; DeclaredField answers from
    // a type name alone. A missing field raises with its name.
    static const qorm::IL::FieldInfo& FieldOf(const Runtime::Value& object, const std::string& name) {
        const qorm::IL::FieldInfo* field =
            qorm::IL::Help::GetField(qorm::IL::Help::GetInstanceType(object), name);
        if (!field) {
            throw std::runtime_error("no field " + name);
        }
        return *field;
    }
    static Runtime::Value Get(const Runtime::Value& object, const std::string& name) {
        return FieldOf(object, name).GetValue(object);
    }
    static void Set(const Runtime::Value& object, const std::string& name, const Runtime::Value& value) {
        FieldOf(object, name).SetValue(object, value);
    }
    static const qorm::IL::FieldInfo& DeclaredField(const std::string& typeName, const std::string& name) {
        const qorm::IL::FieldInfo* field = qorm::IL::Help::GetField(qorm::IL::Help::GetType(typeName), name);
        if (!field) {
            throw std::runtime_error("no field " + name);
        }
        return *field;
    }
    // The serializer a field of a script type is stored with.
    static const qorm::ITypeSerialize& FieldSerializer(const std::string& typeName, const std::string& name) {
        return *qorm::BinarySerializable::GetByFieldInfo(DeclaredField(typeName, name));
    }
    // A fresh collection for that field, holding these elements.
    static Runtime::Value ListFor(const std::string& typeName, const std::string& name,
                                  const std::vector<Runtime::Value>& items) {
        // A cast to a reference throws std::bad_cast when the field's serializer is not a list
        // serializer, so a wrong field name or type stops the test here.
        const auto& list = dynamic_cast<const qorm::IListAnyType&>(FieldSerializer(typeName, name));
        // Created with the full element count because Set below fills slots by index: three items
        // are stored at 0, 1 and 2.
        Runtime::Value made = list.Create(static_cast<std::int32_t>(items.size()));
        for (std::size_t i = 0; i < items.size(); ++i) {
            qorm::ScriptCollections::Set(made, static_cast<std::int32_t>(i), items[i]);
        }
        return made;
    }
};

// A stream that reads exactly these bytes.
inline qorm::DefaultStream ReadingFrom(const Bytes& bytes) {
    qorm::DefaultStream stream(bytes);
    // The constructor leaves the write position at 0, which marks the stream as empty; moving it
    // to the end makes the bytes readable.
    stream.SetWritePos(static_cast<std::int32_t>(bytes.size()));
    return stream;
}

// The result holds the bytes up to the write position, not the 256 of the starting capacity.
inline Bytes Written(const qorm::ITypeSerialize& serializer, const Runtime::Value& value) {
    qorm::DefaultStream stream(256);
    serializer.WriteTo(value, stream);
    return stream.GetBytes();
}

}  // namespace SerializerTest
