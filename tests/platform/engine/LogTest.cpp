/*
 * Checks that each Debug call reaches the active LogCapture as one entry of the right type, also
 * when several threads log at once.
 */
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/Errors.h"

namespace Engine {
namespace {

TEST(LogTest, EachCallIsOneEntryOfItsKind) {
    LogCapture log;
    Debug::Log("plain");
    Debug::LogWarning("careful");
    Debug::LogError("broken");
    Debug::LogException(Runtime::KeyNotFoundException("表中不存在key: 7"));
    const auto entries = log->Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].type, LogType::Log);
    EXPECT_EQ(entries[1].type, LogType::Warning);
    EXPECT_EQ(entries[2].line, "broken");
    EXPECT_EQ(entries[3].type, LogType::Exception);
    // An exception is logged as its full .NET type name, a colon and its message.
    EXPECT_EQ(entries[3].line, "System.Collections.Generic.KeyNotFoundException: 表中不存在key: 7");
}

TEST(LogTest, LinesFromManyThreadsStayWhole) {
    LogCapture log;
    constexpr int kThreads = 4;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            // Each thread repeats a letter of its own, so a line mixed from two threads would hold
            // two different letters.
            const std::string line(64, static_cast<char>('a' + t));
            for (int i = 0; i < kLines; ++i) {
                Debug::LogWarning(line);
            }
        });
    }
    // Entries are read only after all threads have ended, so the count is exactly 4 * 200 = 800.
    for (auto& thread : threads) {
        thread.join();
    }
    const auto entries = log->Entries();
    ASSERT_EQ(entries.size(), static_cast<size_t>(kThreads * kLines));
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.line, std::string(64, entry.line.front()));
    }
}

}  // namespace
}  // namespace Engine
