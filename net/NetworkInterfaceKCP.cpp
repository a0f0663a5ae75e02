/*
 * Runs the KCP connection in two stages. On the connect worker, `onAsyncConnect` trades a hello
 * for a conversation id and leaves its outcome in the `ConnectState` and `connID`. Back on the
 * consumer's thread, `onAsyncConnectCB` builds the engine from that id, and `process` then drives
 * it: `Update` pushes datagrams out through `outputKCP`, and the packet receiver feeds incoming
 * ones back in. `connected`, the engine and the socket together decide `valid`, which gates all of
 * this traffic.
 */
#include "net/NetworkInterfaceKCP.h"

#include <chrono>
#include <exception>

#include "net/Dbg.h"
#include "net/EncryptionFilter.h"
#include "net/Event.h"
#include "net/GameNetArgs.h"
#include "net/PacketReceiverKCP.h"
#include "net/PacketSenderKCP.h"
#include "platform/runtime/Errors.h"

namespace GameNet {

HelloAck HelloAck::Read(const std::uint8_t* data, std::size_t size, const std::string& where) {
    // An empty UDP datagram is legal, so it gets its own refusal before any field is read.
    if (size == 0) {
        Dbg::ERROR_MSG("NetworkInterfaceKCP::_asyncConnect(), failed to connect to '" + where +
                       "'! receive hello-ack error!");
        return {0, "receive hello-ack error!"};
    }
    MemoryStream reply;
    reply.append(data, static_cast<std::uint32_t>(size));
    const std::string text = reply.readString();
    // The second text is read only to move the cursor on to the conversation id.
    reply.readString();
    const std::uint32_t conv = reply.readUint32();
    if (text != NetworkInterfaceBase::UDP_HELLO_ACK) {
        Dbg::ERROR_MSG("NetworkInterfaceKCP::_asyncConnect(), failed to connect to '" + where +
                       "'! receive hello-ack(" + text + "!=" + NetworkInterfaceBase::UDP_HELLO_ACK +
                       ") mismatch!");
        return {0, "hello-ack mismatch!"};
    }
    // Zero is refused because it is also what `connID` holds when no conversation exists.
    if (conv == 0) {
        Dbg::ERROR_MSG("NetworkInterfaceKCP::_asyncConnect(), failed to connect to '" + where +
                       "'! conv is 0!");
        return {0, "kcp conv error!"};
    }
    return {conv, ""};
}

NetworkInterfaceKCP::NetworkInterfaceKCP() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

NetworkInterfaceKCP::~NetworkInterfaceKCP() {
    // Must run here, while this class is still whole: the connect worker may be inside
    // `onAsyncConnect`, writing `connID`. Only once it has stopped can the engine go.
    Shutdown();
    finiKCP();
}

std::unique_ptr<PacketReceiverBase> NetworkInterfaceKCP::createPacketReceiver() {
    return std::make_unique<PacketReceiverKCP>(this);
}

std::unique_ptr<PacketSenderBase> NetworkInterfaceKCP::createPacketSender() {
    // Dereferences `remoteEndPint`, so a sender can be made only after `onAsyncConnectCB` has
    // stored the end point.
    return std::make_unique<PacketSenderKCP>(this, _socket, *remoteEndPint);
}

std::shared_ptr<Socket> NetworkInterfaceKCP::createSocket(int family) {
    return std::make_shared<Socket>(family, Socket::Kind::Datagram);
}

// Every failure ends as text in `state.error`; an empty error is what `onAsyncConnectCB` takes for
// success.
void NetworkInterfaceKCP::onAsyncConnect(ConnectState& state) {
    if (hotfix_onAsyncConnect) {
        return hotfix_onAsyncConnect.Invoke<void>(this, state);
    }
    const std::string where = state.connectIP + ":" + std::to_string(state.connectPort);
    try {
        const EndPoint server = EndPoint::Parse(state.connectIP, state.connectPort);
        state.socket->SendTo(reinterpret_cast<const std::uint8_t*>(UDP_HELLO.data()), UDP_HELLO.size(),
                             server);
        // The deadline is fixed once, so stray datagrams cannot prolong the wait: if one arrives
        // after 1 s of the 3,000,000 µs, the next `Poll` gets about 2,000,000.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(HELLO_TIMEOUT_US);
        std::vector<std::uint8_t> buffer(UDP_PACKET_MAX);
        std::size_t n = 0;
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !state.socket->Poll(static_cast<int>(left.count()))) {
                Dbg::ERROR_MSG("NetworkInterfaceKCP::_asyncConnect(), connect to '" + where + "' timeout!'");
                state.error = "timeout!";
                return;
            }
            EndPoint from;
            n = state.socket->ReceiveFrom(buffer.data(), buffer.size(), from);
            // Only the server may answer; anyone else who guessed the port is ignored.
            if (from == server) {
                break;
            }
        }
        const HelloAck ack = HelloAck::Read(buffer.data(), n, where);
        if (!ack.error.empty()) {
            state.error = ack.error;
            return;
        }
        connID = ack.conv;
    } catch (const std::exception& error) {
        // Runtime exceptions carry a type name, which is put before the message; other standard
        // exceptions give the message alone.
        const auto* runtime = dynamic_cast<const Runtime::Exception*>(&error);
        Dbg::ERROR_MSG("NetworkInterfaceKCP::_asyncConnect(), connect to '" + where + "' fault! error = '" +
                       error.what() + "'");
        state.error = (runtime ? std::string(runtime->TypeName()) + ": " : std::string()) + error.what();
    }
}

