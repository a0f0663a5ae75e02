#include "foundation/Test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/WorldObject.h"
#include "tests/platform/engine/EngineTestSupport.h"

namespace {

TEST(TestComponentTest, TestMethodLogsThirdDrawScaledToFive) {
    struct Case {
        std::uint32_t start;
        const char* logged;
    };
    // Three xorshift steps (x ^= x << 13; x ^= x >> 17; x ^= x << 5), then (x3 * 5) >> 32:
    // 0 stays 0; 1 -> 0x00042021 -> 0x04080601 -> 0x9DCCA8C5 -> 3;
    // 7 -> 0x001CE0E7 -> 0x1C099207 -> 0xE765C143 -> 4; 999 -> 0x0FE098F9 -> 0x83096646 -> 0x57FFC566 -> 1.
    const Case cases[] = {{0, "0"}, {1, "3"}, {7, "4"}, {999, "1"}};
    const Engine::Testing::TempFolder folder;
    Engine::Application app(Engine::Testing::TestSettings(folder.Path()));
    const auto component = app.CreateWorldObject("tester")->AddComponent<::Test>();
    for (const Case& c : cases) {
        Engine::LogCapture log;
        component->start = c.start;
        component->TestMethod();
        component->TestMethod();  // the seed is not advanced
        const auto entries = log->Entries();
        ASSERT_EQ(entries.size(), 2u) << c.start;
        EXPECT_EQ(entries[0].line, c.logged) << c.start;
        EXPECT_EQ(entries[1].line, c.logged) << c.start;
        EXPECT_EQ(component->start, c.start);
    }
}

}  // namespace
