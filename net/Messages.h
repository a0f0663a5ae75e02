#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "hotupdate/hook/HookSlot.h"
#include "net/Message.h"

namespace GameNet {

// The message table: every message by name, and by id for each of the three parties.
class Messages {
public:
    using ById = std::unordered_map<std::uint16_t, std::shared_ptr<Message>>;
    using ByName = std::unordered_map<std::string, std::shared_ptr<Message>>;

    // The client logic may replace `messages`, or set it to nothing.
    static inline std::shared_ptr<ById> loginhostMessages = std::make_shared<ById>();
    static inline std::shared_ptr<ById> basehostMessages = std::make_shared<ById>();
    static inline std::shared_ptr<ById> clientMessages = std::make_shared<ById>();
    static inline std::shared_ptr<ByName> messages = std::make_shared<ByName>();

    Messages();

    // Enters the 110 messages, replacing entries of the same name and id.
    static bool init();
    // New empty dictionaries, then `init`.
    static void clear();

    // The entry, or KeyNotFoundException.
    static Message& clientMessage(std::uint16_t id);
    static Message& message(const std::string& name);

private:
    TAVRIX_HOOKABLE(Messages, "GameNet.Messages");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(init);
    TAVRIX_HOTFIX(clear);
};

}  // namespace GameNet
