/*
 * Wraps blocking POSIX sockets and IP endpoints, turning failed calls into SocketException. A
 * failure that goes through `Fail` also clears the connected flag, so even a failed option call
 * makes `Connected` false. `Close` may come from another thread while one is blocked in a call;
 * the descriptor lives on until the destructor.
 */
#include "net/Socket.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace GameNet {

namespace {

std::string ErrorText(int error) {
    return std::strerror(error);
}

}  // namespace

// Tries IPv4 first, then IPv6; host names are not resolved. `size` is set to the matching
// structure, as connect and sendto need it, and the port is stored in network byte order from its
// low 16 bits, so pass 0 to 65535.
EndPoint EndPoint::Parse(const std::string& ip, int port) {
    EndPoint e;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&e.address);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&e.address);
    if (inet_pton(AF_INET, ip.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<std::uint16_t>(port));
        e.size = sizeof(sockaddr_in);
    } else if (inet_pton(AF_INET6, ip.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<std::uint16_t>(port));
        e.size = sizeof(sockaddr_in6);
    } else {
        throw SocketException("An invalid IP address was specified: '" + ip + "'");
    }
    return e;
}

std::string EndPoint::ToString() const {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
        inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        return std::string(text) + ":" + std::to_string(ntohs(v4->sin_port));
    }
    if (address.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
        inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        // Brackets keep the port apart from the address's own colons, as in "[::1]:80".
        return "[" + std::string(text) + "]:" + std::to_string(ntohs(v6->sin6_port));
    }
    return "";
}

// Compares family, port and address bytes only. Two unset endpoints match neither family and so
// are unequal.
bool EndPoint::operator==(const EndPoint& other) const {
    if (address.ss_family != other.address.ss_family) {
        return false;
    }
    if (address.ss_family == AF_INET) {
        const auto* a = reinterpret_cast<const sockaddr_in*>(&address);
        const auto* b = reinterpret_cast<const sockaddr_in*>(&other.address);
        return a->sin_port == b->sin_port && a->sin_addr.s_addr == b->sin_addr.s_addr;
    }
    if (address.ss_family == AF_INET6) {
        const auto* a = reinterpret_cast<const sockaddr_in6*>(&address);
        const auto* b = reinterpret_cast<const sockaddr_in6*>(&other.address);
        return a->sin6_port == b->sin6_port &&
               std::memcmp(&a->sin6_addr, &b->sin6_addr, sizeof a->sin6_addr) == 0;
    }
    return false;
}

Socket::Socket(int family, Kind kind)
    : m_fd(::socket(family, (kind == Kind::Stream ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, 0)),
      m_family(family) {
    if (m_fd < 0) {
        Fail("socket");
    }
}

// Closing the descriptor only here keeps its number from being reused while a thread is still
// inside a call on it.
Socket::~Socket() {
    ::close(m_fd);
}

void Socket::Fail(const char* what) {
    // Saved first, because building the message may change errno.
    const int error = errno;
    m_connected = false;
    throw SocketException(std::string(what) + ": " + ErrorText(error));
}

void Socket::SetOption(int level, int name, int value) {
    if (::setsockopt(m_fd, level, name, &value, sizeof value) != 0) {
        Fail("setsockopt");
    }
}

void Socket::Connect(const EndPoint& to) {
    if (m_closed) {
        throw SocketException("connect: the socket is closed");
    }
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&to.address), to.size) != 0) {
        Fail("connect");
    }
    m_connected = true;
}

std::size_t Socket::Receive(std::uint8_t* data, std::size_t size) {
    while (true) {
        // A result of 0 leaves `m_connected` set. EINTR only means that a signal interrupted the
        // wait, so the call repeats.
        const ssize_t n = ::recv(m_fd, data, size, 0);
        if (n >= 0) {
            return static_cast<std::size_t>(n);
        }
        if (errno != EINTR) {
            Fail("receive");
        }
    }
}

std::size_t Socket::Send(const std::uint8_t* data, std::size_t size) {
    while (true) {
        // MSG_NOSIGNAL turns a broken connection into an error return instead of a SIGPIPE, which
        // by default ends the process. The count may be below `size`.
        const ssize_t n = ::send(m_fd, data, size, MSG_NOSIGNAL);
        if (n >= 0) {
            return static_cast<std::size_t>(n);
        }
        if (errno != EINTR) {
            Fail("send");
        }
    }
}

std::size_t Socket::SendTo(const std::uint8_t* data, std::size_t size, const EndPoint& to) {
    const ssize_t n =
        ::sendto(m_fd, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to.address), to.size);
    if (n < 0) {
        Fail("sendto");
    }
    return static_cast<std::size_t>(n);
}

std::size_t Socket::ReceiveFrom(std::uint8_t* data, std::size_t size, EndPoint& from) {
    // recvfrom reads this as the capacity and overwrites it with the real length of the sender's
    // address.
    from.size = sizeof from.address;
    const ssize_t n = ::recvfrom(m_fd, data, size, 0, reinterpret_cast<sockaddr*>(&from.address), &from.size);
    if (n < 0) {
        Fail("recvfrom");
    }
    return static_cast<std::size_t>(n);
}

bool Socket::Poll(int timeoutMicroseconds) {
    pollfd p{m_fd, POLLIN, 0};
    // The division leaves whole milliseconds: 1500 waits 1 ms and 999 does not wait at all. A
    // hang-up or error also counts as ready, so the next receive can report it.
    const int n = ::poll(&p, 1, timeoutMicroseconds / 1000);
    if (n < 0) {
        Fail("poll");
    }
    return n > 0;
}

std::size_t Socket::Available() {
    int n = 0;
    if (::ioctl(m_fd, FIONREAD, &n) != 0) {
        Fail("ioctl");
    }
    return static_cast<std::size_t>(n);
}

// Answers "" instead of raising when the peer is unknown, so error messages can use it after the
// connection has failed.
std::string Socket::RemoteEndPoint() const {
    EndPoint e;
    e.size = sizeof e.address;
    if (::getpeername(m_fd, reinterpret_cast<sockaddr*>(&e.address), &e.size) != 0) {
        return "";
    }
    return e.ToString();
}

void Socket::Close() {
    m_connected = false;
    // Sender and receiver may both close the socket they share; the exchange lets just the first
    // call shut it down.
    if (!m_closed.exchange(true)) {
        // No lingering for unsent data; shutting down wakes a thread blocked in the socket.
        const linger off{1, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &off, sizeof off);
        ::shutdown(m_fd, SHUT_RDWR);
    }
}

}  // namespace GameNet
