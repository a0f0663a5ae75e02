/*
 * Fixes the byte layouts and edge cases of FilePathMgr's stream primitives and of its running
 * hash. Two tables carry most of the layout checks: one compares the bytes written, the other
 * feeds raw bytes in and compares the results as text. Strings and byte arrays start with a
 * four-byte count, so several tests give counts that are zero, negative or far beyond the data.
 * Reading goes through one shared instance, and for that reason strings are also read from many
 * threads at once.
 */
#include "resources/FilePathMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Object.h"

namespace {

using Utils::FilePathMgr;
using Bytes = std::vector<std::uint8_t>;

FilePathMgr& Mgr() {
    return FilePathMgr::Instance();
}

// Copies by iterator, so zero bytes inside the data survive. A string made from a bare character
// pointer would end at the first one.
std::string Raw(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}
Bytes Of(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Each case takes the stream as an argument, so the same write can be run against a real stream
// and against null.
struct WriteCase {
    const char* name;
    std::function<bool(std::ostream*)> write;
    Bytes expected;
};

TEST(FilePathMgrTest, WritesLittleEndianLayouts) {
    // The low byte comes first throughout: 513 is 2 × 256 + 1 and gives 1, 2. The float 1.0 has
    // the bits 0x3F800000 and so ends in 0x80, 0x3F. A long is stored as its low four bytes and
    // then its high four.
    const std::vector<WriteCase> cases = {
        {"int 1", [](std::ostream* s) { return Mgr().WriteInt(s, 1); }, {1, 0, 0, 0}},
        {"int -2", [](std::ostream* s) { return Mgr().WriteInt(s, -2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"short 513", [](std::ostream* s) { return Mgr().WriteShort(s, 513); }, {1, 2}},
        {"long low 1 high 2",
         [](std::ostream* s) { return Mgr().WriteLong(s, (std::int64_t{2} << 32) | 1); },
         {1, 0, 0, 0, 2, 0, 0, 0}},
        {"long -1", [](std::ostream* s) { return Mgr().WriteLong(s, -1); }, Bytes(8, 0xFF)},
        {"bool true", [](std::ostream* s) { return Mgr().WriteBool(s, true); }, {1}},
        {"bool false", [](std::ostream* s) { return Mgr().WriteBool(s, false); }, {0}},
        {"single 1", [](std::ostream* s) { return Mgr().WriteSingle(s, 1.0f); }, {0, 0, 0x80, 0x3F}},
        {"double 1",
         [](std::ostream* s) { return Mgr().WriteDouble(s, 1.0); },
         {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"empty bytes", [](std::ostream* s) { return Mgr().WriteBytes(s, {}); }, {0, 0, 0, 0}},
        {"bytes",
         [](std::ostream* s) {
             const Bytes b{7, 8};
             return Mgr().WriteBytes(s, b);
         },
         {2, 0, 0, 0, 7, 8}},
        {"empty string", [](std::ostream* s) { return Mgr().WriteString(s, ""); }, {0, 0, 0, 0}},
        {"ascii string", [](std::ostream* s) { return Mgr().WriteString(s, "ab"); }, {2, 0, 0, 0, 'a', 'b'}},
        // The prefix counts bytes, not characters.
        {"e-acute", [](std::ostream* s) { return Mgr().WriteString(s, "\u00E9"); }, {2, 0, 0, 0, 0xC3, 0xA9}},
        {"cjk",
         [](std::ostream* s) { return Mgr().WriteString(s, "\u4E2D"); },
         {3, 0, 0, 0, 0xE4, 0xB8, 0xAD}},
    };
    for (const WriteCase& c : cases) {
        std::ostringstream out;
        EXPECT_TRUE(c.write(&out)) << c.name;
        EXPECT_EQ(out.str(), Raw(c.expected)) << c.name;
        // Without a stream every case has to report false, even those with an empty payload.
        EXPECT_FALSE(c.write(nullptr)) << c.name;
    }
}

TEST(FilePathMgrTest, ReadsValuesAndEndOfStreamValues) {
    struct ReadCase {
        const char* name;
        Bytes input;
        std::function<std::string(std::istream*)> read;
        std::string expected;
    };
    // Results become text so that one table can hold every type. A bool prints as 1 or 0.
    const auto str = [](auto v) { return std::to_string(v); };
    // At the end of a stream the missing bytes count as 0xFF, so an int or short gives -1. A bool
    // gives true there, since any byte but 0 is true. The long 1, 0, 0, 0, 2, 0, 0, 0 is 2 ×
    // 4294967296 + 1 = 8589934593. If the low word were taken as signed, the case with four 0xFF
    // bytes would give -1.
    const std::vector<ReadCase> cases = {
        {"int", {1, 0, 0, 0}, [&](std::istream* s) { return str(Mgr().ReadInt(s)); }, "1"},
        {"int at end", {}, [&](std::istream* s) { return str(Mgr().ReadInt(s)); }, "-1"},
        {"short", {1, 2}, [&](std::istream* s) { return str(Mgr().ReadShort(s)); }, "513"},
        {"short at end", {}, [&](std::istream* s) { return str(Mgr().ReadShort(s)); }, "-1"},
        // The low word is taken unsigned.
        {"long low word all ones",
         {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0},
         [&](std::istream* s) { return str(Mgr().ReadLong(s)); },
         "4294967295"},
        {"long",
         {1, 0, 0, 0, 2, 0, 0, 0},
         [&](std::istream* s) { return str(Mgr().ReadLong(s)); },
         "8589934593"},
        {"bool 2", {2}, [&](std::istream* s) { return str(Mgr().ReadBool(s)); }, "1"},
        {"bool 0", {0}, [&](std::istream* s) { return str(Mgr().ReadBool(s)); }, "0"},
        {"bool at end", {}, [&](std::istream* s) { return str(Mgr().ReadBool(s)); }, "1"},
        {"single", {0, 0, 0x80, 0x3F}, [&](std::istream* s) { return str(Mgr().ReadSingle(s)); }, str(1.0f)},
        {"string", {2, 0, 0, 0, 0xC3, 0xA9}, [&](std::istream* s) { return Mgr().ReadString(s); }, "\u00E9"},
        {"string count 0", {0, 0, 0, 0}, [&](std::istream* s) { return Mgr().ReadString(s); }, ""},
        {"string count negative",
         {0xFF, 0xFF, 0xFF, 0xFF, 'x'},
         [&](std::istream* s) { return Mgr().ReadString(s); },
         ""},
        {"string at end", {}, [&](std::istream* s) { return Mgr().ReadString(s); }, ""},
        // A count past the end gives what is there, and never reserves the claimed 2 GiB.
        {"string cut short",
         {0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c'},
         [&](std::istream* s) { return Mgr().ReadString(s); },
         "abc"},
        {"invalid utf-8 replaced",
         {2, 0, 0, 0, 'a', 0xFF},
         [&](std::istream* s) { return Mgr().ReadString(s); },
         "a\uFFFD"},
        {"bytes count 0 is null",
         {0, 0, 0, 0},
         [&](std::istream* s) { return std::string(Mgr().ReadBytes(s) ? "array" : "null"); },
         "null"},
        {"bytes cut short",
         {0xFF, 0xFF, 0xFF, 0x7F, 5, 6},
         [&](std::istream* s) { return Raw(Mgr().ReadBytes(s).value_or(Bytes{})); },
         "\x05\x06"},
        {"unprefixed string", {'h', 'i', '!'}, [&](std::istream* s) { return Mgr().ReadString(s, 2); }, "hi"},
        {"unprefixed count 0", {'h'}, [&](std::istream* s) { return Mgr().ReadString(s, 0); }, ""},
        {"unprefixed utf-16",
         {'A', 0, 0xE9, 0},
         [&](std::istream* s) { return Mgr().ReadString(s, 4, Utils::TextEncoding::Unicode); },
         "A\u00E9"},
    };
    for (const ReadCase& c : cases) {
        std::istringstream in(Raw(c.input));
        EXPECT_EQ(c.read(&in), c.expected) << c.name;
    }
}

TEST(FilePathMgrTest, NegativeStringCountConsumesOnlyTheCount) {
    // The count reads as -2. It yields an empty string and moves the stream by just its own four
    // bytes, so the 9 behind it is still read correctly.
    std::istringstream in(Raw({0xFE, 0xFF, 0xFF, 0xFF, 9, 0, 0, 0}));
    EXPECT_EQ(Mgr().ReadString(&in), "");
    EXPECT_EQ(Mgr().ReadInt(&in), 9);
}

TEST(FilePathMgrTest, NullStreamReadsAreEmpty) {
    // No stream at all is different from a stream at its end: the numbers here are 0, while an int
    // read at the end is -1.
    EXPECT_EQ(Mgr().ReadSingle(nullptr), 0.0f);
    EXPECT_EQ(Mgr().ReadDouble(nullptr), 0.0);
    EXPECT_EQ(Mgr().ReadString(nullptr), "");
    EXPECT_FALSE(Mgr().ReadBytes(nullptr).has_value());
}

TEST(FilePathMgrTest, EmptyBytesReadBackAsNull) {
    std::stringstream stream;
    // The empty array is stored as a count of 0, which reads back as no value, so a caller cannot
    // tell empty from absent after a round trip.
    Mgr().WriteBytes(&stream, {});
    EXPECT_FALSE(Mgr().ReadBytes(&stream).has_value());
}

TEST(FilePathMgrTest, LongStringsGrowTheSharedBuffer) {
    std::string first;
    // Every seventh step adds a two-byte character, so seven steps add 8 bytes and the loop stops
    // after 4375 steps at exactly 5000 bytes. The mix puts multi-byte characters at many offsets,
    // where a buffer that splits its input could cut one in half.
    for (int i = 0; first.size() < 5000; ++i) {
        first += (i % 7 == 0) ? "\u00E9" : "x";
    }
    const std::string second(3000, 'y');
    std::stringstream stream;
    Mgr().WriteString(&stream, first);
    Mgr().WriteString(&stream, second);
    Mgr().WriteString(&stream, "tail");
    // The lengths fall from 5000 to 3000 to 4 bytes, so anything left in the buffer by a longer
    // read would show up as extra text.
    EXPECT_EQ(Mgr().ReadString(&stream), first);
    EXPECT_EQ(Mgr().ReadString(&stream), second);
    EXPECT_EQ(Mgr().ReadString(&stream), "tail");
}

// A stream that cannot tell its length, as a pipe or a socket.
class UnseekableBuffer : public std::streambuf {
public:
    // No seek function is overridden, so the base class answers each request for a position with
    // -1.
    explicit UnseekableBuffer(std::string data) : m_data(std::move(data)) {
        // The read pointers must refer to the member, because the parameter has already been moved
        // from. They point into this object's own string, so a copy of the buffer would still read
        // from the original's.
        setg(m_data.data(), m_data.data(), m_data.data() + m_data.size());
    }

private:
    std::string m_data;
};

TEST(FilePathMgrTest, UnseekableStreamsReadWhatIsThere) {
    UnseekableBuffer buffer(Raw({0xFF, 0xFF, 0xFF, 0x7F, 'o', 'k'}));
    std::istream in(&buffer);
    // Makes sure the buffer really hides its position. Otherwise the reads below would not test
    // the case they are meant for.
    ASSERT_EQ(in.tellg(), std::streampos(-1));
    EXPECT_EQ(Mgr().ReadString(&in), "ok");
    UnseekableBuffer second(Raw({3, 0, 0, 0, 'a', 'b', 'c', 'd'}));
    std::istream in2(&second);
    // The count is 3 although four bytes follow, so the "d" must stay unread.
    EXPECT_EQ(Mgr().ReadBytes(&in2).value_or(Bytes{}), Of("abc"));
}

TEST(FilePathMgrTest, StringReadsFromManyThreads) {
    std::vector<std::string> texts;
    for (int i = 0; i < 8; ++i) {
        // Each text has its own letter and a length of 300 × (i + 1)², from 300 up to 19200 bytes.
        // If threads mixed their data in a shared buffer, the wrong letter or length would give it
        // away.
        texts.push_back(
            std::string(static_cast<std::size_t>(300 * (i + 1) * (i + 1)), static_cast<char>('a' + i)));
    }
    std::vector<std::thread> threads;
    // Each thread writes only to its own element and the vector keeps its size, so the counters
    // need no lock.
    std::vector<int> failures(texts.size(), 0);
    for (std::size_t t = 0; t < texts.size(); ++t) {
        // The index is copied because the loop goes on changing it. The rest is captured by
        // reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round) {
                // The stream belongs to one thread and one round, so the threads share just the
                // FilePathMgr instance and the texts, which they only read.
                std::stringstream stream;
                Mgr().WriteString(&stream, texts[t]);
                // The neighbour's text changes the size within each round. The last thread wraps
                // round to the first text and goes from 19200 bytes to 300.
                Mgr().WriteString(&stream, texts[(t + 1) % texts.size()]);
                failures[t] += Mgr().ReadString(&stream) != texts[t];
                failures[t] += Mgr().ReadString(&stream) != texts[(t + 1) % texts.size()];
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, std::vector<int>(texts.size(), 0));
}

TEST(FilePathMgrTest, HashFoldsBytesFrom5381) {
    EXPECT_EQ(FilePathMgr::InitHashValue(), 5381);
    // Folds the values from left to right into one fresh hash. HashCode updates the hash it is
    // given, so the order of the arguments counts.
    const auto fold = [](auto... values) {
        std::int32_t hash = FilePathMgr::InitHashValue();
        (FilePathMgr::HashCode(hash, values), ...);
        return hash;
    };
    // 5381 × 33 + 1 = 177574.
    EXPECT_EQ(fold(std::uint8_t{1}), 177574);
    EXPECT_EQ(fold(true), fold(std::uint8_t{1}));
    EXPECT_EQ(fold(false), fold(std::uint8_t{0}));
    // Low byte first, and a character folds only its low byte.
    EXPECT_EQ(fold(std::int16_t{513}), fold(std::uint8_t{1}, std::uint8_t{2}));
    // Signed and unsigned values with the same bits hash alike; only the bytes count.
    EXPECT_EQ(fold(std::uint16_t{513}), fold(std::int16_t{513}));
    EXPECT_EQ(fold(char16_t{0x4101}), fold(std::uint8_t{1}));
    EXPECT_EQ(fold(std::int32_t{0x04030201}),
              fold(std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{3}, std::uint8_t{4}));
    EXPECT_EQ(fold(std::uint32_t{0xFFFFFFFF}), fold(std::int32_t{-1}));
    // Each byte: hash × 33 + byte, wrapping at 32 bits. Four 0xFF bytes from 5381 give 2095923905;
    // twelve wrap past 2^32 and give 1763711033.
    EXPECT_EQ(fold(std::int32_t{-1}), 2095923905);
    EXPECT_EQ(fold(std::int32_t{-1}, std::int32_t{-1}, std::int32_t{-1}), 1763711033);
    // Object forms fold the value's own hash.
    EXPECT_NE(fold(std::string_view("a/b.png")), fold(std::string_view("a/b.pnh")));
    // The text is the same in both, so only the type folded after it can make the hashes differ.
    EXPECT_NE(fold(std::string_view("a"), std::type_index(typeid(int))),
              fold(std::string_view("a"), std::type_index(typeid(float))));
}

TEST(FilePathMgrTest, EngineObjectHashUsesTheInstanceIdOfLiveObjects) {
    // The shared pointer keeps the memory alive to the end of the test, so the pointer can still
    // be passed on after the object has been destroyed.
    const auto object = std::make_shared<Engine::Object>("asset");
    std::int32_t byObject = FilePathMgr::InitHashValue();
    FilePathMgr::HashCode(byObject, object.get());
    std::int32_t byId = FilePathMgr::InitHashValue();
    FilePathMgr::HashCode(byId, object->GetInstanceID());
    EXPECT_EQ(byObject, byId);

    std::int32_t none = FilePathMgr::InitHashValue();
    // A null object folds nothing, not even a zero: folding a zero byte would already change 5381
    // to 177573.
    FilePathMgr::HashCode(none, static_cast<const Engine::Object*>(nullptr));
    EXPECT_EQ(none, 5381);
    Engine::Object::DestroyImmediate(Engine::Ptr<Engine::Object>(object.get()));
    // A destroyed object is treated like null, although its pointer is not null. The hash can be
    // used again here because the null above left it at 5381.
    FilePathMgr::HashCode(none, object.get());
    EXPECT_EQ(none, 5381);
}

}  // namespace
