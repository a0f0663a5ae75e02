/*
 * Runs small loopback servers on threads of their own, so that a test can drive a client against
 * them from its own thread. A server binds a LoopbackSocket, hands the raw descriptor to its
 * thread and gives the test the port the kernel chose. Destroying a server sets its stop flag and
 * then joins the thread, so whatever runs there has to return once stopped. Frames() is the
 * client's half: it turns the event queue and the connection over on the calling thread until a
 * condition holds.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "net/Event.h"
#include "net/KCP.h"
#include "net/NetworkInterfaceBase.h"

// What the transport's tests share: servers on the loopback address and a consumer's frame loop.
namespace NetTesting {

// A socket bound to an ephemeral loopback port, IPv4 or IPv6, stream or datagram.
class LoopbackSocket {
public:
    // Binds at once and throws std::runtime_error when the socket or the bind fails. Any family
    // but AF_INET is set up as IPv6. A receiveBuffer of 0 keeps the system's default size.
    LoopbackSocket(int family, int type, int receiveBuffer = 0) : m_fd(::socket(family, type, 0)) {
        if (m_fd < 0) {
            throw std::runtime_error("socket");
        }
        const int on = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // Set before the socket listens, because accepted TCP connections inherit the listener's
        // buffer size.
        if (receiveBuffer > 0) {
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        }
        // Zeroed, so the port stays 0 and bind() picks a free one; getsockname() then overwrites
        // the address with the port actually taken.
        sockaddr_storage address{};
        socklen_t size = 0;
        if (family == AF_INET) {
            auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
            v4->sin_family = AF_INET;
            v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            size = sizeof *v4;
        } else {
            auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
            v6->sin6_family = AF_INET6;
            v6->sin6_addr = in6addr_loopback;
            size = sizeof *v6;
        }
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), size) != 0) {
            throw std::runtime_error("bind");
        }
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&address)->sin_port
                                         : reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    }
    ~LoopbackSocket() { Close(); }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    int Fd() const { return m_fd; }
    int Port() const { return m_port; }
    // Can be called again: the first call sets m_fd to -1, which turns the destructor's call into
    // a no-op. The shutdown comes first because on Linux it wakes a thread blocked in accept(),
    // which closing the descriptor alone does not.
    void Close() {
        if (m_fd >= 0) {
            ::shutdown(m_fd, SHUT_RDWR);
            ::close(m_fd);
            m_fd = -1;
        }
    }

private:
    int m_fd;
    int m_port = 0;
};

// Accepts one TCP connection and runs `session` on it on the server's own thread.
class TcpServer {
public:
    using Session = std::function<void(int fd, const std::atomic<bool>& stop)>;

    // Listens before the thread starts, so a client may connect as soon as the constructor
    // returns: the kernel queues the connection until accept() takes it.
    explicit TcpServer(Session session, int family = AF_INET, int receiveBuffer = 0)
        : m_listener(family, SOCK_STREAM, receiveBuffer) {
        ::listen(m_listener.Fd(), 4);
        // The descriptor is captured by value, so the thread never reads m_fd, which Close()
        // changes from the destroying thread.
        m_thread = std::thread([this, listener = m_listener.Fd(), session = std::move(session)] {
            const int fd = ::accept(listener, nullptr, nullptr);
            // Reached when the server is destroyed before a client came; the session is then never
            // run.
            if (fd < 0) {
                return;
            }
            session(fd, m_stop);
            ::close(fd);
        });
    }
    // The flag goes up before the listener closes, and the join waits for the session to return. A
    // session blocked in recv() sees the flag only after data arrives or the connection ends, so
    // the client should be closed first.
    ~TcpServer() {
        m_stop = true;
        m_listener.Close();
        m_thread.join();
    }

    int Port() const { return m_listener.Port(); }

    // Writes back everything it reads until the client closes.
    static void Echo(int fd, const std::atomic<bool>& stop) {
        std::uint8_t buffer[4096];
        while (!stop) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                return;
            }
            // send() may take only part of the data: with n = 4096 and 1000 bytes sent, the next
            // turn sends the remaining 3096 from offset 1000. MSG_NOSIGNAL turns a vanished client
            // into an error return instead of a SIGPIPE that would end the test process.
            for (ssize_t at = 0; at < n;) {
                const ssize_t sent = ::send(fd, buffer + at, static_cast<std::size_t>(n - at), MSG_NOSIGNAL);
                if (sent <= 0) {
                    return;
                }
                at += sent;
            }
        }
    }
    // Reads messages framed as id, 0xFFFF and a 32-bit length, and answers each with
    // Client_onAppActiveTickCB (id 72, no body).
    static void Acknowledge(int fd, const std::atomic<bool>& stop) {
        std::vector<std::uint8_t> buffer(1 << 16);
        std::uint64_t pending = 0;  // bytes of the current message still to come
        // Like `pending`, kept across reads, since TCP may split a header or a body anywhere.
        std::vector<std::uint8_t> head;
        while (!stop) {
            const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
            if (n <= 0) {
                return;
            }
            for (ssize_t at = 0; at < n;) {
                if (pending == 0) {
                    head.push_back(buffer[static_cast<std::size_t>(at++)]);
                    if (head.size() == 8) {
                        // The length is little-endian in header bytes 4 to 7: 10 27 00 00 in hex
                        // gives 0x2710, or 10000 bytes to skip before the answer.
                        pending = std::uint64_t{head[4]} | (std::uint64_t{head[5]} << 8) |
                                  (std::uint64_t{head[6]} << 16) | (std::uint64_t{head[7]} << 24);
                        head.clear();
                    }
                    continue;
                }
                // Stops at the end of the current body, because the same read may already hold the
                // next message's header.
                const auto take = std::min<std::uint64_t>(pending, static_cast<std::uint64_t>(n - at));
                at += static_cast<ssize_t>(take);
                pending -= take;
                if (pending == 0) {
                    const std::uint8_t tick[2] = {72, 0};
                    ::send(fd, tick, 2, MSG_NOSIGNAL);
                }
            }
        }
    }
    // Holds the connection open without reading until the server stops.
    static void Idle(int, const std::atomic<bool>& stop) {
        while (!stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

private:
    LoopbackSocket m_listener;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Answers one hello on a UDP port, from a second socket first when asked (a decoy the client must
// ignore), and then, for a conversation id, echoes every KCP message until stopped.
class KcpServer {
public:
    struct Options {
        std::string ackText = GameNet::NetworkInterfaceBase::UDP_HELLO_ACK;
        std::uint32_t conv = 5;
        // When false, the hello is still recorded and counted, but the real socket sends no ack.
        bool answer = true;
        bool decoy = false;
        // When false, datagrams after the hello are read and dropped, so `acknowledge` has no
        // effect either.
        bool echo = true;
        int window = 128;
        // Answer each message with Client_onAppActiveTickCB (id 72, no body) instead of echoing it.
        bool acknowledge = false;
    };

    explicit KcpServer(Options options) : m_socket(AF_INET, SOCK_DGRAM), m_decoy(AF_INET, SOCK_DGRAM) {
        // The closure owns a copy of the options, so the reference Run() receives stays valid for
        // the thread's whole life.
        m_thread = std::thread(
            [this, options, fd = m_socket.Fd(), decoy = m_decoy.Fd()] { Run(options, fd, decoy); });
    }
    // Run() polls with short timeouts and so notices the flag without being woken. The sockets are
    // members and close only after the join.
    ~KcpServer() {
        m_stop = true;
        m_thread.join();
    }

    int Port() const { return m_socket.Port(); }
    // Returns a copy under the lock, as the server's thread writes the string. It is empty until
    // the first datagram arrives.
    std::string Hello() const {
        const std::lock_guard lock(m_lock);
        return m_hello;
    }
    // Counts the first datagram whatever it holds, then each later one that equals UDP_HELLO
    // exactly, so a client's retries show up here.
    int Hellos() const { return m_hellos; }
    // Datagrams received after the hello.
    std::size_t Datagrams() const { return m_datagrams; }

    // The hello-ack: the text, a second text, the conversation id.
    static std::vector<std::uint8_t> Ack(const std::string& text, std::uint32_t conv) {
        std::vector<std::uint8_t> d(text.begin(), text.end());
        d.push_back(0);
        d.insert(d.end(), {'x', 0});
        for (int i = 0; i < 4; ++i) {
            d.push_back(static_cast<std::uint8_t>(conv >> (8 * i)));
        }
        return d;
    }

private:
    // Milliseconds cut to 32 bits, from the steady clock so that changes to the system time don't
    // disturb KCP's timers.
    static std::uint32_t Now() {
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
    }
    bool Readable(int fd, int ms) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, ms) > 0;
    }
    void Run(const Options& options, int fd, int decoy) {
        // 65536 bytes exceed the largest UDP payload, so no datagram is cut short.
        std::vector<std::uint8_t> buffer(1 << 16);
        sockaddr_storage client{};
        socklen_t size = sizeof client;
        while (!m_stop && !Readable(fd, 5)) {
        }
        if (m_stop) {
            return;
        }
        const ssize_t n =
            ::recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&client), &size);
        {
            const std::lock_guard lock(m_lock);
            // A failed receive returns -1, which the max turns into an empty hello instead of a
            // negative range.
            m_hello.assign(buffer.begin(), buffer.begin() + std::max<ssize_t>(n, 0));
        }
        ++m_hellos;
        auto reply = [&](int from, const std::vector<std::uint8_t>& d) {
            ::sendto(from, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&client), size);
        };
        // The decoy leaves from another socket, hence another source port, and carries id 99. It
        // goes out first, so a client that accepts any sender would take the wrong id.
        if (options.decoy) {
            reply(decoy, Ack(options.ackText, 99));
        }
        if (options.answer) {
            reply(fd, Ack(options.ackText, options.conv));
        }
        // Uses the id the ack announced, since both ends of a KCP conversation must agree on it.
        GameNet::KCP peer(options.conv);
        peer.SetMTU(1400);
        peer.WndSize(options.window, options.window);
        peer.NoDelay(1, 10, 2, 1);
        // Captures `client` and `size` by reference; both are declared before `peer` and so
        // outlive it.
        peer.SetOutput([&](const std::uint8_t* d, std::size_t len) {
            ::sendto(fd, d, len, 0, reinterpret_cast<sockaddr*>(&client), size);
        });
        std::vector<std::uint8_t> message;
        while (!m_stop) {
            while (Readable(fd, 1)) {
                const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
                // A repeated hello is not a KCP packet: it is counted but neither answered again
                // nor passed to the peer.
                if (got == static_cast<ssize_t>(GameNet::NetworkInterfaceBase::UDP_HELLO.size()) &&
                    std::equal(buffer.begin(), buffer.begin() + got,
                               GameNet::NetworkInterfaceBase::UDP_HELLO.begin())) {
                    ++m_hellos;
                } else if (got > 0 && options.echo) {
                    ++m_datagrams;
                    peer.Input(buffer.data(), static_cast<std::size_t>(got));
                }
            }
            // A negative size means no complete message is waiting. Recv() takes each message off
            // the queue, which lets the loop end.
            for (int peek; (peek = peer.PeekSize()) >= 0;) {
                message.resize(static_cast<std::size_t>(peek));
                peer.Recv(message.data(), peek);
                static const std::uint8_t kTick[2] = {72, 0};
                if (options.acknowledge) {
                    peer.Send(kTick, 2);
                } else {
                    peer.Send(message.data(), peek);
                }
            }
            // Runs on every turn, even without input, because KCP sends its queued data,
            // acknowledgements and retransmissions from here.
            peer.Update(Now());
        }
    }

    LoopbackSocket m_socket;
    LoopbackSocket m_decoy;
    mutable std::mutex m_lock;
    std::string m_hello;
    std::atomic<int> m_hellos{0};
    std::atomic<std::size_t> m_datagrams{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The consumer's frame: drain the in events, pump the connection; until `done` or ten seconds.
inline bool Frames(GameNet::NetworkInterfaceBase& net, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        GameNet::Event::processInEvents();
        net.process();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Frames for a while, for checks that nothing more arrives.
inline void FramesFor(GameNet::NetworkInterfaceBase& net, std::chrono::milliseconds duration) {
    const auto until = std::chrono::steady_clock::now() + duration;
    Frames(net, [until] { return std::chrono::steady_clock::now() > until; });
}

}  // namespace NetTesting
