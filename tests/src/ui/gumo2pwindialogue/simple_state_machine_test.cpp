#include "src/ui/gumo2pwindialogue/simple_state_machine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes down each operation the table runs, in order.
struct Recorder {
    std::string log;
    void Frame() { log += 'f'; }
    void Enter() { log += 'e'; }
    void Leave() { log += 'l'; }
    // Enters a state that at once moves on to state 1.
    void EnterAndMoveOn();
    app::ui::SimpleStateMachine<Recorder, 3>* machine = nullptr;
};

using Machine = app::ui::SimpleStateMachine<Recorder, 3>;

void Recorder::EnterAndMoveOn() {
    log += 'm';
    machine->ChangeState(1);
}

Machine MakeMachine(Recorder* recorder, uint32_t delay) {
    Machine machine(recorder);
    machine.SetRecord(0, {&Recorder::Frame, &Recorder::Enter, &Recorder::Leave, 0});
    machine.SetRecord(1, {&Recorder::Frame, &Recorder::Enter, nullptr, delay});
    return machine;
}

TEST(SimpleStateMachineTest, ADelayedStateEntersAfterItsDelayAndOnlyThenRunsEachFrame) {
    Recorder recorder;
    Machine machine = MakeMachine(&recorder, 3);
    machine.ChangeState(0);
    machine.Update();
    EXPECT_EQ(recorder.log, "ef");
    recorder.log.clear();
    machine.ChangeState(1);
    EXPECT_EQ(recorder.log, "l");
    machine.Update();
    machine.Update();
    EXPECT_EQ(recorder.log, "l") << "nothing runs while the delay counts down";
    machine.Update();
    EXPECT_EQ(recorder.log, "le");
    machine.Update();
    EXPECT_EQ(recorder.log, "lef");
    EXPECT_EQ(machine.GetState(), 1);
    EXPECT_EQ(machine.GetPreviousState(), 0);
}

TEST(SimpleStateMachineTest, TheSameStateOrOneOutsideTheTableChangesNothing) {
    Recorder recorder;
    Machine machine = MakeMachine(&recorder, 0);
    machine.ChangeState(0);
    for (int32_t state : {0, -1, 3}) EXPECT_EQ(machine.ChangeState(state), 0) << state;
    EXPECT_EQ(recorder.log, "e");
    machine.ChangeState(1);
    EXPECT_EQ(recorder.log, "ele") << "an undelayed state enters at once";
}

TEST(SimpleStateMachineTest, AnEnterThatChangesStateFinishesFirstAndAStateWithoutFrameWorkWaits) {
    Recorder recorder;
    Machine machine(&recorder);
    recorder.machine = &machine;
    machine.SetRecord(0, {&Recorder::Frame, &Recorder::EnterAndMoveOn, &Recorder::Leave, 0});
    machine.SetRecord(1, {nullptr, &Recorder::Enter, nullptr, 0});
    EXPECT_EQ(machine.ChangeState(0), 0) << "the outer call answers the state it set";
    EXPECT_EQ(machine.GetState(), 1) << "the inner change's state is current";
    EXPECT_EQ(recorder.log, "mle");
    EXPECT_EQ(machine.GetPreviousState(), 0);
    machine.Update();
    machine.Update();
    EXPECT_EQ(recorder.log, "mle") << "state 1 has no per-frame work";
}

}  // namespace
