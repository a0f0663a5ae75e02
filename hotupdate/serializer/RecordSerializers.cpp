/*
 * Stores objects field by field, as a byte stream or as a tree of Nested::AnyBase nodes, and
 * merges them back into existing or newly created objects. A record leads with a state, then hands
 * each field to the serializer the registry gives for it, which may be another record. The two
 * handle serializers unwrap a RefType, pass the held object on and put the merged result back; one
 * is given the type beforehand, the other stores its name with the data.
 */
#include "hotupdate/serializer/RecordSerializers.h"

#include <memory>

#include "hotupdate/hook/L.h"
#include "hotupdate/reflection/Help.h"
#include "hotupdate/reflection/RefType.h"
#include "hotupdate/serializer/BinarySerializable.h"
#include "hotupdate/serializer/RLStream.h"
#include "hotupdate/serializer/ReferenceSerializers.h"
#include "hotupdate/serializer/TypeFlags.h"
#include "platform/runtime/Errors.h"

namespace qorm {
namespace {

constexpr std::size_t kMapFrom = 5;
constexpr std::uint8_t kNull = 0;
constexpr std::uint8_t kFields = 1;
// The stream reader's entry loop reads a header before it tests for the end, so an object without
// fields needs a state of its own to stop it.
constexpr std::uint8_t kNoFields = 2;

const ITypeSerialize& FieldSerializer(const IL::FieldInfo& field) {
    const ITypeSerialize* serializer = BinarySerializable::GetByFieldInfo(field);
    if (!serializer) {
        throw Runtime::NotSupportedException("No serializer for field " + field.Name() + ".");
    }
    return *serializer;
}

const ITypeSerialize& InstanceSerializer(const Runtime::Value& instance) {
    const ITypeSerialize* serializer = BinarySerializable::GetByInstance(instance);
    if (!serializer) {
        throw Runtime::NullReferenceException("Object reference not set to an instance of an object");
    }
    return *serializer;
}

std::shared_ptr<RefType> Handle(const Runtime::Value& value) {
    return value.Cast<std::shared_ptr<RefType>>();
}

// A missing handle and a handle holding null both come out as null, so writing and comparing treat
// them alike.
Runtime::Value InstanceOf(const Runtime::Value& handle) {
    const std::shared_ptr<RefType> held = Handle(handle);
    return held ? held->Instance() : Runtime::Value();
}

// A missing handle becomes one on the type, with an object of its own to merge into.
template <class Source>
void MergeIntoHandle(Runtime::Value& value, const IL::TypeInfo& type, const ITypeSerialize& serializer,
                     Source& source) {
    std::shared_ptr<RefType> handle = Handle(value);
    if (!handle) {
        handle = std::make_shared<RefType>(type);
        value = Runtime::Value::Box(handle);
    }
    Runtime::Value instance = handle->Instance();
    // The merge may replace the local outright, as a record does with null when its state is
    // kNull, so the result has to be put back in the handle.
    serializer.MergeFrom(instance, source);
    handle->SetInstance(std::move(instance));
}

}  // namespace

AnyTypeSerialize::AnyTypeSerialize(IL::TypeInfo type, std::vector<IL::FieldInfo> fieldInfos)
    : m_type(std::move(type)), m_fieldInfos(std::move(fieldInfos)) {
    // With four fields no map is built and FindFieldInfo returns the first match of its scan; with
    // five, each name is mapped to its index and a repeated name throws.
    if (m_fieldInfos.size() < kMapFrom) {
        return;
    }
    NamesByFields.emplace();
    for (std::size_t i = 0; i < m_fieldInfos.size(); ++i) {
        const std::string& name = m_fieldInfos[i].Name();
        if (!NamesByFields->emplace(name, i).second) {
            throw Runtime::ArgumentException("An item with the same key has already been added. Key: " +
                                             name);
        }
    }
}

std::uint8_t AnyTypeSerialize::typeFlag() const {
    return TypeFlags::classType;
}

const IL::FieldInfo* AnyTypeSerialize::FindFieldInfo(const std::string& name) const {
    if (NamesByFields) {
        const auto found = NamesByFields->find(name);
        return found == NamesByFields->end() ? nullptr : &m_fieldInfos[found->second];
    }
    for (const IL::FieldInfo& field : m_fieldInfos) {
        if (field.Name() == name) {
            return &field;
        }
    }
    return nullptr;
}

void AnyTypeSerialize::WriteTo(const Runtime::Value& value, IStream& ms) const {
    if (value.IsNull()) {
        ms.WriteByte(kNull);
        return;
    }
    ms.WriteByte(m_fieldInfos.empty() ? kNoFields : kFields);
    for (const IL::FieldInfo& field : m_fieldInfos) {
        // Value and serializer are fetched before the header is written, so a failure in either
        // leaves no flag or name without its block.
        const Runtime::Value fieldValue = field.GetValue(value);
        const ITypeSerialize& serializer = FieldSerializer(field);
        ms.WriteByte(serializer.typeFlag());
        ms.WriteFieldName(field.Name());
        RLStream::Write(ms, [&] { serializer.WriteTo(fieldValue, ms); });
    }
}

void AnyTypeSerialize::MergeEntry(Runtime::Value& value, std::uint8_t flag, const std::string& name,
                                  IStream& block) const {
    const IL::FieldInfo* field = FindFieldInfo(name);
    if (!field) {
        return;
    }
    const ITypeSerialize& serializer = FieldSerializer(*field);
    // A field stored with flag 0 whose serializer now has flag 202 keeps its value. The block
    // stays unread here, and RLStream::MergeFrom moves on to its end.
    if (serializer.typeFlag() != flag) {
        return;
    }
    // Merging starts from the field's current value, so a nested record already there keeps the
    // fields its data does not mention. SetValue comes last and is not reached when the merge
    // throws.
    Runtime::Value fieldValue = field->GetValue(value);
    serializer.MergeFrom(fieldValue, block);
    if (flag == TypeFlags::engineObjectType) {
        fieldValue = EngineObjectSerialize::To(fieldValue, field->FieldType());
    }
    field->SetValue(value, fieldValue);
}

void AnyTypeSerialize::MergeFrom(Runtime::Value& value, IStream& ms) const {
    const std::uint8_t state = ms.ReadByte();
    if (state == kNull) {
        value = nullptr;
        return;
    }
    // This precedes the kNoFields exit, so a stored object without fields still turns a null
    // target into an object.
    if (value.IsNull()) {
        value = IL::Help::Create(m_type);
    }
    if (state == kNoFields) {
        return;
    }
    // Entries have no count: the record runs to the end of the readable bytes, which inside a
    // block is the block's end, so nothing may follow a record there. With a, b and c stored and
    // only a and c left in the type, b is passed over and c is still found by name.
    do {
        // The header is outside the entry's guard: a record whose headers do not read has ended.
        const std::uint8_t flag = ms.ReadByte();
        const std::string name = ms.ReadFieldName();
        RLStream::MergeFrom(ms, [&](IStream& block) { MergeEntry(value, flag, name, block); });
    } while (ms.ReadSize() != 0);
}

bool AnyTypeSerialize::IsEquals(const Runtime::Value& x, const Runtime::Value& y) const {
    // The first difference ends the comparison; two objects of a type without serialisable fields
    // are equal.
    for (const IL::FieldInfo& field : m_fieldInfos) {
        if (!BinarySerializable::IsEquip(field.GetValue(x), field.GetValue(y))) {
            return false;
        }
    }
    return true;
}

void AnyTypeSerialize::WriteTo(const Runtime::Value& value, Nested::AnyBase& ab) const {
    if (value.IsNull()) {
        ab.valueType = kNull;
        return;
    }
    ab.valueType = m_fieldInfos.empty() ? kNoFields : kFields;
    for (const IL::FieldInfo& field : m_fieldInfos) {
        const ITypeSerialize& serializer = FieldSerializer(field);
        const std::shared_ptr<Nested::AnyBase> child = ab.Create(field.Name(), serializer.typeFlag());
        serializer.WriteTo(field.GetValue(value), *child);
    }
}

void AnyTypeSerialize::MergeFrom(Runtime::Value& value, Nested::AnyBase& ab) const {
    if (ab.valueType == kNull) {
        value = nullptr;
        return;
    }
    if (value.IsNull()) {
        value = IL::Help::Create(m_type);
    }
    if (ab.valueType == kNoFields) {
        return;
    }
    // Here the type's fields drive the loop, so stored nodes without a matching field are not
    // visited. No block contains an error: an exception leaves the method with the earlier fields
    // already set.
    for (const IL::FieldInfo& field : m_fieldInfos) {
        std::shared_ptr<Nested::AnyBase> child;
        if (!ab.Get(field.Name(), child)) {
            continue;
        }
        const ITypeSerialize& serializer = FieldSerializer(field);
        if (child->typeFlags != serializer.typeFlag()) {
            continue;
        }
        Runtime::Value fieldValue = field.GetValue(value);
        serializer.MergeFrom(fieldValue, *child);
        if (serializer.typeFlag() == TypeFlags::engineObjectType) {
            fieldValue = EngineObjectSerialize::To(fieldValue, field.FieldType());
        }
        field.SetValue(value, fieldValue);
    }
}

// The lookup relies on m_type being declared, and so initialised, before m_typeSerialize. An
// unknown type is accepted here and fails in Required once there is an object to write or data to
// merge.
RefTypeSerialize::RefTypeSerialize(IL::TypeInfo type)
    : m_type(std::move(type)), m_typeSerialize(BinarySerializable::GetByType(m_type)) {}

std::uint8_t RefTypeSerialize::typeFlag() const {
    return TypeFlags::classType;
}

const ITypeSerialize& RefTypeSerialize::Required() const {
    if (!m_typeSerialize) {
        throw Runtime::NotSupportedException("The type the handle names is unknown.");
    }
    return *m_typeSerialize;
}

void RefTypeSerialize::WriteTo(const Runtime::Value& value, IStream& ms) const {
    const Runtime::Value instance = InstanceOf(value);
    if (!instance.IsNull()) {
        Required().WriteTo(instance, ms);
    }
}

void RefTypeSerialize::MergeFrom(Runtime::Value& value, IStream& ms) const {
    if (ms.ReadSize() == 0) {
        value = nullptr;
        return;
    }
    // Required() runs as an argument, so when it throws no handle has been created or changed yet.
    MergeIntoHandle(value, m_type, Required(), ms);
}

bool RefTypeSerialize::IsEquals(const Runtime::Value& x, const Runtime::Value& y) const {
    // The held objects are compared, not the handles, so separate handles on equal objects count
    // as equal.
    return BinarySerializable::IsEquip(InstanceOf(x), InstanceOf(y));
}

void RefTypeSerialize::WriteTo(const Runtime::Value& value, Nested::AnyBase& ab) const {
    const Runtime::Value instance = InstanceOf(value);
    if (!instance.IsNull()) {
        Required().WriteTo(instance, ab);
    }
}

void RefTypeSerialize::MergeFrom(Runtime::Value& value, Nested::AnyBase& ab) const {
    MergeIntoHandle(value, m_type, Required(), ab);
}

const AnyRefTypeSerialize& AnyRefTypeSerialize::instance() {
    static const AnyRefTypeSerialize shared;
    return shared;
}

std::uint8_t AnyRefTypeSerialize::typeFlag() const {
    return TypeFlags::anyRefType;
}

void AnyRefTypeSerialize::WriteTo(const Runtime::Value& value, IStream& ms) const {
    const Runtime::Value instance = InstanceOf(value);
    if (instance.IsNull()) {
        return;
    }
    // The name goes first because Merge must know the type before it reads any of the payload.
    ms.WriteString(IL::Help::GetInstanceType(instance).FullName());
    InstanceSerializer(instance).WriteTo(instance, ms);
}

template <class Source>
void AnyRefTypeSerialize::Merge(Runtime::Value& value, const std::string& typeName, Source& source) const {
    // Both checks run before the handle is touched, so a refused name leaves the value alone. The
    // payload then stays unread, and in a stream the end of the enclosing block takes the reader
    // past it.
    const IL::TypeInfo stored = IL::Help::GetTypeByFullName(typeName);
    if (!stored) {
        return;
    }
    if (!BinarySerializable::IsStorable(stored)) {
        L::LogErrorFormat("type:{0} is not serializable!", typeName);
        return;
    }
    std::shared_ptr<RefType> handle = Handle(value);
    if (handle && !handle->Instance().IsNull()) {
        const IL::TypeInfo own = IL::Help::GetInstanceType(handle->Instance());
        if (own.FullName() != typeName) {
            handle->SetInstance(IL::Help::CreateInstaince(own));
        }
    } else {
        // A handle holding null is replaced, not filled, so other owners of the old handle do not
        // see the merged object.
        handle = std::make_shared<RefType>(typeName);
        value = Runtime::Value::Box(handle);
    }
    Runtime::Value instance = handle->Instance();
    InstanceSerializer(instance).MergeFrom(instance, source);
    handle->SetInstance(std::move(instance));
}

void AnyRefTypeSerialize::MergeFrom(Runtime::Value& value, IStream& ms) const {
    if (ms.ReadSize() == 0) {
        value = nullptr;
        return;
    }
    Merge(value, ms.ReadString(), ms);
}

bool AnyRefTypeSerialize::IsEquals(const Runtime::Value& x, const Runtime::Value& y) const {
    return BinarySerializable::IsEquip(InstanceOf(x), InstanceOf(y));
}

void AnyRefTypeSerialize::WriteTo(const Runtime::Value& value, Nested::AnyBase& ab) const {
    const Runtime::Value instance = InstanceOf(value);
    if (instance.IsNull()) {
        ab.typeName = std::string();
        return;
    }
    ab.typeName = IL::Help::GetInstanceType(instance).FullName();
    InstanceSerializer(instance).WriteTo(instance, ab);
}

void AnyRefTypeSerialize::MergeFrom(Runtime::Value& value, Nested::AnyBase& ab) const {
    // In a node the name alone marks an empty handle; valueType is not consulted.
    if (!ab.typeName || ab.typeName->empty()) {
        value = nullptr;
        return;
    }
    Merge(value, *ab.typeName, ab);
}

}  // namespace qorm
