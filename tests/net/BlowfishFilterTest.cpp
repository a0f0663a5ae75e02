#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/BlowfishFilter.h"
#include "platform/engine/Log.h"

namespace {

using GameNet::BlowfishFilter;
using GameNet::MemoryStream;
using Bytes = std::vector<std::uint8_t>;

// Keeps every byte handed to it.
class RecordingReader : public GameNet::MessageReaderBase {
public:
    void process(const std::vector<std::uint8_t>& datas, std::uint32_t offset,
                 std::uint32_t length) override {
        // Copies the range, so the record stays valid when the buffer behind datas is changed or
        // reused.
        got.insert(got.end(), datas.begin() + offset, datas.begin() + offset + length);
        ++calls;
    }
    Bytes got;
    int calls = 0;
};

class RecordingSender : public GameNet::PacketSenderBase {
public:
    RecordingSender() : PacketSenderBase(nullptr) {}
    bool send(MemoryStream& stream) override {
        // Keeps a copy of the finished packet, because the caller still owns the stream. Returning
        // true stands for a successful send.
        sent.push_back(stream.getbuffer());
        return true;
    }
    void _asyncSend() override {}
    std::vector<Bytes> sent;
};

// encrypt works on the stream itself, so after it the buffer holds the framed packet and not the
// plain bytes.
Bytes Packet(BlowfishFilter& filter, const Bytes& plain) {
    MemoryStream s;
    s.append(plain, 0, static_cast<std::uint32_t>(plain.size()));
    filter.encrypt(s);
    return s.getbuffer();
}

Bytes Counting(std::size_t n, std::uint8_t from) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The cast wraps past 255, so long sequences start again from 0.
        b[i] = static_cast<std::uint8_t>(from + i);
    }
    return b;
}

TEST(BlowfishFilterTest, PacketsCarryTheCipherLengthAndZeroPad) {
    BlowfishFilter filter;
    struct Case {
        std::size_t plain;
        std::uint16_t field;
        std::uint8_t pad;
    };
    // 10 bytes pad to 16: field 16 + 1, pad 6; 16 bytes need no pad.
    for (const Case& c : {Case{10, 17, 6}, Case{16, 17, 0}, Case{1, 9, 7}}) {
        MemoryStream s;
        s.data().assign(s.data().size(), 0xAA);  // an earlier use's bytes after the content
        const Bytes plain = Counting(c.plain, 1);
        s.append(plain, 0, static_cast<std::uint32_t>(plain.size()));
        filter.encrypt(s);
        const Bytes packet = s.getbuffer();
        // Three header bytes plus the cipher, whose length is the field less 1 for the pad byte:
        // field 17 gives 3 + 16 = 19.
        ASSERT_EQ(packet.size(), 3u + c.field - 1);
        EXPECT_EQ(packet[0] | (packet[1] << 8), c.field);
        EXPECT_EQ(packet[2], c.pad);
        Bytes cipher(packet.begin() + 3, packet.end());
        // Deciphers with a separate cipher object built from the filter's key, so this check
        // doesn't depend on recv.
        GameNet::Blowfish(filter.key()).decipher(cipher.data(), 0, static_cast<std::int32_t>(cipher.size()));
        Bytes expected = plain;
        // The padding must come out as zeros even though the stream was filled with 0xAA
        // beforehand.
        expected.resize(plain.size() + c.pad, 0);
        EXPECT_EQ(cipher, expected);
    }
}

TEST(BlowfishFilterTest, PacketsSplitAtAnyOffsetArriveWhole) {
    BlowfishFilter filter;
    const Bytes first = Counting(21, 1);
    const Bytes second = Counting(8, 100);
    Bytes wire = Packet(filter, first);
    const Bytes more = Packet(filter, second);
    wire.insert(wire.end(), more.begin(), more.end());
    Bytes expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    // The packets take 3 + 24 and 3 + 8 bytes, 38 in all. Two cuts a <= b try each split into
    // three chunks, empty ones included, so cuts fall inside headers, inside blocks and between
    // the packets.
    for (std::uint32_t a = 0; a <= wire.size(); ++a) {
        for (std::uint32_t b = a; b <= wire.size(); ++b) {
            // The filter's own key deciphers what it enciphered; every cut leaves nothing waiting.
            RecordingReader reader;
            // recv may decipher inside the buffer it is given, so each round needs an untouched
            // copy of the wire bytes.
            Bytes copy = wire;
            filter.recv(reader, copy, 0, a);
            filter.recv(reader, copy, a, b - a);
            const bool done = filter.recv(reader, copy, b, static_cast<std::uint32_t>(wire.size()) - b);
            ASSERT_EQ(reader.got, expected) << a << " " << b;
            EXPECT_TRUE(done);
        }
    }
}

