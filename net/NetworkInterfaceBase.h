#pragma once

#include "hotupdate/hook/HookSlot.h"
#include "net/MemoryStream.h"

namespace GameNet {

// The connection to the game server that bundles hand their streams to.
class NetworkInterfaceBase {
public:
    virtual ~NetworkInterfaceBase() = default;

    virtual bool valid() = 0;
    // Copies or consumes the stream's unread bytes before it returns; false when they were refused.
    virtual bool send(MemoryStream& stream) = 0;

private:
    TAVRIX_HOOKABLE(NetworkInterfaceBase, "GameNet.NetworkInterfaceBase");
};

}  // namespace GameNet
