#include "hotupdate/serializer/RecordSerializers.h"

#include "hotupdate/serializer/BinarySerializable.h"
#include "hotupdate/serializer/TypeFlags.h"
#include "platform/runtime/Errors.h"

namespace qorm {
namespace {

constexpr std::size_t kMapFrom = 5;

}  // namespace

AnyTypeSerialize::AnyTypeSerialize(IL::TypeInfo type, std::vector<IL::FieldInfo> fieldInfos)
    : KindSerialize(TypeFlags::classType, "AnyTypeSerialize"),
      m_type(std::move(type)),
      m_fieldInfos(std::move(fieldInfos)) {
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

RefTypeSerialize::RefTypeSerialize(IL::TypeInfo type)
    : KindSerialize(TypeFlags::classType, "RefTypeSerialize"),
      m_type(std::move(type)),
      m_typeSerialize(BinarySerializable::GetByType(m_type)) {}

AnyRefTypeSerialize::AnyRefTypeSerialize() : KindSerialize(TypeFlags::anyRefType, "AnyRefTypeSerialize") {}

const AnyRefTypeSerialize& AnyRefTypeSerialize::instance() {
    static const AnyRefTypeSerialize shared;
    return shared;
}

}  // namespace qorm
