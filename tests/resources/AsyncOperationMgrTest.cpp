/*
 * Drives the manager singleton with operations that are completed by hand and a timer that is
 * ticked by hand, and checks which callbacks arrive and where the items end up. An added operation
 * gets an item that a timer polls; a tick reports it as running or, once it is complete, as done.
 * The manager, the timers and the item pools outlive a single test, so the fixture clears the
 * manager before and after, and pool checks compare with a count taken just before the step they
 * measure.
 */
#include "resources/AsyncOperationMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/TimerMgr.h"

namespace {

using NsLib::ResMgr::AsyncLoadKey;
using NsLib::ResMgr::AsyncOperationMgr;

// Opens up the base class's completion and progress calls, so a test decides between two ticks
// when an operation moves on or ends.
class FakeOperation : public Engine::AsyncOperation {
public:
    void Finish() { Complete(); }
    void Advance(float progress) { SetProgress(progress); }
};

using Item = AsyncOperationMgr::AsyncOperationItem<FakeOperation, AsyncLoadKey>;
using OtherItem = AsyncOperationMgr::AsyncOperationItem<FakeOperation, int>;

class AsyncOperationMgrTest : public testing::Test {
protected:
    void SetUp() override { Mgr().Clear(); }
    void TearDown() override { Mgr().Clear(); }

    static AsyncOperationMgr& Mgr() { return AsyncOperationMgr::Instance(); }
    // The tests count ticks, not elapsed time: one call is expected to poll a live item once,
    // whatever the step.
    static void Tick() { TimerMgr::Instance().ScaleTick(0.016f); }

    // The callback captures the fixture, so it must not run after the test; the Clear in TearDown
    // drops the items while calls still exists.
    Item::OnProcess Record(const std::string& name) {
        return [this, name](const std::shared_ptr<FakeOperation>&, bool done) {
            calls.push_back(name + (done ? " done" : " running"));
        };
    }

    std::vector<std::string> calls;
};

TEST_F(AsyncOperationMgrTest, SameOperationTwiceSharesOneItemAndCallsInOrder) {
    auto operation = std::make_shared<FakeOperation>();
    auto first = Mgr().AddAsyncOperation<FakeOperation, AsyncLoadKey>(operation, Record("a"));
    auto second = Mgr().AddAsyncOperation<FakeOperation, AsyncLoadKey>(operation, Record("b"));
    EXPECT_EQ(first, second);
    // Two adds, one item: the second add only appended its callback, which is why a tick yields
    // both "a" and "b".
    EXPECT_EQ(Mgr().Count(), 1);
    // Asking for another item kind finds nothing.
    EXPECT_EQ((Mgr().AddAsyncOperation<FakeOperation, int>(operation, {})), nullptr);
    EXPECT_EQ((Mgr().FindItem<FakeOperation, int>(operation.get())), nullptr);

    Tick();
    Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"a running", "b running", "a running", "b running"}));
}

TEST_F(AsyncOperationMgrTest, FinishedOperationGetsOneDoneCallAndIsForgotten) {
    auto operation = std::make_shared<FakeOperation>();
    Mgr().AddAsyncOperation<FakeOperation, AsyncLoadKey>(operation, Record("op"));
    Tick();
    operation->Finish();
    // Taken after the add, which may itself draw an item from the pool, so the +1 below measures
    // the return alone.
    const int pooled = Item::PoolCount();
    Tick();
    // A tick beyond the done call shows that the operation is not reported again.
    Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"op running", "op done"}));
    EXPECT_EQ((Mgr().FindItem<FakeOperation, AsyncLoadKey>(operation.get())), nullptr);
    EXPECT_EQ(Item::PoolCount(), pooled + 1);
    EXPECT_EQ(Mgr().Count(), 0);
}

TEST_F(AsyncOperationMgrTest, ReusedItemIsPolledOnlyByItsNewTimer) {
    auto first = std::make_shared<FakeOperation>();
    // Complete before it is added, so its one call is "first done" and its item is free again when
    // second is added.
    first->Finish();
    Mgr().AddAsyncOperation<FakeOperation, AsyncLoadKey>(first, Record("first"));
    Tick();
    auto second = std::make_shared<FakeOperation>();
    Mgr().AddAsyncOperation<FakeOperation, AsyncLoadKey>(second, Record("second"));
    Tick();
    // Had the first timer lived on with the reused item, "second running" would appear twice.
    EXPECT_EQ(calls, (std::vector<std::string>{"first done", "second running"}));
}

TEST_F(AsyncOperationMgrTest, ClearDropsEverythingWithoutCallbacks) {
    std::vector<std::shared_ptr<FakeOperation>> operations;
    for (int i = 0; i < 3; ++i) {
        operations.push_back(std::make_shared<FakeOperation>());
        Mgr().AddAsyncOperation<FakeOperation, AsyncLoadKey>(operations.back(), Record("op"));
    }
    Tick();
    calls.clear();
    const int pooled = Item::PoolCount();
    const int timers = TimerMgr::Instance().TimerPoolCount();
    Mgr().Clear();
    Tick();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Mgr().Count(), 0);
    EXPECT_EQ(Item::PoolCount(), pooled + 3);
    // One timer per item: three operations give back three of each.
    EXPECT_EQ(TimerMgr::Instance().TimerPoolCount(), timers + 3);
}

TEST_F(AsyncOperationMgrTest, RemovingByOperationStopsPollingWithoutPoolingTheItem) {
    auto operation = std::make_shared<FakeOperation>();
    auto item = Mgr().AddAsyncOperation<FakeOperation, int>(
        operation, [this](const auto&, bool) { calls.push_back("polled"); });
    item->SetUserData(42);
    const int pooled = OtherItem::PoolCount();
    Mgr().RemoveAsyncOperation(operation.get());
    Tick();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(OtherItem::PoolCount(), pooled);
    // The test still holds the item, so it must not be pooled for reuse; the 42 shows that it was
    // not reset either.
    EXPECT_EQ(item->UserData(), 42);
}

TEST_F(AsyncOperationMgrTest, ProgressIsReadableWhileRunning) {
    auto operation = std::make_shared<FakeOperation>();
    std::vector<float> seen;
    Mgr().AddAsyncOperation<FakeOperation, int>(
        operation, [&](const std::shared_ptr<FakeOperation>& op, bool) { seen.push_back(op->Progress()); });
    operation->Advance(0.25f);
    Tick();
    operation->Advance(0.5f);
    Tick();
    operation->Finish();
    Tick();
    // The test never sets 1.0; completing the operation does. 0.25 and 0.5 are exact in binary, so
    // comparing floats for equality works here.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 1.0f}));
}

TEST(AsyncLoadKeyTest, EqualByNameAndType) {
    const AsyncLoadKey a{"ui/icon.png", typeid(int)};
    const AsyncLoadKey b{"ui/icon.png", typeid(int)};
    const AsyncLoadKey other{"ui/icon.png", typeid(float)};
    EXPECT_TRUE(a.Equals(b));
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_FALSE(a == other);
    EXPECT_NE(a.GetHashCode(), other.GetHashCode());

    // h = 5381, then h = h * 33 + byte over the little-endian bytes of the low 32 bits of the name's
    // std::hash (0x0DB60C30 in libstdc++) and then of the type's hash_code (0xB675DE06).
    EXPECT_EQ(a.GetHashCode(), 222509235);
}

}  // namespace
