#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/runtime/Errors.h"

namespace GameNet {

// A failed socket call, with the platform's error text.
class SocketException : public Runtime::Exception {
public:
    explicit SocketException(const std::string& message) : Runtime::Exception(message) {}
    const char* TypeName() const noexcept override { return "System.Net.Sockets.SocketException"; }
};

// An IP address and port.
struct EndPoint {
    sockaddr_storage address{};
    socklen_t size = 0;

    // Parses a literal IPv4 or IPv6 address; raises SocketException for anything else.
    static EndPoint Parse(const std::string& ip, int port);
    std::string ToString() const;
    bool operator==(const EndPoint& other) const;
};

// One owned POSIX socket. Close shuts it down at once, so that a thread blocked in it returns; the
// descriptor itself is released with the object.
class Socket {
public:
    enum class Kind { Stream, Datagram };

    Socket(int family, Kind kind);
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int Family() const { return m_family; }
    void SetOption(int level, int name, int value);
    // Blocking connect; raises SocketException.
    void Connect(const EndPoint& to);
    // Whether a connect succeeded and no close or failure came since. The peer's orderly close
    // leaves it set: what arrived before it is still to be read, and the reader reports the close.
    bool Connected() const { return m_connected.load(); }
    // Bytes taken; raises SocketException on failure; 0 when the peer closed.
    std::size_t Receive(std::uint8_t* data, std::size_t size);
    std::size_t Send(const std::uint8_t* data, std::size_t size);
    std::size_t SendTo(const std::uint8_t* data, std::size_t size, const EndPoint& to);
    // One datagram and its sender.
    std::size_t ReceiveFrom(std::uint8_t* data, std::size_t size, EndPoint& from);
    // Waits for readability; false on time-out.
    bool Poll(int timeoutMicroseconds);
    std::size_t Available();
    // The peer's text, or "" when there is none.
    std::string RemoteEndPoint() const;
    void Close();

private:
    [[noreturn]] void Fail(const char* what);

    int m_fd;
    int m_family;
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_closed{false};
};

}  // namespace GameNet
