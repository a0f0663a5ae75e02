#include "foundation/Test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/WorldObject.h"

namespace {

TEST(TestComponentTest, TestMethodLogsThirdDrawScaledToFive) {
    struct Case {
        std::uint32_t start;
        const char* logged;
    };
    const Case cases[] = {{0, "0"}, {1, "3"}, {7, "4"}, {999, "1"}};
    Engine::Application app;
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
