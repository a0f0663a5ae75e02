// Arbitrary replies to the KCP hello: a reply is taken only when it starts with the expected text and
// its zero byte, a second text and a conversation id other than 0, which is the id taken; each
// refusal names its cause, and a reply cut short raises the stream's read error.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/FuzzInput.h"
#include "net/NetworkInterfaceKCP.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"

namespace {

// Where the id of a reply of two zero-terminated texts lies, or npos.
std::size_t IdOffset(const std::uint8_t* data, std::size_t size) {
    const auto* first = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    if (!first) {
        return std::string::npos;
    }
    const std::size_t second = static_cast<std::size_t>(first - data) + 1;
    const void* end = std::memchr(data + second, 0, size - second);
    if (!end) {
        return std::string::npos;
    }
    const std::size_t id = static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - data) + 1;
    return id + 4 <= size ? id : std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& expected = GameNet::NetworkInterfaceBase::UDP_HELLO_ACK;
    const bool textMatches = size > expected.size() &&
                             std::memcmp(data, expected.data(), expected.size()) == 0 &&
                             data[expected.size()] == 0;
    const std::size_t id = size > 0 ? IdOffset(data, size) : std::string::npos;
    GameNet::HelloAck ack;
    try {
        ack = GameNet::HelloAck::Read(data, size, "127.0.0.1:20013");
    } catch (const Runtime::IndexOutOfRangeException&) {
        TAVRIX_FUZZ_CHECK(size > 0 && id == std::string::npos);
        return 0;
    }
    if (size == 0) {
        TAVRIX_FUZZ_CHECK(ack.error == "receive hello-ack error!");
        return 0;
    }
    TAVRIX_FUZZ_CHECK(id != std::string::npos);
    const std::uint32_t conv = std::uint32_t{data[id]} | (std::uint32_t{data[id + 1]} << 8) |
                               (std::uint32_t{data[id + 2]} << 16) | (std::uint32_t{data[id + 3]} << 24);
    if (!textMatches) {
        TAVRIX_FUZZ_CHECK(ack.error == "hello-ack mismatch!" && ack.conv == 0);
    } else if (conv == 0) {
        TAVRIX_FUZZ_CHECK(ack.error == "kcp conv error!" && ack.conv == 0);
    } else {
        TAVRIX_FUZZ_CHECK(ack.error.empty() && ack.conv == conv);
    }
    return 0;
}
