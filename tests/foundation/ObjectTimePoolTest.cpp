/*
 * Follows objects of a timed pool through three states: in use, idle under their key, and pooled
 * for any key. Create takes an idle object of the same key back as it was; after 30 seconds idle a
 * timer tick resets the object and moves it to the pool. The constructor's arguments are, in
 * order, the pool's capacity, the idle limit and the number of entries one pass may expire; -1
 * meets no limit in these tests. Time is a field of the fixture, so expiry is exact and needs no
 * waiting.
 */
#include "foundation/ObjectTimePool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/TimerMgr.h"
#include "platform/engine/Application.h"
#include "platform/runtime/Errors.h"

namespace Utils {
namespace {

struct Item : ITimePoolObj<int> {
    int key = 0;
    int resets = 0;
    int GetHashKey() const override { return key; }
    void OnDestroy() override { ++resets; }
};

using Pool = ObjectTimePool<int, Item>;

// Real time is the test's clock; expiry runs on the timer manager's unscaled tick.
class ObjectTimePoolTest : public testing::Test {
protected:
    ObjectTimePoolTest() : m_app(MakeSettings()) {}

    Engine::Settings MakeSettings() {
        auto settings = Engine::Settings::Defaults();
        // Reads m_now at each call, so assigning the field is enough to move time for the whole
        // application.
        settings.clock = [this] { return m_now; };
        return settings;
    }
    void TickAt(double now) {
        // The clock moves before the tick, because expiry compares clock readings; the tick's own
        // delta can stay zero.
        m_now = now;
        TimerMgr::Instance().UnScaleTick(0.0f);
    }
    static std::shared_ptr<Item> Take(Pool& pool, int key) {
        auto item = pool.Create(key);
        // The pool files a released object under GetHashKey, so the key has to be set before the
        // object is released.
        item->key = key;
        return item;
    }

