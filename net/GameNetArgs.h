#pragma once

#include <cstdint>
#include <string>

#include "hotupdate/hook/HookSlot.h"

namespace GameNet {

enum class CLIENT_TYPE : std::int32_t {
    CLIENT_TYPE_MOBILE = 1,
    CLIENT_TYPE_WIN = 2,
    CLIENT_TYPE_LINUX = 3,
    CLIENT_TYPE_MAC = 4,
    CLIENT_TYPE_BROWSER = 5,
    CLIENT_TYPE_BOTS = 6,
    CLIENT_TYPE_MINI = 7,
};
TAVRIX_NATIVE_TYPE(CLIENT_TYPE, "GameNet.CLIENT_TYPE");

enum class NETWORK_ENCRYPT_TYPE : std::int32_t { ENCRYPT_TYPE_NONE = 0, ENCRYPT_TYPE_BLOWFISH = 1 };
TAVRIX_NATIVE_TYPE(NETWORK_ENCRYPT_TYPE, "GameNet.NETWORK_ENCRYPT_TYPE");

// The client's connection settings; the class-wide sizes are read when a connection is built.
class GameNetArgs {
public:
    GameNetArgs();

    std::string ip = "127.0.0.1";
    std::int32_t port = 20013;
    CLIENT_TYPE clientType = CLIENT_TYPE::CLIENT_TYPE_MINI;
    NETWORK_ENCRYPT_TYPE networkEncryptType = NETWORK_ENCRYPT_TYPE::ENCRYPT_TYPE_NONE;
    std::int32_t syncPlayerMS = 100;
    bool useAliasEntityID = true;
    bool isOnInitCallPropertysSetMethods = true;
    static inline std::uint32_t TCP_SEND_BUFFER_MAX = 1460;
    static inline std::uint32_t UDP_SEND_BUFFER_MAX = 128;
    static inline std::uint32_t TCP_RECV_BUFFER_MAX = 1460;
    static inline std::uint32_t UDP_RECV_BUFFER_MAX = 128;
    // The largest message body the client takes; a longer claim is a protocol error.
    static inline std::uint32_t MESSAGE_LENGTH_MAX = 16u * 1024u * 1024u;
    // How long a send waits for room in the TCP send ring before the connection counts as lost.
    static inline std::uint32_t TCP_SEND_WAIT_MS = 5000;
    bool isMultiThreads = false;
    std::int32_t threadUpdateHZ = 30;
    bool forceDisableUDP = false;
    std::int32_t serverHeartbeatTick = 15;

    static std::int32_t getTCPRecvBufferSize();
    static std::int32_t getTCPSendBufferSize();
    static std::int32_t getUDPRecvBufferSize();
    static std::int32_t getUDPSendBufferSize();

private:
    TAVRIX_HOOKABLE(GameNetArgs, "GameNet.GameNetArgs");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(getTCPRecvBufferSize);
    TAVRIX_HOTFIX(getTCPSendBufferSize);
    TAVRIX_HOTFIX(getUDPRecvBufferSize);
    TAVRIX_HOTFIX(getUDPSendBufferSize);
};

}  // namespace GameNet
