/*
 * Manages one connection from name lookup to teardown. connectTo picks an address, creates the
 * socket and starts a thread; the thread makes the attempt and fires an event carrying the shared
 * ConnectState, and _onConnectionState then joins the thread and either starts receiving or resets
 * everything. Sending and processing work only while the socket is connected, with an optional
 * filter in the send path. m_connecting marks the span from connectTo to the handling of that
 * event and keeps a second attempt out.
 */
#include "net/NetworkInterfaceBase.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <mutex>
#include <utility>

#include "net/Dbg.h"
#include "net/EncryptionFilter.h"
#include "net/Event.h"
#include "net/PacketReceiverBase.h"
#include "net/PacketSenderBase.h"
#include "platform/runtime/Errors.h"

namespace GameNet {

namespace {

// Replacements for name lookup and sleeping, shared by every interface in the process; the lock
// guards both.
struct Seams {
    std::mutex lock;
    NetworkInterfaceBase::Resolver resolver;
    NetworkInterfaceBase::Sleep sleep;
};

Seams& TheSeams() {
    static Seams seams;
    return seams;
}

std::vector<NetworkInterfaceBase::ResolvedAddress> PlatformResolve(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // No service is passed, so the result carries no useful port; connectTo keeps the port
    // separately. The SOCK_STREAM hint avoids repeats of one address for other socket types.
    const int error = ::getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (error != 0) {
        throw SocketException("resolve '" + host + "': " + gai_strerror(error));
    }
    std::vector<NetworkInterfaceBase::ResolvedAddress> addresses;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        // For a family other than the two IP ones this pointer is meaningless, but the family test
        // below runs before it is read.
        const void* raw =
            a->ai_family == AF_INET6
                ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(a->ai_addr)->sin6_addr)
                : static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr);
        if ((a->ai_family == AF_INET || a->ai_family == AF_INET6) &&
            inet_ntop(a->ai_family, raw, text, sizeof text)) {
            addresses.push_back({a->ai_family, text});
        }
    }
    ::freeaddrinfo(found);
    return addresses;
}

// The buffer has the size of an IPv6 address, which also holds the 4 bytes of an IPv4 one. A host
// name makes inet_pton return 0.
bool IsLiteral(int family, const std::string& text) {
    unsigned char address[sizeof(in6_addr)];
    return inet_pton(family, text.c_str(), address) == 1;
}

}  // namespace

void NetworkInterfaceBase::SetResolver(Resolver resolver) {
    const std::lock_guard lock(TheSeams().lock);
    TheSeams().resolver = std::move(resolver);
}

void NetworkInterfaceBase::SetSleep(Sleep sleep) {
    const std::lock_guard lock(TheSeams().lock);
    TheSeams().sleep = std::move(sleep);
}

// The resolver is copied under the lock and called after its release, so a slow lookup blocks no
// other caller and a resolver may itself call SetResolver. SleepFor follows the same pattern.
std::vector<NetworkInterfaceBase::ResolvedAddress> NetworkInterfaceBase::Resolve(const std::string& host) {
    Resolver resolver;
    {
        const std::lock_guard lock(TheSeams().lock);
        resolver = TheSeams().resolver;
    }
    return resolver ? resolver(host) : PlatformResolve(host);
}

void NetworkInterfaceBase::SleepFor(std::chrono::milliseconds duration) {
    Sleep sleep;
    {
        const std::lock_guard lock(TheSeams().lock);
        sleep = TheSeams().sleep;
    }
    if (sleep) {
        sleep(duration);
    } else {
        std::this_thread::sleep_for(duration);
    }
}

NetworkInterfaceBase::NetworkInterfaceBase() = default;

NetworkInterfaceBase::~NetworkInterfaceBase() {
    Shutdown();
}

void NetworkInterfaceBase::Shutdown() {
    if (_socket) {
        _socket->Close();
    }
    // The connect thread uses this object through a raw pointer, so it has to end before the
    // members go away.
    if (m_connectThread.joinable()) {
        m_connectThread.join();
    }
    // With nothing left to release the rest is skipped, so a repeated call, such as the
    // destructor's after an explicit Shutdown, does not log and deregister again.
    if (!m_connecting && !_socket && !_packetReceiver && !_packetSender && !_filter) {
        return;
    }
    Dbg::DEBUG_MSG("NetworkInterfaceBase::~NetworkInterfaceBase(), destructed!!!");
    Event::deregisterIn(this);
    m_connecting = false;
    NetworkInterfaceBase::reset();
}

