/*
 * Runs a state machine over scripted states that log each hook into the owner's call list, so a
 * test can compare the exact order of permission checks, exits and entries. Flags on the states
 * let a test refuse a change at either end. Registrations belong to the machine type and outlive a
 * single test, so the fixture registers fresh states each time, which replaces those left by the
 * test before.
 */
#include "foundation/StateMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

enum class EStep { None, Check, Download, Done };

struct Owner {
    std::vector<std::string> calls;
};

class StepState : public Utils::IState<EStep, Owner> {
public:
    StepState(EStep id, std::string name) : m_id(id), m_name(std::move(name)) {}

    bool CanEnter(Owner& target) override {
        target.calls.push_back("CanEnter " + m_name);
        return canEnter;
    }
    bool CanExit(Owner& target) override {
        target.calls.push_back("CanExit " + m_name);
        return canExit;
    }
    void Enter(Owner& target) override { target.calls.push_back("Enter " + m_name); }
    void Exit(Owner& target) override { target.calls.push_back("Exit " + m_name); }
    void Process(Owner& target) override { target.calls.push_back("Process " + m_name); }
    EStep Id() const override { return m_id; }
    void SetId(EStep id) override { m_id = id; }

    // The hooks log before they return these flags, so a refused check still leaves its entry in
    // the call list.
    bool canEnter = true;
    bool canExit = true;

private:
    EStep m_id;
    std::string m_name;
};

using Machine = Utils::StateMgr<EStep, Owner>;

class StateMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        Machine::Register(EStep::Check, check);
        Machine::Register(EStep::Download, download);
    }

    std::shared_ptr<StepState> check = std::make_shared<StepState>(EStep::Check, "check");
    std::shared_ptr<StepState> download = std::make_shared<StepState>(EStep::Download, "download");
    Owner owner;
    // Declared after owner and therefore destroyed before it, so the pointer it was given stays
    // valid for its whole life.
    Machine machine{&owner};
};

using Calls = std::vector<std::string>;

TEST_F(StateMgrTest, FirstChangeEntersWithoutExitAndLaterChangesExitFirst) {
    EXPECT_EQ(machine.CurrStateKey(), EStep::None);
    EXPECT_EQ(machine.CurrState(), nullptr);

    EXPECT_TRUE(machine.ChangeState(EStep::Check));
    EXPECT_EQ(owner.calls, (Calls{"CanEnter check", "Enter check"}));
    owner.calls.clear();

    EXPECT_TRUE(machine.ChangeState(EStep::Download));
    EXPECT_EQ(owner.calls, (Calls{"CanExit check", "CanEnter download", "Exit check", "Enter download"}));
    EXPECT_EQ(machine.CurrStateKey(), EStep::Download);
    EXPECT_EQ(machine.CurrState(), download);
    owner.calls.clear();

    // A change to the current id is not a no-op: the same object is asked, left and entered again.
    EXPECT_TRUE(machine.ChangeState(EStep::Download));
    EXPECT_EQ(owner.calls,
              (Calls{"CanExit download", "CanEnter download", "Exit download", "Enter download"}));
}

TEST_F(StateMgrTest, RefusedChangesKeepTheCurrentState) {
    ASSERT_TRUE(machine.ChangeState(EStep::Check));
    owner.calls.clear();

    struct Refusal {
        const char* what;
        EStep target;
        bool checkCanExit;
        bool downloadCanEnter;
        Calls calls;
    };
    // The first row shows that leaving is asked before the target is looked up: Done has no state,
    // yet "CanExit check" is logged. In the third row the refused exit ends the change before
    // download is asked.
    const Refusal refusals[] = {
        {"unregistered id", EStep::Done, true, true, {"CanExit check"}},
        {"refused entry", EStep::Download, true, false, {"CanExit check", "CanEnter download"}},
        {"refused exit asks no entry", EStep::Download, false, true, {"CanExit check"}},
    };
    // Since each row is refused, the machine is still in Check when the next row starts, and no
    // row needs its own setup.
    for (const Refusal& r : refusals) {
        check->canExit = r.checkCanExit;
        download->canEnter = r.downloadCanEnter;
        EXPECT_FALSE(machine.ChangeState(r.target)) << r.what;
        EXPECT_EQ(owner.calls, r.calls) << r.what;
        EXPECT_EQ(machine.CurrStateKey(), EStep::Check) << r.what;
        EXPECT_EQ(machine.CurrState(), check) << r.what;
        owner.calls.clear();
    }
}

TEST_F(StateMgrTest, MachineWithoutOwnerRefusesEveryChange) {
    Machine orphan(nullptr);
    // Check is registered by SetUp, so the null owner is what makes this change fail.
    EXPECT_FALSE(orphan.ChangeState(EStep::Check));
    EXPECT_EQ(orphan.CurrState(), nullptr);
}

TEST_F(StateMgrTest, MachinesOfOnePairShareRegistrationsAndTheLastRegistrationWins) {
    auto replacement = std::make_shared<StepState>(EStep::Check, "check2");
    Machine::Register(EStep::Check, replacement);

    Owner other;
    Machine second(&other);
    EXPECT_TRUE(second.ChangeState(EStep::Check));
    EXPECT_EQ(second.CurrState(), replacement);
    // This machine was built before the replacement was registered and still enters it, so states
    // are looked up at the time of the change.
    EXPECT_TRUE(machine.ChangeState(EStep::Check));
    EXPECT_EQ(machine.CurrState(), replacement);

    std::shared_ptr<Machine::State> found;
    EXPECT_TRUE(Machine::FindState(EStep::Download, found));
    EXPECT_EQ(found, download);
    EXPECT_FALSE(Machine::FindState(EStep::Done, found));
}

TEST_F(StateMgrTest, ProcessGoesToTheCurrentStateWithTheGivenTarget) {
    Owner other;
    // Without a current state the call does nothing, rather than failing.
    machine.Process(other);
    EXPECT_TRUE(other.calls.empty());

    ASSERT_TRUE(machine.ChangeState(EStep::Check));
    // Only Process reaches the other owner's list; the entry hooks of the change above went to the
    // machine's own owner.
    machine.Process(other);
    EXPECT_EQ(other.calls, Calls{"Process check"});
}

}  // namespace
