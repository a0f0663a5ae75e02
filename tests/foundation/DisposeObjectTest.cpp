#include "foundation/DisposeObject.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/engine/Log.h"

namespace {

class Recorder : public Utils::DisposeObject {
public:
    explicit Recorder(std::vector<bool>& calls, bool fail = false) : m_calls(calls), m_fail(fail) {}
    ~Recorder() override { Finalize(); }

protected:
    void OnFree(bool isManual) override {
        m_calls.push_back(isManual);
        if (m_fail) {
            throw std::runtime_error("free failed");
        }
    }

private:
    std::vector<bool>& m_calls;
    bool m_fail;
};

TEST(DisposeObjectTest, DisposeFreesOnceAndFinalisationDoesNotFreeAgain) {
    std::vector<bool> calls;
    {
        Recorder object(calls);
        EXPECT_FALSE(object.IsDispose());
        object.Dispose();
        object.Dispose();
        EXPECT_TRUE(object.IsDispose());
    }
    EXPECT_EQ(calls, std::vector<bool>{true});
}

TEST(DisposeObjectTest, FinalisationFreesWithIsManualFalse) {
    std::vector<bool> calls;
    { Recorder object(calls); }
    EXPECT_EQ(calls, std::vector<bool>{false});
}

TEST(DisposeObjectTest, ErrorOfFreeDuringFinalisationIsLoggedNotThrown) {
    Engine::LogCapture log;
    std::vector<bool> calls;
    { Recorder object(calls, true); }
    EXPECT_EQ(calls, std::vector<bool>{false});
    EXPECT_EQ(log->Count(Engine::LogType::Exception), 1u);
    EXPECT_TRUE(log->Contains("free failed"));
}

TEST(DisposeObjectTest, ErrorOfExplicitDisposeReachesTheCallerAndStaysDisposed) {
    std::vector<bool> calls;
    {
        Recorder object(calls, true);
        EXPECT_THROW(object.Dispose(), std::runtime_error);
        EXPECT_TRUE(object.IsDispose());
    }
    EXPECT_EQ(calls, std::vector<bool>{true});
}

}  // namespace
