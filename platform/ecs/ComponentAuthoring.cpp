/*
 * Turns JSON records into raw component bytes and later puts them on an entity. The function that
 * RegisterKind gives the factory yields a ComponentAuthoring holding the bytes, or null for a
 * refused record; AddTo writes them through the entity store. Both branch on the type's kind: a
 * buffer element type holds its elements end to end, another type a single value.
 */
#include "platform/ecs/ComponentAuthoring.h"

#include <cassert>

#include "platform/engine/ComponentFactory.h"

namespace Ecs {

ComponentAuthoring::ComponentAuthoring(TypeId type, std::vector<std::byte> values)
    : m_type(type), m_values(std::move(values)) {}

void ComponentAuthoring::AddTo(Entity entity, EntityManager& entities) const {
    const TypeInfo& info = TypeRegistry::Info(m_type);
    if (info.kind != TypeKind::BufferElement) {
        entities.Store().Add(entity, m_type, m_values.empty() ? nullptr : m_values.data());
        return;
    }
    entities.AddComponent(entity, m_type);
    std::vector<std::byte>* buffer = entities.Store().BufferPtr(entity, m_type);
    assert(buffer && "a buffer that was just added");
    buffer->insert(buffer->end(), m_values.begin(), m_values.end());
}

void ComponentAuthoring::RegisterKind(TypeId type, ReadRecord read) {
    Engine::ComponentFactory::Register(
        std::string(TypeRegistry::Name(type)),
        [type, read = std::move(read)](const nlohmann::json& fields) -> std::shared_ptr<Engine::Component> {
            const TypeInfo& info = TypeRegistry::Info(type);
            if (!fields.is_object()) {
                return nullptr;
            }
            if (info.kind != TypeKind::BufferElement) {
                nlohmann::json values = fields;
                // Erased from a copy, so the reader sees only the component's own fields.
                values.erase("type");
                // The bytes start at zero, so whatever the reader leaves unwritten stays zero.
                std::vector<std::byte> bytes(info.size);
                if (!read(values, bytes.data())) {
                    return nullptr;
                }
                return std::make_shared<ComponentAuthoring>(type, std::move(bytes));
            }
            for (const auto& [key, value] : fields.items()) {
                if (key != "type" && key != "elements") {
                    return nullptr;
                }
            }
            const auto elements = fields.find("elements");
            if (elements == fields.end()) {
                // A record without elements is valid and gives an empty buffer.
                return std::make_shared<ComponentAuthoring>(type, std::vector<std::byte>());
            }
            if (!elements->is_array()) {
                return nullptr;
            }
            // Three elements of size 8 take 24 bytes, the last read into offset 16; one bad
            // element refuses the whole record.
            std::vector<std::byte> bytes(size_t(info.size) * elements->size());
            for (size_t i = 0; i < elements->size(); ++i) {
                if (!(*elements)[i].is_object() || !read((*elements)[i], bytes.data() + i * info.size)) {
                    return nullptr;
                }
            }
            return std::make_shared<ComponentAuthoring>(type, std::move(bytes));
        });
}

}  // namespace Ecs
