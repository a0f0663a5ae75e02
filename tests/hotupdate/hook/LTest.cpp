/*
 * Tests the logging front L, whose static calls go to one replaceable sink. The cases cover the
 * engine sink, no sink at all, a recording sink that shows what is handed over, and an error
 * thrown while formatting. L::Set changes state shared by the whole process, so the fixture puts
 * the engine sink back after each test. A LogCapture in the fixture shows what did or did not
 * reach the engine log.
 */
#include "hotupdate/hook/L.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"

namespace {

using Engine::LogType;
using qorm::L;
using Runtime::Value;

// Stores the format string as received, without filling in the placeholders, so a test sees what L
// passes on and not a finished line.
class RecordingSink final : public L::I {
public:
    void Log(const Value& message) override { lines.push_back("Log " + message.ToString()); }
    void LogFormat(std::string_view format, std::span<const Value> args) override {
        Record("LogFormat", format, args);
    }
    void LogWarningFormat(std::string_view format, std::span<const Value> args) override {
        Record("LogWarningFormat", format, args);
    }
    void LogError(const Value& message) override { lines.push_back("LogError " + message.ToString()); }
    void LogErrorFormat(std::string_view format, std::span<const Value> args) override {
        Record("LogErrorFormat", format, args);
    }
    void LogException(const std::exception& exception) override {
        lines.push_back(std::string("LogException ") + exception.what());
    }

    std::vector<std::string> lines;
    // Holds the arguments of the latest format call; the plain Log, LogError and LogException
    // calls leave it as it was.
    std::vector<Value> lastArgs;

private:
    void Record(const char* operation, std::string_view format, std::span<const Value> args) {
        lines.push_back(std::string(operation) + " " + std::string(format));
        // The span does not own the values, so they are copied to outlive the call.
        lastArgs.assign(args.begin(), args.end());
    }
};

class LTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a null or recording sink does not leak into the next
    // test.
    void TearDown() override { L::Set(std::make_shared<L::EngineLog>()); }
    Engine::LogCapture log;
};

TEST_F(LTest, DefaultSinkWritesToTheEngineLog) {
    struct Case {
        void (*write)();
        LogType type;
        const char* line;
    };
    // Beyond plain substitution, the rows fix these rules: 2.5 under `0.00` prints as 2.50, true
    // as True, a surplus argument is ignored, a null value prints as Null, and an exception line
    // starts with its runtime type name.
    const Case cases[] = {
        {[] { L::LogErrorFormat("type:{0} not find!", "Utils.TimerMgr"); }, LogType::Error,
         "type:Utils.TimerMgr not find!"},
        {[] { L::LogFormat("type:{0} method:{1} Replace {2}!", "A", "B", 3); }, LogType::Log,
         "type:A method:B Replace 3!"},
        {[] { L::LogWarningFormat("{0:0.00} {1} {2}", 2.5, true, 'x'); }, LogType::Warning, "2.50 True x"},
        {[] { L::LogFormat("only {0}", 1, 2); }, LogType::Log, "only 1"},
        {[] { L::Log(Value(12)); }, LogType::Log, "12"},
        {[] { L::Log(Value()); }, LogType::Log, "Null"},
        {[] { L::LogError(Value("broken")); }, LogType::Error, "broken"},
        {[] { L::LogException(Runtime::InvalidCastException("bad cast")); }, LogType::Exception,
         "System.InvalidCastException: bad cast"},
    };
    for (const Case& c : cases) {
        // Drops the previous row's entry so that exactly one is expected; the ASSERT below also
        // guards the access to entries[0].
        log->Clear();
        c.write();
        const auto entries = log->Entries();
        ASSERT_EQ(entries.size(), 1u) << c.line;
        EXPECT_EQ(entries[0].type, c.type) << c.line;
        EXPECT_EQ(entries[0].line, c.line);
    }
}

TEST_F(LTest, NullSinkSilencesUntilASinkIsSetAgain) {
    L::Set(nullptr);
    L::Log(Value("hidden"));
    L::LogErrorFormat("type:{0} not find!", "X");
    L::LogException(std::runtime_error("hidden"));
    EXPECT_TRUE(log->Entries().empty());

    L::Set(std::make_shared<L::EngineLog>());
    L::LogErrorFormat("type:{0} not find!", "X");
    EXPECT_EQ(log->Count(LogType::Error), 1u);
}

TEST_F(LTest, ReplacedSinkGetsEveryLineWithBoxedArguments) {
    const auto sink = std::make_shared<RecordingSink>();
    L::Set(sink);
    L::Log(Value("a"));
    L::LogFormat("f {0}", 1);
    L::LogWarningFormat("w {0}", "x");
    L::LogError(Value("e"));
    L::LogErrorFormat("e {0} {1}", 2, std::string("y"));
    L::LogException(std::runtime_error("boom"));
    EXPECT_EQ(sink->lines,
              (std::vector<std::string>{"Log a", "LogFormat f {0}", "LogWarningFormat w {0}", "LogError e",
                                        "LogErrorFormat e {0} {1}", "LogException boom"}));
    // These come from LogErrorFormat, the last format call: the int arrives boxed as Int32 and the
    // std::string as a string.
    ASSERT_EQ(sink->lastArgs.size(), 2u);
    EXPECT_EQ(sink->lastArgs[0].Kind(), Runtime::ValueKind::Int32);
    EXPECT_EQ(sink->lastArgs[1].Cast<std::string>(), "y");
    // A new sink takes the place of the engine sink and is not added to it.
    EXPECT_TRUE(log->Entries().empty());
}

TEST_F(LTest, SinkErrorsReachTheCaller) {
    // Index 1 needs a second argument and there is just one. The engine sink's formatting error
    // passes through L to the caller.
    EXPECT_THROW(L::LogFormat("{1}", 1), Runtime::FormatException);
}

}  // namespace
