/*
 * Checks that a singleton is built by the first access and by no later one, using a constructor
 * counter that is cleared together with the instance around each test, because both are static.
 */
#include "foundation/StaticSingleton.h"

#include <gtest/gtest.h>

#include "tests/foundation/SingletonReset.h"

namespace {

class Service : public StaticSingleton<Service> {
public:
    Service() { ++s_made; }
    static inline int s_made = 0;
};

class StaticSingletonTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        Testing::ResetSingleton<Service>();
        Service::s_made = 0;
    }
};

TEST_F(StaticSingletonTest, CreatesOneInstanceOnFirstUseOnly) {
    // Asked twice to show that the query itself does not create the instance.
    EXPECT_FALSE(Service::HasInstance());
    EXPECT_FALSE(Service::HasInstance());
    EXPECT_EQ(Service::s_made, 0);

    Service& first = Service::GetInstance();
    EXPECT_TRUE(Service::HasInstance());
    EXPECT_EQ(&Service::Instance(), &first);
    EXPECT_EQ(&Service::CreateInstance(), &first);
    EXPECT_EQ(Service::s_made, 1);
}

}  // namespace
