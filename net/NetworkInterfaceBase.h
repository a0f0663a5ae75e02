#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hotupdate/hook/HookSlot.h"
#include "net/MemoryStream.h"
#include "net/Socket.h"
#include "platform/runtime/Delegate.h"
#include "platform/runtime/Value.h"

namespace GameNet {

class EncryptionFilter;
class NetworkInterfaceBase;
class PacketReceiverBase;
class PacketSenderBase;

using ConnectCallback = Runtime::Delegate<void(std::string, std::int32_t, bool, Runtime::Value)>;

// One connect attempt, carried to the connect worker and back.
class ConnectState {
public:
    std::string connectIP;
    std::int32_t connectPort = 0;
    ConnectCallback connectCB;
    Runtime::Value userData;
    std::shared_ptr<Socket> socket;
    NetworkInterfaceBase* networkInterface = nullptr;
    std::string error;
};
TAVRIX_NATIVE_CLASS(ConnectState, "GameNet.NetworkInterfaceBase+ConnectState");

// The one connection to the game server: the connect protocol on a worker thread, sending through
// the filter or the sender, and the consumer's per-frame pump. Everything but the connect step runs
// on the consumer's thread. An interface must outlive the events it fired.
class NetworkInterfaceBase {
public:
    static constexpr std::int32_t TCP_PACKET_MAX = 1460;
    static constexpr std::int32_t UDP_PACKET_MAX = 1472;
    // The handshake texts of the KCP connection; they must be the game server's.
    static inline std::string UDP_HELLO = "62a559f3fa7748bc22f8e0766019d498";
    static inline std::string UDP_HELLO_ACK = "1432ad7c829170a76dd31982c3501eca";

    struct ResolvedAddress {
        int family;
        std::string text;
    };
    // Host-name resolution, in the platform's order; raises SocketException on failure.
    using Resolver = std::function<std::vector<ResolvedAddress>(const std::string& host)>;
    using Sleep = std::function<void(std::chrono::milliseconds)>;
    // Seams for tests; null restores the platform's.
    static void SetResolver(Resolver resolver);
    static void SetSleep(Sleep sleep);
    static std::vector<ResolvedAddress> Resolve(const std::string& host);
    static void SleepFor(std::chrono::milliseconds duration);

    NetworkInterfaceBase();
    virtual ~NetworkInterfaceBase();
    NetworkInterfaceBase(const NetworkInterfaceBase&) = delete;
    NetworkInterfaceBase& operator=(const NetworkInterfaceBase&) = delete;

    // From a successful connect until close or reset; the consumer may read and write it.
    std::atomic<bool> connected{false};

    virtual std::shared_ptr<Socket> sock();
    virtual void reset();
    virtual void close();
    virtual std::unique_ptr<PacketReceiverBase> createPacketReceiver() = 0;
    virtual std::unique_ptr<PacketSenderBase> createPacketSender() = 0;
    virtual std::shared_ptr<Socket> createSocket(int family) = 0;
    virtual void onAsyncConnect(ConnectState& state) = 0;
    virtual PacketReceiverBase* packetReceiver();
    virtual PacketSenderBase* PacketSender();
    virtual bool valid();
    virtual void TryConnect(std::shared_ptr<ConnectState> state);
    virtual void onAsyncConnectCB(ConnectState& state);
    // Raises ArgumentException "invalid socket!" unless valid.
    virtual bool send(MemoryStream& stream);
    virtual void process();

    // Raises InvalidOperationException "Have already connected!" while valid; an attempt while one
    // is pending is refused with an error logged.
    void connectTo(const std::string& ip, std::int32_t port, ConnectCallback callback,
                   Runtime::Value userData);
    EncryptionFilter* fileter();
    void setFilter(std::shared_ptr<EncryptionFilter> filter);
    // The completion of a connect attempt, delivered by the in-event queue.
    void _onConnectionState(std::shared_ptr<ConnectState> state);

protected:
    // Stops the connect worker, the receiver and the sender; for the destructors of the kinds.
    void Shutdown();

    std::shared_ptr<Socket> _socket;
    std::unique_ptr<PacketReceiverBase> _packetReceiver;
    std::unique_ptr<PacketSenderBase> _packetSender;
    std::shared_ptr<EncryptionFilter> _filter;

private:
    void _asyncConnect(ConnectState& state);
    void _asyncConnectCB(ConnectState& state);
    void Retire();

    std::thread m_connectThread;
    bool m_connecting = false;

    TAVRIX_HOOKABLE(NetworkInterfaceBase, "GameNet.NetworkInterfaceBase");
    TAVRIX_HOTFIX(reset);
    TAVRIX_HOTFIX(close);
    TAVRIX_HOTFIX(valid);
    TAVRIX_HOTFIX(process);
    TAVRIX_HOTFIX(send);
    TAVRIX_HOTFIX(connectTo);
    TAVRIX_HOTFIX(_onConnectionState);
};

}  // namespace GameNet
