/*
 * Answers how large the TCP and UDP buffers are to be from the class-wide limits, unless an
 * installed hook takes the call over. The limits are read at each call, so a changed one shows in
 * the next answer.
 */
#include "net/GameNetArgs.h"

namespace GameNet {

GameNetArgs::GameNetArgs() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

std::int32_t GameNetArgs::getTCPRecvBufferSize() {
    if (hotfix_getTCPRecvBufferSize) {
        return hotfix_getTCPRecvBufferSize.Invoke<std::int32_t>();
    }
    // The limit is unsigned and the result signed, so a limit above 2147483647 would come out
    // negative.
    return static_cast<std::int32_t>(TCP_RECV_BUFFER_MAX);
}

std::int32_t GameNetArgs::getTCPSendBufferSize() {
    if (hotfix_getTCPSendBufferSize) {
        return hotfix_getTCPSendBufferSize.Invoke<std::int32_t>();
    }
    return static_cast<std::int32_t>(TCP_SEND_BUFFER_MAX);
}

std::int32_t GameNetArgs::getUDPRecvBufferSize() {
    if (hotfix_getUDPRecvBufferSize) {
        return hotfix_getUDPRecvBufferSize.Invoke<std::int32_t>();
    }
    return static_cast<std::int32_t>(UDP_RECV_BUFFER_MAX);
}

std::int32_t GameNetArgs::getUDPSendBufferSize() {
    if (hotfix_getUDPSendBufferSize) {
        return hotfix_getUDPSendBufferSize.Invoke<std::int32_t>();
    }
    return static_cast<std::int32_t>(UDP_SEND_BUFFER_MAX);
}

}  // namespace GameNet
