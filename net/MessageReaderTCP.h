#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "hotupdate/hook/HookSlot.h"
#include "net/MemoryStream.h"
#include "net/MessageReaderBase.h"

namespace GameNet {

class Message;

// The framing reader: id, then a 16-bit length for variable-length messages (0xFFFF escapes to a
// 32-bit one), then the body. A handler that raises is logged and reading goes on; an unknown id or
// an over-long claimed length is a protocol error.
class MessageReaderTCP : public MessageReaderBase {
public:
    enum class READ_STATE : std::int32_t {
        READ_STATE_MSGID = 0,
        READ_STATE_MSGLEN = 1,
        READ_STATE_MSGLEN_EX = 2,
        READ_STATE_BODY = 3,
    };

    MessageReaderTCP();

    void process(const std::vector<std::uint8_t>& datas, std::uint32_t offset, std::uint32_t length) override;

    std::uint16_t msgid = 0;
    std::uint16_t msglen = 0;
    std::uint32_t expectSize = 2;
    READ_STATE state = READ_STATE::READ_STATE_MSGID;
    const std::shared_ptr<MemoryStream> stream = std::make_shared<MemoryStream>();

private:
    Message& Entry();
    void Dispatch(Message& message);
    void ExpectId();
    [[noreturn]] void Fail(const std::string& what);

    bool m_broken = false;

    TAVRIX_HOOKABLE(MessageReaderTCP, "GameNet.MessageReaderTCP", MessageReaderBase);
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(process);
};
TAVRIX_NATIVE_TYPE(MessageReaderTCP::READ_STATE, "GameNet.MessageReaderTCP+READ_STATE");

}  // namespace GameNet
