/*
 * Drives calls across the border between C++ and managed code in both directions. Four C++
 * functions are registered under managed names once for the suite; each test then invokes managed
 * fixture methods in a domain of its own, and those methods call back into the registered
 * functions. Results and error texts are compared as they arrive back in C++. Builds without
 * NDEBUG also expect entry from a second thread to end the process.
 */
#include "platform/script/Host.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <thread>

#include "platform/runtime/Errors.h"
#include "platform/script/Object.h"
#include "tests/platform/script/ScriptTestSupport.h"

namespace {

using Runtime::Value;

int Add(int a, int b) {
    return a + b;
}

std::string Describe(const std::string& text, const Value& value, bool flag, char16_t letter, double number) {
    return text + "|" + value.Type()->FullName() + ":" + value.ToString() + "|" + (flag ? "yes" : "no") +
           "|" + std::to_string(int(letter)) + "|" + std::to_string(number);
}

// Packs two counts into one number, ten times the size plus the values that are set. Three values
// with one null give 3 * 10 + 2 = 32; if the null were dropped on the way, the result would be 22.
int Count(const std::vector<Value>& values) {
    int notNull = 0;
    for (const Value& value : values) {
        notNull += value.IsNull() ? 0 : 1;
    }
    return int(values.size()) * 10 + notNull;
}

void Fail(const std::string& message) {
    if (message == "key") {
        throw Runtime::KeyNotFoundException("no such key");
    }
    if (message == "plain") {
        throw std::runtime_error("plain failure");
    }
    if (message == "custom") {
        throw Runtime::Exception("base failure");
    }
    // An int does not derive from std::exception, so there is no message to carry over and the
    // test expects a fixed text.
    throw 42;
}

class HostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Script::Host::AddNative<&Add>("Fixture.Native::Add");
        Script::Host::AddNative<&Describe>("Fixture.Native::Describe");
        Script::Host::AddNative<&Count>("Fixture.Native::Count");
        Script::Host::AddNative<&Fail>("Fixture.Native::Fail");
    }

    Value Call(const char* method, std::vector<Value> args) const { return Native().Invoke(method, args); }
    Script::Type Native() const { return *m_domain->FindType("Fixture.Native"); }

    std::unique_ptr<Script::Domain> m_domain = ScriptTest::FixtureDomain();
};

TEST_F(HostTest, ManagedCodeCallsNativeFunctionsByTheirManagedName) {
    // 0 + 1 + 2 + 3 + 4
    EXPECT_EQ(Call("Loop", {5}).Cast<int>(), 10);
    // "näme", 5, true, 'x' (120), 0.25
    EXPECT_EQ(Call("CallDescribe", {}).Cast<std::string>(), "n\xc3\xa4me|System.Int32:5|yes|120|0.250000");
    // Count(1, "two", null): three values, two of them set.
    EXPECT_EQ(Call("CallCount", {}).Cast<int>(), 32);
}

TEST_F(HostTest, NativeErrorsReachManagedCodeAsExceptions) {
    const struct {
        const char* message;
        const char* caught;
    } cases[] = {
        {"key", "System.Collections.Generic.KeyNotFoundException: no such key"},
        {"plain", "System.Exception: plain failure"},
        {"custom", "System.Exception: base failure"},
        {"other", "System.Exception: An unknown native error occurred."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Call("CallFail", {c.message}).Cast<std::string>(), c.caught);
    }
}

#ifndef NDEBUG
TEST_F(HostTest, EnteringFromAnotherThreadAsserts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Looked up on the main thread, so that FullName() is the one entry made from the other
    // thread.
    const Script::Type native = Native();
    // The runtime's crash reporter would take the abort over; the assertion alone should end the child.
    const auto enterFromAnotherThread = [&] {
        std::signal(SIGABRT, SIG_DFL);
        std::thread([&] { (void)native.FullName(); }).join();
    };
    EXPECT_DEATH(enterFromAnotherThread(), "only the main thread");
}
#endif

}  // namespace