std::shared_ptr<Socket> NetworkInterfaceBase::sock() {
    return _socket;
}

PacketReceiverBase* NetworkInterfaceBase::packetReceiver() {
    return _packetReceiver.get();
}

PacketSenderBase* NetworkInterfaceBase::PacketSender() {
    return _packetSender.get();
}

EncryptionFilter* NetworkInterfaceBase::fileter() {
    return _filter.get();
}

// The filter lasts until the next reset, which a failed connect also triggers; after that it must
// be set again.
void NetworkInterfaceBase::setFilter(std::shared_ptr<EncryptionFilter> filter) {
    _filter = std::move(filter);
}

bool NetworkInterfaceBase::valid() {
    if (hotfix_valid) {
        return hotfix_valid.Invoke<bool>(this);
    }
    return _socket && _socket->Connected();
}

void NetworkInterfaceBase::Retire() {
    if (_packetReceiver) {
        _packetReceiver->Retire();
    }
    if (_packetSender) {
        _packetSender->Retire();
    }
}

// Unlike reset, this keeps the receiver, sender and filter objects and announces the disconnect.
// The event is fired only if there was a socket, so a second close stays silent.
void NetworkInterfaceBase::close() {
    if (hotfix_close) {
        return hotfix_close.Invoke<void>(this);
    }
    Retire();
    if (_socket) {
        _socket->Close();
        _socket.reset();
        Event::fireAll("onDisconnected");
    }
    connected = false;
}

void NetworkInterfaceBase::reset() {
    if (hotfix_reset) {
        return hotfix_reset.Invoke<void>(this);
    }
    Retire();
    _packetReceiver.reset();
    _packetSender.reset();
    _filter.reset();
    connected = false;
    if (_socket) {
        Dbg::DEBUG_MSG("NetworkInterfaceBase::reset(), close socket from '" + _socket->RemoteEndPoint() +
                       "'");
        _socket->Close();
        _socket.reset();
    }
}

bool NetworkInterfaceBase::send(MemoryStream& stream) {
    if (hotfix_send) {
        return hotfix_send.Invoke<bool>(this, stream);
    }
    if (!valid()) {
        throw Runtime::ArgumentException("invalid socket!");
    }
    // The sender is created on the first send of a connection, since _onConnectionState drops the
    // previous one.
    if (!_packetSender) {
        _packetSender = createPacketSender();
    }
    if (_filter) {
        return _filter->send(*_packetSender, stream);
    }
    return _packetSender->send(stream);
}

void NetworkInterfaceBase::process() {
    if (hotfix_process) {
        return hotfix_process.Invoke<void>(this);
    }
    if (valid() && _packetReceiver) {
        _packetReceiver->process();
    }
}

