/*
 * Checks the line and severity that LogMgr sends to the engine log by capturing output around one
 * call at a time. The plain text methods share one table of cases, called through a pointer to
 * member; the exception path has its own test because it adds no prefix.
 */
#include "foundation/LogMgr.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"

namespace {

using Engine::LogType;

struct LogCase {
    void (LogMgr::*write)(std::string_view);
    std::string text;
    LogType type;
    std::string line;
};

TEST(LogMgrTest, PrefixesEachLevelAndWritesAtItsSeverity) {
    const LogCase cases[] = {
        {&LogMgr::Log, "loaded {x}", LogType::Log, "[Log]loaded {x}"},
        {&LogMgr::Log, "", LogType::Log, "[Log]"},
        {&LogMgr::LogWarning, "x", LogType::Warning, "[Warning]x"},
        {&LogMgr::LogError, "missing bundle", LogType::Error, "[Error]missing bundle"},
    };
    for (const LogCase& c : cases) {
        // A new capture per case keeps lines from earlier cases out, so the count of exactly one
        // holds.
        Engine::LogCapture log;
        (LogMgr::Instance().*c.write)(c.text);
        const auto entries = log->Entries();
        ASSERT_EQ(entries.size(), 1u) << c.line;
        EXPECT_EQ(entries[0].type, c.type) << c.line;
        EXPECT_EQ(entries[0].line, c.line);
    }
}

TEST(LogMgrTest, LogExceptWritesTheErrorWithoutPrefix) {
    Engine::LogCapture log;
    LogMgr::Instance().LogExcept(Runtime::KeyNotFoundException("no key"));
    const auto entries = log->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, LogType::Exception);
    EXPECT_EQ(entries[0].line.find("[Error]"), std::string::npos);
    EXPECT_NE(entries[0].line.find("no key"), std::string::npos);
}

}  // namespace
