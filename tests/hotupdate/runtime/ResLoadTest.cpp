/*
 * Covers two sources of streams: ResLoad passes a request to the provider set last, and
 * hotMgr::CopyStream copies what is left of a given stream. Small classes defined here supply the
 * input, one echoing the path it is asked for and one promising more bytes than it has.
 */
#include "hotupdate/runtime/ResLoad.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "hotupdate/runtime/hotMgr.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"

namespace {

class EchoLoad final : public qorm::IResLoad {
public:
    std::shared_ptr<std::istream> GetStream(const std::string& path) override {
        return std::make_shared<std::istringstream>(path);
    }
};

// Holds four bytes but says its end lies at ten; only asked where it is before it is read.
class ShortBuffer final : public std::streambuf {
public:
    // The get area ends after four bytes and underflow isn't overridden, so the next read meets
    // the end of the stream.
    ShortBuffer() { setg(m_data, m_data, m_data + 4); }

protected:
    pos_type seekoff(off_type off, std::ios::seekdir dir, std::ios::openmode) override {
        // Asking for the end with offset 0 gives 10. The get area is left alone here; seekpos is
        // what moves it.
        m_position = dir == std::ios::end ? 10 + off : dir == std::ios::cur ? m_position + off : off;
        return m_position;
    }
    pos_type seekpos(pos_type pos, std::ios::openmode) override {
        m_position = pos;
        setg(m_data, m_data + static_cast<std::streamoff>(pos), m_data + 4);
        return pos;
    }

private:
    char m_data[4] = {'a', 'b', 'c', 'd'};
    std::streamoff m_position = 0;
};

std::string Text(std::istream& stream) {
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

class ResLoadTest : public ::testing::Test {
protected:
    // The provider outlives a test, so it is cleared here; the first test counts on starting with
    // none.
    ~ResLoadTest() override { qorm::ResLoad::Set(nullptr); }

    Engine::LogCapture log;
};

TEST_F(ResLoadTest, StreamsComeFromTheProviderSetLast) {
    EXPECT_THROW(qorm::ResLoad::GetStream("a"), Runtime::NullReferenceException);
    qorm::ResLoad::Set(std::make_shared<EchoLoad>());
    EXPECT_EQ(Text(*qorm::ResLoad::GetStream("Configs/a.json")), "Configs/a.json");
    qorm::ResLoad::Set(nullptr);
    EXPECT_FALSE(qorm::ResLoad::Current());
}

TEST_F(ResLoadTest, CopyStreamHoldsTheRestOrNothing) {
    const struct {
        const char* what;
        std::string text;
        std::streamoff position;
        const char* expected;
    } cases[] = {
        {"whole", "abcdef", 0, "abcdef"},
        {"rest", "abcdef", 2, "cdef"},
        {"at the end", "abcdef", 6, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::istringstream stream(c.text);
        stream.seekg(c.position);
        // Starting at 2 leaves "cdef". Starting at 6 leaves no bytes, which still gives a stream,
        // an empty one, and not null.
        const auto copy = qorm::hotMgr::CopyStream(&stream);
        ASSERT_TRUE(copy);
        EXPECT_EQ(Text(*copy), c.expected);
    }
    EXPECT_EQ(qorm::hotMgr::CopyStream(nullptr), nullptr);
    EXPECT_EQ(log->Count(Engine::LogType::Exception), 0u);

    ShortBuffer buffer;
    std::istream shortStream(&buffer);
    // The copy expects 10 bytes and gets 4, so it answers null and logs the shortfall instead of
    // returning a cut-off copy.
    EXPECT_EQ(qorm::hotMgr::CopyStream(&shortStream), nullptr);
    EXPECT_TRUE(log->Contains("The stream ended after 4 of 10 bytes."));
}

}  // namespace
