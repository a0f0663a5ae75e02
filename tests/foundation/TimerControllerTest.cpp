/*
 * Exercises a timer controller whose tasks live in three channels, each with its own speed and id
 * counter. The tests queue named callbacks, advance time by hand through OnUpdate and compare the
 * names collected in order of firing. The later tests let callbacks add, remove or clear tasks, or
 * throw, while an update is running.
 */
#include "foundation/TimerController.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/Errors.h"

namespace {

constexpr int kGame = static_cast<int>(ETimerType::Game);
constexpr int kUI = static_cast<int>(ETimerType::UI);
constexpr int kNetwork = static_cast<int>(ETimerType::Network);

class TimerControllerTest : public ::testing::Test {
protected:
    TimerController::Callback Note(std::string name) {
        // The name is copied into the callback, since the parameter is gone by the time the task
        // fires.
        return [this, name] { fired.push_back(name); };
    }

    TimerController controller;
    std::vector<std::string> fired;
};

using Names = std::vector<std::string>;

TEST_F(TimerControllerTest, ChannelsRunAtTheirOwnSpeeds) {
    controller.AddTask(kGame, 1.0f, Note("game"));
    controller.AddTask(kUI, 1.0f, Note("ui"));
    controller.AddTask(kNetwork, 1.0f, Note("net"));
    controller.SetSpeed(kGame, 0.0f);
    controller.SetSpeed(kNetwork, 2.0f);

    // At speed 2 the 0.5 s counts as 1 s and the network task is due; the UI task at speed 1 needs
    // the second update as well.
    controller.OnUpdate(0.5f);
    EXPECT_EQ(fired, Names{"net"});
    controller.OnUpdate(0.5f);
    EXPECT_EQ(fired, (Names{"net", "ui"}));
    // A hundred seconds at speed 0 take nothing off the game task, which still needs its full
    // second once the speed is reset.
    for (int i = 0; i < 100; ++i) {
        controller.OnUpdate(1.0f);
    }
    EXPECT_EQ(fired, (Names{"net", "ui"}));

    controller.ResetSpeed(kGame);
    controller.OnUpdate(1.0f);
    EXPECT_EQ(fired, (Names{"net", "ui", "game"}));
}

TEST_F(TimerControllerTest, ChannelsUpdateInOrderGameUiNetwork) {
    // Added in the reverse of the expected order, so the result can only come from the channel
    // order.
    controller.AddTask(kNetwork, 0.0f, Note("net"));
    controller.AddTask(kUI, 0.0f, Note("ui"));
    controller.AddTask(kGame, 0.0f, Note("game"));
    controller.OnUpdate(0.1f);
    EXPECT_EQ(fired, (Names{"game", "ui", "net"}));
}

TEST_F(TimerControllerTest, ZeroTimeFiresOnTheNextUpdateEvenFrozen) {
    struct Case {
        const char* what;
        float speed;
        float delta;
    };
    // In both rows the scaled time step is 0, so the task fires because nothing is left to wait
    // for, not because time has passed.
    const Case cases[] = {{"speed 0", 0.0f, 1.0f}, {"frame time 0", 1.0f, 0.0f}};
    for (const Case& c : cases) {
        fired.clear();
        controller.SetSpeed(c.speed);
        controller.AddTask(kGame, 0.0f, Note("now"));
        controller.OnUpdate(c.delta);
        EXPECT_EQ(fired, Names{"now"}) << c.what;
    }
}

TEST_F(TimerControllerTest, SpeedsAreNeverNegativeAndResetToOne) {
    // Without a channel argument the speed goes to all three channels, and a negative value is
    // clamped to 0.
    controller.SetSpeed(-2.0f);
    for (const int type : {kGame, kUI, kNetwork}) {
        EXPECT_EQ(controller.Speed(type), 0.0f);
    }
    controller.SetSpeed(kUI, -1.0f);
    EXPECT_EQ(controller.Speed(kUI), 0.0f);
    controller.SetSpeed(kUI, 3.0f);
    EXPECT_EQ(controller.Speed(kUI), 3.0f);
    controller.ResetSpeed();
    for (const int type : {kGame, kUI, kNetwork}) {
        EXPECT_EQ(controller.Speed(type), 1.0f);
    }
}

TEST_F(TimerControllerTest, RemovalTakesTheLatestMatchAndMayRunTheCallback) {
    int owner = 0;
    const int first = controller.AddTask(kGame, 5.0f, Note("first"), &owner);
    controller.AddTask(kGame, 5.0f, Note("second"), &owner);

    // Both tasks have the same owner and the later one is taken. The last argument decides whether
    // the removed task's callback runs, so the next call drops "first" silently and the one after
    // it finds nothing.
    controller.RemoveTask(kGame, &owner, true);
    EXPECT_EQ(fired, Names{"second"});
    controller.RemoveTask(kGame, &owner, false);
    controller.RemoveTask(kGame, &owner, true);
    EXPECT_EQ(fired, Names{"second"});

    const int byId = controller.AddTask(kGame, 5.0f, Note("by id"));
    controller.RemoveTask(kGame, first, true);  // already gone
    controller.RemoveTask(kUI, byId, true);     // ids belong to their channel
    EXPECT_EQ(fired, Names{"second"});
    controller.RemoveTask(kGame, byId, true);
    EXPECT_EQ(fired, (Names{"second", "by id"}));
    controller.OnUpdate(10.0f);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(TimerControllerTest, IdsArePerChannelAndKeepGrowingAfterClear) {
    EXPECT_EQ(controller.AddTask(kGame, 1.0f, Note("a")), 0);
    EXPECT_EQ(controller.AddTask(kGame, 1.0f, Note("b")), 1);
    EXPECT_EQ(controller.AddTask(kUI, 1.0f, Note("c")), 0);

    controller.ClearTask();
    controller.OnUpdate(2.0f);
    EXPECT_TRUE(fired.empty());
    // Clearing does not restart the counter: after 0 and 1 comes 2, so an id kept from before the
    // clear cannot hit a newer task.
    EXPECT_EQ(controller.AddTask(kGame, 1.0f, Note("d")), 2);
    controller.AddTask(kUI, 1.0f, Note("e"));
    controller.ClearTask(kGame);
    controller.OnUpdate(2.0f);
    EXPECT_EQ(fired, Names{"e"});
}

TEST_F(TimerControllerTest, TaskAddedByACallbackCountsDownInTheSameUpdate) {
    controller.AddTask(kGame, 0.5f, [this] {
        fired.push_back("outer");
        // Tasks added here still get the whole 1.0 s of the running update: "inner" with 0.5 s is
        // due at once, while "later" has 1.5 - 1.0 = 0.5 s left for the next update.
        controller.AddTask(kGame, 0.5f, Note("inner"));
        controller.AddTask(kGame, 1.5f, Note("later"));
    });
    controller.OnUpdate(1.0f);
    EXPECT_EQ(fired, (Names{"outer", "inner"}));
    controller.OnUpdate(0.5f);
    EXPECT_EQ(fired, (Names{"outer", "inner", "later"}));
}

TEST_F(TimerControllerTest, CallbacksThatRemoveOrClearTasksKeepTheUpdateSound) {
    // Captured by reference, because the id is known only after the removing task has been added.
    int later = -1;
    controller.AddTask(kGame, 0.0f, Note("before"));
    controller.AddTask(kGame, 0.0f, [&] {
        fired.push_back("remover");
        controller.RemoveTask(kGame, 0, false);  // a task already fired this update
        controller.RemoveTask(kGame, later, false);
    });
    controller.AddTask(kGame, 0.0f, Note("kept"));
    later = controller.AddTask(kGame, 0.0f, Note("removed"));
    controller.AddTask(kGame, 0.0f, [&] {
        fired.push_back("clearer");
        // This drops the clearing task itself while it runs, along with "cleared", which has not
        // had its turn.
        controller.ClearTask(kGame);
    });
    controller.AddTask(kGame, 0.0f, Note("cleared"));

    controller.OnUpdate(0.1f);
    EXPECT_EQ(fired, (Names{"before", "remover", "kept", "clearer"}));
    controller.OnUpdate(0.1f);
    EXPECT_EQ(fired.size(), 4u);
}

TEST_F(TimerControllerTest, FailedCallbackKeepsItsTaskForTheNextUpdate) {
    bool fail = true;
    controller.AddTask(kGame, 0.2f, [&] {
        fired.push_back("flaky");
        if (fail) {
            throw std::runtime_error("callback failed");
        }
    });
    controller.AddTask(kGame, 0.2f, Note("after"));
    // The exception leaves OnUpdate at once, so "after" is not reached although it is due too.
    // Both tasks stay queued and fire in the next update.
    EXPECT_THROW(controller.OnUpdate(0.5f), std::runtime_error);
    EXPECT_EQ(fired, Names{"flaky"});

    fail = false;
    controller.OnUpdate(0.5f);
    EXPECT_EQ(fired, (Names{"flaky", "flaky", "after"}));
}

TEST_F(TimerControllerTest, ChannelOutsideTheThreeIsAnIndexError) {
    for (const int type : {-1, 3}) {
        EXPECT_THROW(controller.AddTask(type, 1.0f, Note("x")), Runtime::IndexOutOfRangeException);
        EXPECT_THROW(controller.SetSpeed(type, 1.0f), Runtime::IndexOutOfRangeException);
        EXPECT_THROW(controller.ClearTask(type), Runtime::IndexOutOfRangeException);
        // A bad channel throws even here, whereas an unknown id in a valid channel is silently
        // ignored.
        EXPECT_THROW(controller.RemoveTask(type, 0, false), Runtime::IndexOutOfRangeException);
    }
}

}  // namespace
