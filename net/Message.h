#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "net/MemoryStream.h"
#include "platform/runtime/Delegate.h"

namespace GameNet {

// One message of the game server's protocol: its id, name, body length and argument type codes.
class Message {
public:
    using MessageHandler = Runtime::Delegate<void(std::uint16_t, MemoryStream&)>;

    // 0 for no body, -1 for a length field on the wire, else the fixed body length.
    static constexpr std::int16_t VARIABLE_LENGTH = -1;

    Message(std::uint16_t msgid, std::string msgname, std::int16_t length, std::int8_t argstype,
            std::vector<std::uint8_t> msgargtypes);
    virtual ~Message() = default;

    std::uint16_t id;
    std::string name;
    std::int16_t msglen;
    std::vector<std::uint8_t> argtypes;
    std::int8_t argsType;
    // The one receiver of every dispatched message; set by the client logic.
    static inline MessageHandler messageHandler;

    virtual void handleMessage(MemoryStream& msgstream);
    // Hands this message's id and body to `messageHandler`; raises NullReferenceException while unset.
    void handleMessageBridge(MemoryStream& msgstream);

private:
    TAVRIX_HOOKABLE(Message, "GameNet.Message");
    TAVRIX_HOTFIX_CTOR(std::uint16_t, std::string, std::int16_t, std::int8_t, std::vector<std::uint8_t>);
    TAVRIX_HOTFIX(handleMessage);
    TAVRIX_HOTFIX(handleMessageBridge);
};

enum class MessageParty { Client, Loginhost, Basehost };

// One row of the generated message table.
struct MessageRow {
    using Factory = std::shared_ptr<Message> (*)(std::uint16_t, std::string, std::int16_t, std::int8_t,
                                                 std::vector<std::uint8_t>);
    MessageParty party;
    std::uint16_t id;
    const char* name;
    std::int16_t msglen;
    std::int8_t argsType;
    std::uint8_t codes[8];
    std::uint8_t codeCount;
    Factory make;
};

}  // namespace GameNet
