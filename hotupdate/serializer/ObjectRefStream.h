#pragma once

#include <cstdint>
#include <vector>

#include "hotupdate/serializer/WRStream.h"

namespace qorm {

using EngineObjectList = std::vector<Engine::Ptr<Engine::Object>>;

// Writes engine objects as 1-based indexes into a list kept beside the bytes (0 for none); the reader
// needs the same list in the same order. The list belongs to the caller and must outlive the stream.
class ObjectRefStream : public WRStream {
public:
    ObjectRefStream(std::int32_t size, EngineObjectList& objs);
    ObjectRefStream(std::vector<std::uint8_t> bytes, EngineObjectList& objs);

    EngineObjectList& objs() const { return m_objs; }

    // The reference number of the object, appending it when it is new; nothing is written.
    std::int32_t Add(const Engine::Ptr<Engine::Object>& o);
    void WriteEngineObject(const Engine::Ptr<Engine::Object>& obj) override;
    Engine::Ptr<Engine::Object> ReadEngineObject() override;

private:
    EngineObjectList& m_objs;
};

}  // namespace qorm
