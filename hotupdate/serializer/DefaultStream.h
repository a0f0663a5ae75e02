#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "hotupdate/serializer/WRStream.h"

namespace qorm {

// The stream for data that may hold no engine objects: any reference to one fails.
class DefaultStream : public WRStream {
public:
    explicit DefaultStream(std::int32_t size) : WRStream(size) {}
    explicit DefaultStream(std::vector<std::uint8_t> bytes) : WRStream(std::move(bytes)) {}

    void WriteEngineObject(const Engine::Ptr<Engine::Object>& object) override;
    Engine::Ptr<Engine::Object> ReadEngineObject() override;
};

}  // namespace qorm
