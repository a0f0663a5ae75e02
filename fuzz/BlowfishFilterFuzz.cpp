// Arbitrary received bytes through the Blowfish filter's receive path, in chunks chosen by the first
// byte: it hands on or waits, or raises its protocol error for a contradictory header and then takes
// nothing more; the reader never gets more bytes than arrived.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/BlowfishFilter.h"

namespace {

class CountingReader : public GameNet::MessageReaderBase {
public:
    void process(const std::vector<std::uint8_t>& datas, std::uint32_t offset, std::uint32_t length) override {
        if (static_cast<std::uint64_t>(offset) + length > datas.size()) {
            std::abort();
        }
        bytes += length;
    }
    std::size_t bytes = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    GameNet::BlowfishFilter filter;
    CountingReader reader;
    const std::size_t chunk = data[0] % 32 + 1;
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    bool broken = false;
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        const auto n = static_cast<std::uint32_t>(std::min(chunk, bytes.size() - at));
        try {
            filter.recv(reader, bytes, static_cast<std::uint32_t>(at), n);
            if (broken) {
                std::abort();
            }
        } catch (const GameNet::ProtocolError&) {
            broken = true;
        }
    }
    if (reader.bytes > bytes.size()) {
        std::abort();
    }
    return 0;
}
