/*
 * Builds protocol messages and passes received bodies on unparsed: the bridge forwards them to one
 * static delegate shared by all messages, while handleMessage does nothing unless its hook is set.
 */
#include "net/Message.h"

#include <utility>

namespace GameNet {

Message::Message(std::uint16_t msgid, std::string msgname, std::int16_t length, std::int8_t argstype,
                 std::vector<std::uint8_t> msgargtypes)
    : id(msgid),
      name(std::move(msgname)),
      msglen(length),
      argtypes(std::move(msgargtypes)),
      argsType(argstype) {
    // Passes the members, since msgname and msgargtypes have already been moved from.
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this, id, name, msglen, argsType, argtypes);
    }
}

void Message::handleMessage(MemoryStream& msgstream) {
    if (hotfix_handleMessage) {
        return hotfix_handleMessage.Invoke<void>(this, msgstream);
    }
}

void Message::handleMessageBridge(MemoryStream& msgstream) {
    if (hotfix_handleMessageBridge) {
        return hotfix_handleMessageBridge.Invoke<void>(this, msgstream);
    }
    messageHandler.Invoke(id, msgstream);
}

}  // namespace GameNet
