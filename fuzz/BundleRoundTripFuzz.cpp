// Outgoing bundles of random client-table messages read back by the framing reader, in chunks the
// input chooses: every message the bundle kept arrives once, in order, with the body its fields
// make; a refused value drops its message alone.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "net/Bundle.h"
#include "net/GameNetArgs.h"
#include "net/MessageReaderTCP.h"
#include "net/Messages.h"
#include "net/PacketReceiverBase.h"
#include "net/PacketSenderBase.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"

namespace {

using namespace GameNet;
using Bytes = std::vector<std::uint8_t>;

// Keeps the bytes of every stream the bundle sends.
class WireInterface : public NetworkInterfaceBase {
public:
    // The factories return null because this interface serves only as the target of Bundle::send;
    // receiving is done by a reader that is fed from wire directly.
    std::unique_ptr<PacketReceiverBase> createPacketReceiver() override { return nullptr; }
    std::unique_ptr<PacketSenderBase> createPacketSender() override { return nullptr; }
    std::shared_ptr<Socket> createSocket(int) override { return nullptr; }
    void onAsyncConnect(ConnectState&) override {}
    bool valid() override { return true; }
    bool send(MemoryStream& stream) override {
        const Bytes bytes = stream.getbuffer();
        // Streams are joined in sending order with no mark between them, so the reader has to find
        // each message's limits from the bytes alone.
        wire.insert(wire.end(), bytes.begin(), bytes.end());
        return true;
    }
    Bytes wire;
};

// Reads one value from a received body and checks it.
using Check = std::function<void(MemoryStream&)>;

// What the receiving side must see for one message: its id, one check per value in writing order,
// and the body length in bytes as the bundle counted it.
struct Sent {
    std::uint16_t id;
    std::vector<Check> values;
    std::uint32_t length = 0;
};

template <class T, class Read>
Check Equal(T expected, Read read) {
    // Captures the expected value by copy, because the check runs long after the writing scope has
    // ended.
    return [expected, read](MemoryStream& s) { TAVRIX_FUZZ_CHECK((s.*read)() == expected); };
}

// Writes one value to the bundle; once the bundle took it, `sent` learns how to read it back.
void WriteValue(Bundle& bundle, Fuzz::FuzzInput& input, std::uint32_t room, Sent& sent) {
    // A room of 0 means a variable-length body, where all eight kinds are allowed. Otherwise room
    // is the number of bytes still to fill, and only the fixed-width kinds 0 to 4 can be chosen.
    const std::uint8_t kind = input.Take<std::uint8_t>();
    // A fixed-length body is filled with values no wider than what is left of it.
    const std::uint8_t widest = room >= 8 ? 5 : room >= 4 ? 3 : room >= 2 ? 2 : 1;
    const std::int32_t before = bundle.messageLength;
    Check check;
    // Kinds 0 to 4 take 1, 2, 4, 4 and 8 bytes, so the modulus keeps a value within room. With
    // room 6, widest is 3 and at most 4 bytes are written; with room 3, widest is 2 and at most 2
    // are.
    switch (room == 0 ? kind % 8 : kind % widest) {
        case 0: {
            const auto v = input.Take<std::uint8_t>();
            bundle.writeUint8(v);
            check = Equal(v, &MemoryStream::readUint8);
            break;
        }
        case 1: {
            const auto v = input.Take<std::int16_t>();
            bundle.writeInt16(v);
            check = Equal(v, &MemoryStream::readInt16);
            break;
        }
        case 2: {
            const auto v = input.Take<std::uint32_t>();
            bundle.writeUint32(v);
            check = Equal(v, &MemoryStream::readUint32);
            break;
        }
        case 3: {
            const auto v = input.Take<std::uint32_t>();
            // The float is made from raw bits and compared as bits, since a NaN never equals
            // itself and -0 equals 0.
            bundle.writeFloat(std::bit_cast<float>(v));
            check = [v](MemoryStream& s) {
                TAVRIX_FUZZ_CHECK(std::bit_cast<std::uint32_t>(s.readFloat()) == v);
            };
            break;
        }
        case 4: {
            const auto v = input.Take<std::int64_t>();
            bundle.writeInt64(v);
            check = Equal(v, &MemoryStream::readInt64);
            break;
        }
        case 5: {
            // Raw bytes: zero bytes and characters outside ASCII included.
            std::string v;
            // The text has at most 255 bytes and ends early when the input runs out.
            for (std::size_t n = input.Take<std::uint8_t>(); n > 0 && input.Left() > 0; --n) {
                v.push_back(input.Take<char>());
            }
            bundle.writeString(v);
            const bool ascii =
                std::all_of(v.begin(), v.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
            // Pure ASCII must come back byte for byte. For other text the original characters are
            // lost, so only the length can be compared.
            const std::uint32_t characters = MemoryStream::AsciiLength(v);
            // Characters outside ASCII come back as one "?" each.
            check = [v, ascii, characters](MemoryStream& s) {
                const std::string read = s.readString();
                TAVRIX_FUZZ_CHECK(ascii ? read == v : read.size() == characters);
            };
            break;
        }
        case 6: {
            // A run of one repeated byte, 0 to 5999 long, so a few input bytes are enough for a
            // large body.
            const Bytes v(input.Take<std::uint16_t>() % 6000, input.Take<std::uint8_t>());
            bundle.writeBlob(v);
            check = Equal(v, &MemoryStream::readBlob);
            break;
        }
        default: {
            // Braces evaluate from left to right, so the three components take their input in a
            // fixed order.
            const std::uint32_t bits[3] = {input.Take<std::uint32_t>(), input.Take<std::uint32_t>(),
                                           input.Take<std::uint32_t>()};
            bundle.writeVector3({std::bit_cast<float>(bits[0]), std::bit_cast<float>(bits[1]),
                                 std::bit_cast<float>(bits[2])});
            check = [bits](MemoryStream& s) {
                const Engine::Vector3 v = s.readVector3();
                TAVRIX_FUZZ_CHECK(std::bit_cast<std::uint32_t>(v.x) == bits[0] &&
                                  std::bit_cast<std::uint32_t>(v.y) == bits[1] &&
                                  std::bit_cast<std::uint32_t>(v.z) == bits[2]);
            };
            break;
        }
    }
    // Reached only when the write did not throw, so a refused value leaves neither a check nor any
    // length behind in sent.
    sent.values.push_back(std::move(check));
    sent.length += static_cast<std::uint32_t>(bundle.messageLength - before);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built once, on the first input, and shared by all later ones.
    static const std::vector<std::shared_ptr<Message>> table = [] {
        Messages::clear();
        std::vector<std::shared_ptr<Message>> entries;
        for (const auto& [id, message] : *Messages::clientMessages) {
            entries.push_back(message);
        }
        // Sorting by id makes the same input byte pick the same message in each run, whatever
        // order the map iterates in.
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
        return entries;
    }();
    Fuzz::FuzzInput input(data, size);
    // A chunk is 1 to 64 bytes, so messages can be cut at any point, within their headers too.
    const std::uint32_t chunk = input.Take<std::uint8_t>() % 64 + 1;
    std::vector<Sent> sent;
    WireInterface net;
    auto bundle = Bundle::createObject();
    while (input.Left() > 0) {
        const std::shared_ptr<Message>& message = table[input.Take<std::uint8_t>() % table.size()];
        bundle->newMessage(message);
        Sent expected{message->id, {}};
        bool kept = true;
        // A positive msglen is a fixed body size, a negative one a variable size. With 0 nothing
        // is written, and the message is expected to arrive with an empty body.
        if (message->msglen > 0) {
            // Fills the body exactly, as WriteValue never goes past the remaining room. For a
            // msglen of 7, a 4-byte value leaves 3, a 2-byte one leaves 1, and a single byte
            // completes it.
            while (expected.length < static_cast<std::uint32_t>(message->msglen)) {
                WriteValue(*bundle, input, static_cast<std::uint32_t>(message->msglen) - expected.length,
                           expected);
            }
        } else if (message->msglen < 0) {
            const int values = input.Take<std::uint8_t>() % 8;
            // Stops at the first dropped message, since later values would no longer belong to it;
            // the next round opens a new one.
            for (int i = 0; i < values && kept; ++i) {
                const std::int32_t before = bundle->messageLength;
                try {
                    WriteValue(*bundle, input, 0, expected);
                } catch (const Runtime::ArgumentOutOfRangeException&) {
                    kept = false;  // the bundle dropped the whole message
                } catch (const Runtime::IndexOutOfRangeException&) {
                    // A text holding a zero byte: nothing of it is counted, and the message goes on.
                    TAVRIX_FUZZ_CHECK(bundle->messageLength == before);
                }
            }
        }
        // A dropped message is not recorded, which keeps the positions in sent in step with the
        // messages on the wire.
        if (kept) {
            sent.push_back(std::move(expected));
        }
    }
    TAVRIX_FUZZ_CHECK(bundle->send(&net));

    std::size_t received = 0;
    // The handler is static but captures locals of this call by reference, so it is cleared again
    // before they go out of scope.
    Message::messageHandler = [&](std::uint16_t id, MemoryStream& s) {
        // The count is tested first, so a surplus message fails here without indexing past the end
        // of sent.
        TAVRIX_FUZZ_CHECK(received < sent.size() && id == sent[received].id);
        TAVRIX_FUZZ_CHECK(s.length() == sent[received].length);
        // The reader logs and skips a failing handler, so a read error must not reach it.
        bool read = true;
        try {
            for (const Check& check : sent[received].values) {
                check(s);
            }
        } catch (const Runtime::IndexOutOfRangeException&) {
            read = false;
        }
        // Reaching the end of the stream shows that the values made up the whole body, with no
        // bytes left over.
        TAVRIX_FUZZ_CHECK(read && s.readEOF());
        ++received;
    };
    // One reader takes all the chunks, because it has to carry a half-read message from one call
    // to the next.
    MessageReaderTCP reader;
    // The last chunk may be shorter: 130 bytes in chunks of 64 arrive as 64, 64 and 2.
    for (std::uint32_t at = 0; at < net.wire.size(); at += chunk) {
        reader.process(net.wire, at,
                       std::min<std::uint32_t>(chunk, static_cast<std::uint32_t>(net.wire.size()) - at));
    }
    Message::messageHandler = {};
    // The handler catches wrong or surplus messages; this catches missing ones, for which it would
    // never have been called.
    TAVRIX_FUZZ_CHECK(received == sent.size());
    // The reader must be waiting for the id of a next message, not in the middle of one.
    TAVRIX_FUZZ_CHECK(reader.state == MessageReaderTCP::READ_STATE::READ_STATE_MSGID);
    return 0;
}