void NetworkInterfaceBase::connectTo(const std::string& ip, std::int32_t port, ConnectCallback callback,
                                     Runtime::Value userData) {
    if (hotfix_connectTo) {
        return hotfix_connectTo.Invoke<void>(this, ip, port, callback, userData);
    }
    if (valid()) {
        throw Runtime::InvalidOperationException("Have already connected!");
    }
    if (m_connecting) {
        Dbg::ERROR_MSG("NetworkInterfaceBase::connectTo(): connect to " + ip + ":" + std::to_string(port) +
                       " refused, an attempt is pending!");
        return;
    }
    int family = AF_INET;
    std::string text = ip;
    if (IsLiteral(AF_INET6, ip)) {
        family = AF_INET6;
    } else if (!IsLiteral(AF_INET, ip)) {
        // Runs on the calling thread, which waits for the lookup. If it raises, no socket or
        // pending attempt has been set up yet.
        const std::vector<ResolvedAddress> addresses = Resolve(ip);
        const ResolvedAddress* chosen = nullptr;
        // The first IPv6 address wins, wherever it stands: from IPv4 A, IPv6 B, IPv6 C the choice
        // is B. Only without one is the first IPv4 address taken; with neither, the host text and
        // AF_INET remain.
        for (const ResolvedAddress& a : addresses) {
            if (a.family == AF_INET6) {
                chosen = &a;
                break;
            }
        }
        for (const ResolvedAddress& a : addresses) {
            if (!chosen && a.family == AF_INET) {
                chosen = &a;
            }
        }
        if (chosen) {
            text = chosen->text;
            family = chosen->family;
        }
    }
    _socket = createSocket(family);
    auto state = std::make_shared<ConnectState>();
    state->connectIP = text;
    state->connectPort = port;
    state->connectCB = std::move(callback);
    state->userData = std::move(userData);
    state->socket = _socket;
    state->networkInterface = this;
    Dbg::DEBUG_MSG("connect to " + text + ":" + std::to_string(port) + " ...");
    connected = false;
    // Registered before the thread starts, because the thread may finish and fire the event at
    // once.
    Event::registerIn("_onConnectionState", this, "_onConnectionState");
    m_connecting = true;
    TryConnect(std::move(state));
}

void NetworkInterfaceBase::TryConnect(std::shared_ptr<ConnectState> state) {
    // Assigning to a std::thread that is still joinable would terminate the program, so a finished
    // earlier thread is joined first.
    if (m_connectThread.joinable()) {
        m_connectThread.join();
    }
    // The lambda shares ownership of the state, and the boxed event value carries it on to
    // _onConnectionState, so it outlives the thread.
    m_connectThread = std::thread([this, state = std::move(state)] {
        _asyncConnect(*state);
        _asyncConnectCB(*state);
        Event::fireIn("_onConnectionState", {Runtime::Value::Box(state)});
    });
}

void NetworkInterfaceBase::onAsyncConnectCB(ConnectState&) {}

void NetworkInterfaceBase::_asyncConnect(ConnectState& state) {
    Dbg::DEBUG_MSG("NetworkInterfaceBase::_asyncConnect(), will connect to '" + state.connectIP + ":" +
                   std::to_string(state.connectPort) + "' ...");
    onAsyncConnect(state);
}

void NetworkInterfaceBase::_asyncConnectCB(ConnectState& state) {
    onAsyncConnectCB(state);
    Dbg::DEBUG_MSG("NetworkInterfaceBase::_asyncConnectCB(), connect to '" + state.connectIP + ":" +
                   std::to_string(state.connectPort) + "' finish. error = '" + state.error + "'");
}

void NetworkInterfaceBase::_onConnectionState(std::shared_ptr<ConnectState> state) {
    if (hotfix__onConnectionState) {
        return hotfix__onConnectionState.Invoke<void>(this, state);
    }
    // The registration serves a single attempt; connectTo makes a new one each time.
    Event::deregisterIn(this);
    if (m_connectThread.joinable()) {
        m_connectThread.join();
    }
    m_connecting = false;
    // An empty error alone is not enough: if close dropped the socket during the attempt, valid is
    // false and the attempt counts as failed, with no error text.
    const bool success = state->error.empty() && valid();
    const std::string where = state->connectIP + ":" + std::to_string(state->connectPort);
    if (success) {
        Dbg::DEBUG_MSG("NetworkInterfaceBase::_onConnectionState(), connect to " + where + " is success!");
        // The previous connection's sender is bound to its socket.
        _packetSender.reset();
        _packetReceiver = createPacketReceiver();
        _packetReceiver->startRecv();
        connected = true;
    } else {
        // Drops the socket and filter too, so the next connectTo starts from a clean state.
        reset();
        Dbg::ERROR_MSG("NetworkInterfaceBase::_onConnectionState(), connect error! ip: " + where +
                       ", err: " + state->error);
    }
    Event::fireAll("onConnectionState", {success});
    // Called last, with m_connecting already false, so the callback may call connectTo again, for
    // instance to retry after a failure.
    if (state->connectCB) {
        state->connectCB(state->connectIP, state->connectPort, success, state->userData);
    }
}

}  // namespace GameNet