void NetworkInterfaceKCP::onAsyncConnectCB(ConnectState& state) {
    if (hotfix_onAsyncConnectCB) {
        return hotfix_onAsyncConnectCB.Invoke<void>(this, state);
    }
    if (!state.error.empty()) {
        return;
    }
    if (initKCP()) {
        remoteEndPint = EndPoint::Parse(state.connectIP, state.connectPort);
        // Written last: it makes `valid` answer true, with everything above visible.
        connected.store(true, std::memory_order_release);
    }
}

bool NetworkInterfaceKCP::initKCP() {
    if (hotfix_initKCP) {
        return hotfix_initKCP.Invoke<bool>(this);
    }
    // A fresh engine per connection, bound to the id from the handshake. Its output callback holds
    // a bare `this`, so the engine must not outlive the interface.
    kcp_ = std::make_unique<KCP>(connID);
    kcp_->SetOutput([this](const std::uint8_t* data, std::size_t size) { outputKCP(data, size); });
    // Keeps KCP's datagrams 72 bytes below `UDP_PACKET_MAX` (1472).
    kcp_->SetMTU(1400);
    kcp_->WndSize(GameNetArgs::getUDPSendBufferSize(), GameNetArgs::getUDPRecvBufferSize());
    kcp_->NoDelay(1, 10, 2, 1);
    // Comes after `NoDelay`, which in stock KCP sets a minimum timeout of its own and would
    // overwrite this one.
    kcp_->SetMinRTO(10);
    nextTickKcpUpdate = 0;
    m_deadReported = false;
    return true;
}

// Can be called repeatedly or before any connect: without an engine it merely clears the fields
// again.
bool NetworkInterfaceKCP::finiKCP() {
    if (hotfix_finiKCP) {
        return hotfix_finiKCP.Invoke<bool>(this);
    }
    if (kcp_) {
        kcp_->Release();
        kcp_.reset();
    }
    connID = 0;
    nextTickKcpUpdate = 0;
    remoteEndPint.reset();
    return true;
}

void NetworkInterfaceKCP::reset() {
    // The engine goes first, so `valid` already answers false while the base class takes down the
    // rest.
    finiKCP();
    NetworkInterfaceBase::reset();
}

void NetworkInterfaceKCP::close() {
    finiKCP();
    NetworkInterfaceBase::close();
}

bool NetworkInterfaceKCP::valid() {
    // The acquire pairs with the release store in `onAsyncConnectCB`: a thread that sees true also
    // sees the engine and end point written before it.
    return connected.load(std::memory_order_acquire) && kcp_ && _socket;
}

bool NetworkInterfaceKCP::send(MemoryStream& stream) {
    if (!valid()) {
        throw Runtime::ArgumentException("invalid socket!");
    }
    if (_filter) {
        // Encryption precedes the read of `rpos` and `length` below, so the engine gets the stream
        // as the filter left it.
        _filter->encrypt(stream);
    }
    // Zero makes the next `process` call `Update` whatever the clock says, so the message does not
    // wait for the scheduled tick.
    nextTickKcpUpdate = 0;
    return kcp_->Send(stream.data().data() + stream.rpos, static_cast<int>(stream.length())) >= 0;
}

void NetworkInterfaceKCP::process() {
    if (!valid()) {
        return;
    }
    const std::uint32_t now = KCP::TimeUtils::iclock();
    // `Check` names the time of the next useful update: if it returns 5020 at 5000, passes before
    // 5020 skip `Update` unless something zeroes the field.
    if (now >= nextTickKcpUpdate) {
        kcp_->Update(now);
        nextTickKcpUpdate = kcp_->Check(now);
    }
    // The flag limits this to one close event per engine; `initKCP` clears it for the next.
    if (kcp_ && kcp_->IsDeadLink() && !m_deadReported) {
        m_deadReported = true;
        Dbg::ERROR_MSG("NetworkInterfaceKCP::process(), the link to the server is dead!");
        Event::fireIn("_closeNetwork", {Runtime::Value::Box(static_cast<NetworkInterfaceBase*>(this))});
    }
    if (_packetReceiver) {
        _packetReceiver->process();
    }
}

void NetworkInterfaceKCP::outputKCP(const std::uint8_t* data, std::size_t size) {
    if (!valid()) {
        throw Runtime::ArgumentException("invalid socket!");
    }
    // Created on the first outgoing datagram and reused for later ones.
    if (!_packetSender) {
        _packetSender = createPacketSender();
    }
    static_cast<PacketSenderKCP&>(*_packetSender).sendto(data, size);
}

}  // namespace GameNet
