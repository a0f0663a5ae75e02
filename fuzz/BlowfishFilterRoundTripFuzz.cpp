// Streams the filter enciphers, received back by the same filter: each packet arriving alone (the
// in-place path) and the whole run cut into chunks the input chooses (the gathering path) both give
// back exactly the streams' bytes, in order, and leave nothing waiting.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "net/BlowfishFilter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Keeps what each call handed on.
class RecordingReader : public GameNet::MessageReaderBase {
public:
    void process(const std::vector<std::uint8_t>& datas, std::uint32_t offset,
                 std::uint32_t length) override {
        TAVRIX_FUZZ_CHECK(static_cast<std::uint64_t>(offset) + length <= datas.size());
        calls.emplace_back(datas.begin() + offset, datas.begin() + offset + length);
    }
    std::vector<Bytes> calls;
};

Bytes Joined(const std::vector<Bytes>& parts) {
    Bytes all;
    for (const Bytes& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::FuzzInput input(data, size);
    GameNet::BlowfishFilter filter;
    std::vector<Bytes> plain;
    std::vector<Bytes> packets;
    const int streams = input.Take<std::uint8_t>() % 16 + 1;
    for (int i = 0; i < streams; ++i) {
        Bytes p(input.Take<std::uint16_t>() % 2048);
        for (std::uint8_t& b : p) {
            b = input.Take<std::uint8_t>();
        }
        GameNet::MemoryStream s;
        s.append(p, 0, static_cast<std::uint32_t>(p.size()));
        filter.encrypt(s);
        TAVRIX_FUZZ_CHECK(s.rpos == 0 && (p.empty() ? s.length() == 0 : s.length() >= 11));
        if (!p.empty()) {
            plain.push_back(p);
            packets.push_back(s.getbuffer());
        }
    }
    RecordingReader whole;
    for (Bytes packet : packets) {
        TAVRIX_FUZZ_CHECK(filter.recv(whole, packet, 0, static_cast<std::uint32_t>(packet.size())));
    }
    TAVRIX_FUZZ_CHECK(whole.calls == plain);

    Bytes wire = Joined(packets);
    RecordingReader chunked;
    bool waiting = false;
    for (std::size_t at = 0; at < wire.size();) {
        const std::size_t n = std::min<std::size_t>(input.Take<std::uint8_t>() % 64 + 1, wire.size() - at);
        waiting = !filter.recv(chunked, wire, static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(n));
        at += n;
    }
    TAVRIX_FUZZ_CHECK(!waiting);
    TAVRIX_FUZZ_CHECK(Joined(chunked.calls) == Joined(plain));
    return 0;
}
