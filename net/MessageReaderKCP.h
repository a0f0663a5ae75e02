#pragma once

#include "hotupdate/hook/HookSlot.h"
#include "net/MessageReaderTCP.h"

namespace GameNet {

// KCP delivers the same byte stream as TCP, so it is framed the same way.
class MessageReaderKCP : public MessageReaderTCP {
public:
    MessageReaderKCP();

private:
    TAVRIX_HOOKABLE(MessageReaderKCP, "GameNet.MessageReaderKCP", MessageReaderTCP);
    TAVRIX_HOTFIX_CTOR();
};

}  // namespace GameNet
