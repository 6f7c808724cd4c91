#include "engine/framework/game/tiny_fsm.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rk::game {
namespace {

using ::testing::ElementsAre;

// Top
// ├── A (initial transition into A1 when asked to)
// │   ├── A1
// │   └── A2
// └── B
class Machine {
public:
    TinyFsmState A(const TinyFsmEvent& e) { return Handle("A", e, TinyFsmState::TopState(), &Machine::A1); }
    TinyFsmState A1(const TinyFsmEvent& e) { return Handle("A1", e, Bind(&Machine::A), nullptr); }
    TinyFsmState A2(const TinyFsmEvent& e) { return Handle("A2", e, Bind(&Machine::A), nullptr); }
    TinyFsmState B(const TinyFsmEvent& e) { return Handle("B", e, TinyFsmState::TopState(), nullptr); }

    static TinyFsmState Bind(TinyFsmState (Machine::*state)(const TinyFsmEvent&)) { return TinyFsmState::Bind(state); }

    TinyFsm fsm;
    std::vector<std::string> log;
    bool enterA1OnInitial = false;
    // Event 50 is taken by this state, which then changes to `target`.
    std::string takes50 = "A";
    TinyFsmState target;

private:
    TinyFsmState Handle(const char* name, const TinyFsmEvent& e, TinyFsmState parent,
                        TinyFsmState (Machine::*initialChild)(const TinyFsmEvent&)) {
        switch (e.id) {
            case TinyFsmEvent::kEnter:
                log.push_back(std::string("enter ") + name);
                return TinyFsmState::Handled();
            case TinyFsmEvent::kExit:
                log.push_back(std::string("exit ") + name);
                return TinyFsmState::Handled();
            case TinyFsmEvent::kParent:
                return parent;
            case TinyFsmEvent::kInitial:
                if (initialChild != nullptr && enterA1OnInitial) {
                    fsm.InitialTransitionTo(Bind(initialChild));
                    return TinyFsmState::Handled();
                }
                return TinyFsmState::Unhandled();
            case 50:
                if (takes50 == name) {
                    log.push_back(std::string("took 50 in ") + name);
                    fsm.ChangeState(this, target);
                    return TinyFsmState::Handled();
                }
                return TinyFsmState::Unhandled();
            default:
                return TinyFsmState::Unhandled();
        }
    }
};

class TinyFsmTest : public ::testing::Test {
protected:
    void StartIn(TinyFsmState (Machine::*state)(const TinyFsmEvent&), bool hierarchical = true) {
        m.fsm.Start(&m, Machine::Bind(state), hierarchical);
        m.log.clear();
    }
    Machine m;
};

TEST_F(TinyFsmTest, StartEntersFromTheOutermostAncestorThenFollowsInitialTransitions) {
    m.enterA1OnInitial = true;
    m.fsm.Start(&m, Machine::Bind(&Machine::A), true);
    EXPECT_THAT(m.log, ElementsAre("enter A", "enter A1"));
    EXPECT_TRUE(m.fsm.GetState().Equals(Machine::Bind(&Machine::A1)));
}

TEST_F(TinyFsmTest, SiblingTransitionExitsOnlyTheSourceAndEntersOnlyTheTarget) {
    StartIn(&Machine::A1);
    EXPECT_TRUE(m.fsm.ChangeState(&m, Machine::Bind(&Machine::A2)));
    EXPECT_THAT(m.log, ElementsAre("exit A1", "enter A2"));
}

TEST_F(TinyFsmTest, TransitionAcrossBranchesLeavesAndEntersTheWholePaths) {
    StartIn(&Machine::A1);
    EXPECT_TRUE(m.fsm.ChangeState(&m, Machine::Bind(&Machine::B)));
    EXPECT_THAT(m.log, ElementsAre("exit A1", "exit A", "enter B"));
}

TEST_F(TinyFsmTest, TransitionToAnAncestorDoesNotReenterIt) {
    StartIn(&Machine::A1);
    EXPECT_TRUE(m.fsm.ChangeState(&m, Machine::Bind(&Machine::A)));
    EXPECT_THAT(m.log, ElementsAre("exit A1"));
    EXPECT_TRUE(m.fsm.GetState().Equals(Machine::Bind(&Machine::A)));
}

TEST_F(TinyFsmTest, AncestorThatTakesAnEventAndTargetsItselfIsLeftAndEnteredAgain) {
    StartIn(&Machine::A1);
    m.takes50 = "A";
    m.target = Machine::Bind(&Machine::A);
    EXPECT_TRUE(m.fsm.Dispatch(&m, TinyFsmEvent::Make(50)));
    EXPECT_THAT(m.log, ElementsAre("took 50 in A", "exit A1", "exit A", "enter A"));
}

TEST_F(TinyFsmTest, AncestorThatTakesAnEventLeavesTheStatesBelowIt) {
    StartIn(&Machine::A1);
    m.takes50 = "A";
    m.target = Machine::Bind(&Machine::B);
    EXPECT_TRUE(m.fsm.Dispatch(&m, TinyFsmEvent::Make(50)));
    EXPECT_THAT(m.log, ElementsAre("took 50 in A", "exit A1", "exit A", "enter B"));
}

TEST_F(TinyFsmTest, ChangeAfterAnEventDrivenTransitionStartsFromTheNewState) {
    StartIn(&Machine::A1);
    m.takes50 = "A1";
    m.target = Machine::Bind(&Machine::A2);
    m.fsm.Dispatch(&m, TinyFsmEvent::Make(50));
    m.log.clear();
    // A1, which took the event, has been left: nothing may be exited twice.
    EXPECT_TRUE(m.fsm.ChangeState(&m, Machine::Bind(&Machine::B)));
    EXPECT_THAT(m.log, ElementsAre("exit A2", "exit A", "enter B"));
}

TEST_F(TinyFsmTest, ChangingToTheCurrentStateAnswersFalseAndSendsNothing) {
    StartIn(&Machine::A1);
    EXPECT_FALSE(m.fsm.ChangeState(&m, Machine::Bind(&Machine::A1)));
    EXPECT_TRUE(m.log.empty());
}

TEST_F(TinyFsmTest, InitialTransitionAfterAChangeEntersTheSubState) {
    StartIn(&Machine::B);
    m.enterA1OnInitial = true;
    EXPECT_TRUE(m.fsm.ChangeState(&m, Machine::Bind(&Machine::A)));
    EXPECT_THAT(m.log, ElementsAre("exit B", "enter A", "enter A1"));
}

TEST_F(TinyFsmTest, UpdatesBubbleToTheTopStateWhichHandlesThem) {
    StartIn(&Machine::A1);
    EXPECT_TRUE(m.fsm.Dispatch(&m, TinyFsmEvent::Update(TinyFsmEvent::kUpdate, 0.5f)));
    EXPECT_FALSE(m.fsm.Dispatch(&m, TinyFsmEvent::Make(TinyFsmEvent::kUpdateLate)));
    EXPECT_TRUE(m.fsm.GetSource().IsUnhandled()) << "no state took it";
}

TEST_F(TinyFsmTest, StopExitsInnermostFirstAndARestartedMachineChangesFromItsState) {
    StartIn(&Machine::A1);
    m.fsm.Stop(&m);
    EXPECT_THAT(m.log, ElementsAre("exit A1", "exit A"));
    EXPECT_FALSE(m.fsm.GetState().IsValid());
    EXPECT_FALSE(m.fsm.Dispatch(&m, TinyFsmEvent::Make(TinyFsmEvent::kUpdate))) << "an empty machine takes nothing";
    StartIn(&Machine::A1);
    EXPECT_TRUE(m.fsm.ChangeState(&m, Machine::Bind(&Machine::A2)));
    EXPECT_THAT(m.log, ElementsAre("exit A1", "enter A2"));
}

TEST_F(TinyFsmTest, FlatMachineExitsAndEntersOnlyTheTwoStates) {
    StartIn(&Machine::A1, false);
    EXPECT_TRUE(m.fsm.ChangeState(&m, Machine::Bind(&Machine::B)));
    EXPECT_THAT(m.log, ElementsAre("exit A1", "enter B"));
    EXPECT_FALSE(m.fsm.Dispatch(&m, TinyFsmEvent::Make(TinyFsmEvent::kUpdate))) << "flat: no bubbling";
    m.fsm.Stop(&m);
    EXPECT_FALSE(m.fsm.GetState().IsValid());
}

TEST(TinyFsmStateTest, EqualityComparesKindAndBoundMethod) {
    const TinyFsmState a = Machine::Bind(&Machine::A);
    const TinyFsmState a2 = Machine::Bind(&Machine::A2);
    EXPECT_TRUE(a.Equals(Machine::Bind(&Machine::A)));
    EXPECT_FALSE(a.Equals(a2));
    EXPECT_TRUE(TinyFsmState::TopState().Equals(TinyFsmState::TopState()));
    EXPECT_TRUE(TinyFsmState::Handled().Equals(TinyFsmState::Handled()));
    EXPECT_FALSE(TinyFsmState::Handled().Equals(TinyFsmState::Unhandled()));
    EXPECT_FALSE(TinyFsmState().Equals(TinyFsmState())) << "empty states are never equal";
    TinyFsmState copy;
    copy = TinyFsmState::Unhandled();
    EXPECT_TRUE(copy.IsUnhandled());
    copy = a;
    EXPECT_TRUE(copy.Equals(a));
    copy.Clear();
    EXPECT_FALSE(copy.IsValid());
}

}  // namespace
}  // namespace rk::game