TEST(BlowfishFilterTest, OnePacketChunkIsDecipheredInPlaceAndPartsWait) {
    BlowfishFilter filter;
    const Bytes plain = Counting(10, 7);
    Bytes packet = Packet(filter, plain);
    RecordingReader reader;
    EXPECT_TRUE(filter.recv(reader, packet, 0, static_cast<std::uint32_t>(packet.size())));
    EXPECT_EQ(reader.got, plain);
    // The caller's buffer now holds plaintext after the three header bytes; it can't be passed to
    // recv again as a packet.
    EXPECT_EQ(Bytes(packet.begin() + 3, packet.begin() + 13), plain);

    RecordingReader pieces;
    Bytes again = Packet(filter, plain);
    // The 19 bytes come as 2 + 5 + 12. After the first part the header is incomplete; after the
    // second the header is there but just four of the 16 cipher bytes are. False says that data is
    // still waiting.
    EXPECT_FALSE(filter.recv(pieces, again, 0, 2));
    EXPECT_FALSE(filter.recv(pieces, again, 2, 5));
    EXPECT_TRUE(filter.recv(pieces, again, 7, 12));
    EXPECT_EQ(pieces.got, plain);
}

TEST(BlowfishFilterTest, ContradictoryHeadersAreProtocolErrors) {
    struct Case {
        const char* what;
        std::uint16_t field;
        std::uint8_t pad;
    };
    // The cipher length is the field less 1 and must be a positive multiple of 8, and the pad must
    // be under one block. Field 13 means 12 bytes, no whole number of blocks; field 0 would mean a
    // length of -1.
    const Case cases[] = {{"cipher length 0", 1, 0},
                          {"cipher length 12", 13, 0},
                          {"pad count 8", 17, 8},
                          {"pad as long as the cipher", 9, 8},
                          {"length field 0", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::LogCapture log;
        BlowfishFilter filter;
        RecordingReader reader;
        Bytes wire = {static_cast<std::uint8_t>(c.field), static_cast<std::uint8_t>(c.field >> 8), c.pad};
        wire.resize(40, 0);
        EXPECT_THROW(filter.recv(reader, wire, 0, 20), GameNet::ProtocolError);
        EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
        // A further chunk after the error raises as well, and no bytes from either one reach the
        // reader.
        EXPECT_THROW(filter.recv(reader, wire, 20, 20), GameNet::ProtocolError);
        EXPECT_TRUE(reader.got.empty());
    }
}

TEST(BlowfishFilterTest, SendEnciphersBeforeTheSender) {
    BlowfishFilter filter;
    RecordingSender sender;
    MemoryStream s;
    s.writeUint32(0x01020304);
    EXPECT_TRUE(filter.send(sender, s));
    ASSERT_EQ(sender.sent.size(), 1u);
    // Four bytes are padded to one block of eight, plus three header bytes.
    EXPECT_EQ(sender.sent[0].size(), 11u);
    RecordingReader reader;
    filter.recv(reader, sender.sent[0], 0, 11);
    EXPECT_EQ(reader.got, (Bytes{4, 3, 2, 1}));
}

TEST(BlowfishFilterTest, EmptyStreamStaysEmptyAndTheNextPacketStillArrives) {
    BlowfishFilter filter;
    RecordingSender sender;
    MemoryStream empty;
    EXPECT_TRUE(filter.send(sender, empty));
    MemoryStream s;
    s.writeUint8(5);
    EXPECT_TRUE(filter.send(sender, s));
    Bytes wire;
    for (const Bytes& packet : sender.sent) {
        wire.insert(wire.end(), packet.begin(), packet.end());
    }
    // One byte makes a packet of 3 + 8 = 11, so the empty stream put nothing on the wire. Stray
    // bytes from it would be taken for the next packet's header.
    EXPECT_EQ(wire.size(), 11u);
    RecordingReader reader;
    // A byte at a time, so the packet is gathered rather than deciphered in place.
    for (std::uint32_t at = 0; at < wire.size(); ++at) {
        EXPECT_NO_THROW(filter.recv(reader, wire, at, 1));
    }
    EXPECT_EQ(reader.got, Bytes{5});
}

}  // namespace
