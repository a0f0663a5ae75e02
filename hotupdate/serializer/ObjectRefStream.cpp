/*
 * Puts a varint number into the bytes in place of an engine object and keeps the object itself in
 * a list shared with the caller. Writing may append to that list, while reading just looks up the
 * number.
 */
#include "hotupdate/serializer/ObjectRefStream.h"

#include <utility>

#include "platform/runtime/Errors.h"

namespace qorm {

ObjectRefStream::ObjectRefStream(std::int32_t size, EngineObjectList& objs) : WRStream(size), m_objs(objs) {}

ObjectRefStream::ObjectRefStream(std::vector<std::uint8_t> bytes, EngineObjectList& objs)
    : WRStream(std::move(bytes)), m_objs(objs) {}

std::int32_t ObjectRefStream::Add(const Engine::Ptr<Engine::Object>& o) {
    // A destroyed object reads as null and is stored as none.
    if (o == nullptr) {
        return 0;
    }
    // An object already listed keeps its number: writing A, B and A again stores 1, 2, 1 when the
    // list starts empty.
    for (std::size_t k = 0; k < m_objs.size(); ++k) {
        if (m_objs[k] == o) {
            return static_cast<std::int32_t>(k + 1);
        }
    }
    m_objs.push_back(o);
    return static_cast<std::int32_t>(m_objs.size());
}

void ObjectRefStream::WriteEngineObject(const Engine::Ptr<Engine::Object>& obj) {
    WriteVarInt32(Add(obj));
}

Engine::Ptr<Engine::Object> ObjectRefStream::ReadEngineObject() {
    const std::int32_t n = ReadVarInt32();
    if (n == 0) {
        return nullptr;
    }
    // Numbers start at 1, so with three entries 3 is still valid and 4 raises.
    if (n < 0 || static_cast<std::size_t>(n) > m_objs.size()) {
        throw Runtime::ArgumentOutOfRangeException(
            "Index was out of range. Must be non-negative and less than the size of the collection.\n"
            "Parameter name: index");
    }
    return m_objs[static_cast<std::size_t>(n - 1)];
}

}  // namespace qorm