    // Declared before m_app, so it is initialised before the application can read the clock and is
    // still alive while the application is torn down.
    double m_now = 0;
    Engine::Application m_app;
};

TEST_F(ObjectTimePoolTest, ReleasedObjectComesBackUnderItsKeyUntouched) {
    Pool pool(-1, -1, -1);
    auto item = Take(pool, 7);
    EXPECT_TRUE(item->IsUsed());
    pool.Destroy(item);
    EXPECT_TRUE(item->IsNotUsed());
    EXPECT_TRUE(pool.IsNoDestroy(7));
    // Released at 0 and only 29.9 seconds idle, so the tick leaves it in place.
    TickAt(29.9);
    EXPECT_EQ(pool.Create(7), item);
    EXPECT_EQ(item->resets, 0);
    EXPECT_TRUE(item->IsUsed());
    EXPECT_FLOAT_EQ(item->UsedTime(), 29.9f);
    EXPECT_FALSE(pool.IsNoDestroy(7));
    EXPECT_EQ(pool.GetNotUsedListCount(), 0);
}

TEST_F(ObjectTimePoolTest, ExpiredObjectIsResetAndServesAnotherKey) {
    Pool pool(-1, -1, -1);
    auto item = Take(pool, 1);
    m_now = 5;
    pool.Destroy(item);
    // Released at 5: at 34.9 it has been idle for 29.9 seconds and stays, at 35 for exactly 30 and
    // goes. The limit itself counts as expired.
    TickAt(34.9);
    EXPECT_EQ(pool.GetNotUsedListCount(), 1);
    TickAt(35);
    EXPECT_EQ(pool.GetNotUsedListCount(), 0);
    EXPECT_EQ(pool.GetPoolCount(), 1);
    EXPECT_EQ(item->resets, 1);
    EXPECT_TRUE(item->IsInPool());
    EXPECT_EQ(pool.Create(2), item);
    EXPECT_EQ(pool.GetPoolCount(), 0);
}

TEST_F(ObjectTimePoolTest, PassStopsAtLoopCountAndAtFirstYoungEntry) {
    Pool pool(-1, -1, 2);
    std::vector<std::shared_ptr<Item>> items;
    for (int key = 0; key < 5; ++key) {
        items.push_back(Take(pool, key));
    }
    for (int key = 0; key < 5; ++key) {
        m_now = key;  // released at 0, 1, 2, 3, 4
        pool.Destroy(items[static_cast<size_t>(key)]);
    }
    // All five are old enough by now, so only the loop count of 2 ends the pass: keys 0 and 1 go
    // on this tick, 2 and 3 on the next.
    TickAt(100);
    EXPECT_EQ(pool.GetNotUsedListCount(), 3);
    EXPECT_FALSE(pool.IsNoDestroy(1));
    EXPECT_TRUE(pool.IsNoDestroy(2));
    TickAt(100);
    EXPECT_EQ(pool.GetNotUsedListCount(), 1);

    Pool unbounded(-1, -1, -1);
    auto old = Take(unbounded, 1);
    auto young = Take(unbounded, 2);
    auto older = Take(unbounded, 3);
    m_now = 0;
    unbounded.Destroy(old);
    m_now = 20;
    unbounded.Destroy(young);
    // Turning the clock back puts an old entry behind a young one. At 40 the entries have been
    // idle for 40, 20 and 40 seconds; the pass ends at the 20 and never reaches the last.
    m_now = 0;
    unbounded.Destroy(older);  // behind a young entry: not looked at
    TickAt(40);
    EXPECT_FALSE(unbounded.IsNoDestroy(1));
    EXPECT_TRUE(unbounded.IsNoDestroy(2));
    EXPECT_TRUE(unbounded.IsNoDestroy(3));
}

TEST_F(ObjectTimePoolTest, IdleLimitZeroSendsStraightToPool) {
    Pool pool(-1, 0, -1);
    auto item = Take(pool, 1);
    // With no idle places, the reset and the move to the pool happen inside Destroy, without a
    // tick.
    pool.Destroy(item);
    EXPECT_FALSE(pool.IsNoDestroy(1));
    EXPECT_EQ(pool.GetNotUsedListCount(), 0);
    EXPECT_EQ(pool.GetPoolCount(), 1);
    EXPECT_EQ(item->resets, 1);
}

TEST_F(ObjectTimePoolTest, IdleLimitPushesOutTheOldest) {
    Pool pool(-1, 3, -1);
    std::vector<std::shared_ptr<Item>> items;
    for (int key = 0; key < 4; ++key) {
        items.push_back(Take(pool, key));
    }
    for (const auto& item : items) {
        pool.Destroy(item);
    }
    // The fourth release exceeds the limit of 3, so key 0, the first released, is reset and pooled
    // at once.
    EXPECT_EQ(pool.GetNotUsedListCount(), 3);
    EXPECT_FALSE(pool.IsNoDestroy(0));
    EXPECT_TRUE(pool.IsNoDestroy(3));
    EXPECT_EQ(pool.GetPoolCount(), 1);
    EXPECT_EQ(items[0]->resets, 1);
}

TEST_F(ObjectTimePoolTest, FullPoolDropsExpiringObject) {
    Pool pool(1, -1, -1);
    auto first = Take(pool, 1);
    auto second = Take(pool, 2);
    pool.Destroy(first);
    pool.Destroy(second);
    // Both expire in this pass. The first fills the single pool place, so the second is let go and
    // loses its link node, though its state still reads as pooled.
    TickAt(30);
    EXPECT_EQ(pool.GetPoolCount(), 1);
    EXPECT_NE(first->LinkNode(), nullptr);
    EXPECT_EQ(second->LinkNode(), nullptr);  // destroyed for good
    EXPECT_TRUE(second->IsInPool());
    EXPECT_EQ(pool.Create(3), first);
}

TEST_F(ObjectTimePoolTest, ReleasingTwiceOrTwoObjectsOfOneKey) {
    Pool pool(-1, -1, -1);
    auto item = Take(pool, 1);
    m_now = 3;
    pool.Destroy(item);
    m_now = 9;
    pool.Destroy(item);  // already idle: nothing changes
    EXPECT_FLOAT_EQ(item->UsedTime(), 3.0f);
    EXPECT_EQ(pool.GetNotUsedListCount(), 1);

    // Built by hand, because Create(1) would return the idle item instead of a second object with
    // that key.
    auto other = std::make_shared<Item>();
    other->key = 1;
    other->SetState(Item::TimeObjState::to_Used);
    // Idle objects are unique by key. The clash raises an error and the object already idle keeps
    // its place.
    EXPECT_THROW(pool.Destroy(other), Runtime::ArgumentException);
    EXPECT_EQ(pool.GetNotUsedListCount(), 1);
    EXPECT_EQ(pool.Create(1), item);
    pool.Destroy(nullptr);
}

TEST_F(ObjectTimePoolTest, ClearPoolsOrDropsIdleObjects) {
    Pool pool(-1, -1, -1);
    auto a = Take(pool, 1);
    auto b = Take(pool, 2);
    pool.Destroy(a);
    pool.Destroy(b);
    pool.Clear(false);
    EXPECT_EQ(pool.GetNotUsedListCount(), 0);
    EXPECT_EQ(pool.GetPoolCount(), 2);
    EXPECT_FALSE(pool.IsNoDestroy(1));

    auto c = Take(pool, 3);  // one of the pooled two
    EXPECT_EQ(pool.GetPoolCount(), 1);
    // This object was already reset when it was pooled, so the check below compares against a
    // starting value.
    const int resets = c->resets;
    pool.Destroy(c);
    // Empties both the idle list and the pool, and still resets the idle object before dropping
    // it.
    pool.Clear(true);
    EXPECT_EQ(pool.GetNotUsedListCount(), 0);
    EXPECT_EQ(pool.GetPoolCount(), 0);
    EXPECT_EQ(c->LinkNode(), nullptr);
    EXPECT_EQ(c->resets, resets + 1);
}

TEST_F(ObjectTimePoolTest, DisposedPoolNoLongerExpires) {
    auto pool = std::make_unique<Pool>(-1, -1, -1);
    auto item = Take(*pool, 1);
    pool->Destroy(item);
    pool->Dispose();
    TickAt(100);
    EXPECT_TRUE(pool->IsNoDestroy(1));
    pool.reset();
    TickAt(200);  // the timer of a destroyed pool calls nothing
}

}  // namespace
}  // namespace Utils
