#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "platform/runtime/Errors.h"

namespace GameNet {

// Received bytes that cannot be framed: the connection that carried them must be closed.
class ProtocolError : public Runtime::Exception {
public:
    explicit ProtocolError(const std::string& message) : Runtime::Exception(message) {}
    const char* TypeName() const noexcept override { return "System.IO.InvalidDataException"; }
};

// Cuts received bytes into messages and dispatches each complete one.
class MessageReaderBase {
public:
    virtual ~MessageReaderBase() = default;
    // Consumes `length` bytes of `datas` from `offset`; raises ProtocolError for bytes that cannot be
    // framed, after which the reader takes nothing more.
    virtual void process(const std::vector<std::uint8_t>& datas, std::uint32_t offset,
                         std::uint32_t length) = 0;

private:
    TAVRIX_HOOKABLE(MessageReaderBase, "GameNet.MessageReaderBase");
};

}  // namespace GameNet
