#include "engine/framework/game/goc_tiny_fsm2.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/framework/game/game_step_runner.h"
#include "tests/engine/framework/game/game_test_support.h"

namespace rk::game::test {
namespace {

using ::testing::ElementsAre;

// A game object whose own member functions are the machine's states.
class FsmObject : public GameObject {
public:
    FsmObject(qel::fnd::IAllocator* allocator, EventLog* log) : GameObject(allocator), log_(log) {}

    TinyFsmState Idle(const TinyFsmEvent& e) { return Handle("idle", e); }
    TinyFsmState Walk(const TinyFsmEvent& e) { return Handle("walk", e); }
    TinyFsmState Run(const TinyFsmEvent& e) { return Handle("run", e); }

    static TinyFsmState State(TinyFsmState (FsmObject::*state)(const TinyFsmEvent&)) { return TinyFsmState::Bind(state); }

    GOCTinyFsm2* machine = nullptr;
    TinyFsmState changeOnUpdate;

private:
    TinyFsmState Handle(const char* name, const TinyFsmEvent& e) {
        switch (e.id) {
            case TinyFsmEvent::kEnter:
                log_->Add(std::string("enter ") + name);
                return TinyFsmState::Handled();
            case TinyFsmEvent::kExit:
                log_->Add(std::string("exit ") + name);
                return TinyFsmState::Handled();
            case TinyFsmEvent::kParent:
                return TinyFsmState::TopState();
            case TinyFsmEvent::kInitial:
                return TinyFsmState::Unhandled();
            case TinyFsmEvent::kMessage:
                log_->Add(std::string(name) + " message " + std::to_string(e.payload.message->GetId()));
                return TinyFsmState::Handled();
            default:
                log_->Add(std::string(name) + " event " + std::to_string(e.id));
                if (e.id == TinyFsmEvent::kUpdate && changeOnUpdate.IsValid() && machine != nullptr) {
                    machine->ChangeState(changeOnUpdate);
                }
                return TinyFsmState::Handled();
        }
    }
    EventLog* log_;
};

class Listener : public GOCTinyFsm2Listener {
public:
    explicit Listener(EventLog* log) : log_(log) {}
    void OnStart(GOCTinyFsm2*, const TinyFsmState&) override { log_->Add("listener start"); }
    void OnChangeState(GOCTinyFsm2*, const TinyFsmState&) override { log_->Add("listener change"); }
    void OnUpdate(GOCTinyFsm2*, float) override { log_->Add("listener update"); }

private:
    EventLog* log_;
};

class GOCTinyFsm2Test : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        static const GameStepGroupDesc kGroups[] = {{GameStepGroupDesc::kPreSimulation, 0xFFFFFFFFu, "all"}};
        GameStepRunnerDesc desc;
        desc.manager = manager;
        desc.groups = kGroups;
        desc.groupCount = 1;
        runner = new (&heap) GameStepGroupRunner(&heap, desc);
        runner->AddRef();
        object = new (&heap) FsmObject(&heap, &log);
        manager->AddGameObject(object);
    }
    void TearDown() override {
        GOCTinyFsm2::SetDeferredChanges(false);
        runner->Release();
        GameWorldTest::TearDown();
    }
    // A machine on the object starting in Idle, updating in the given phases.
    GOCTinyFsm2* Attach(bool phase0, bool phase1, bool phase2, bool immediate = false, bool setUp = true) {
        auto* component = static_cast<GOCTinyFsm2*>(object->CreateComponent(GOCTinyFsm2::GetStaticClass()));
        component->AddListener(&listener);
        if (setUp) {
            GOCTinyFsm2Setup setup;
            setup.initialState = FsmObject::State(&FsmObject::Idle);
            setup.messageMask = 0x1;
            setup.updatePhase0 = phase0;
            setup.updatePhase1 = phase1;
            setup.updatePhase2 = phase2;
            setup.immediate = immediate;
            component->Setup(&setup);
        }
        object->AddComponent(component);
        object->machine = component;
        return component;
    }
    void Step() { runner->Tick(StepTiming{}, nullptr); }

    GameStepGroupRunner* runner = nullptr;
    FsmObject* object = nullptr;
    Listener listener{&log};
};

TEST_F(GOCTinyFsm2Test, AttachStartsTheMachineAndTellsTheListeners) {
    GOCTinyFsm2* machine = Attach(true, false, false);
    EXPECT_THAT(log.Take(), ElementsAre("enter idle", "listener start"));
    EXPECT_TRUE(machine->GetState().Equals(FsmObject::State(&FsmObject::Idle)));
    EXPECT_EQ(machine->GetUpdatePhaseIndex(), 0u);
    object->RemoveComponent(machine);
    EXPECT_THAT(log.Take(), ElementsAre("exit idle"));
}

TEST_F(GOCTinyFsm2Test, PhasesBecomeNumberedUpdateEvents) {
    Attach(true, true, true);
    log.Take();
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("idle event 0", "idle event 1", "listener update", "idle event 2", "idle event 3"));
}

TEST_F(GOCTinyFsm2Test, TwoDeferredChangesMakeOneTransitionToTheSecondAtTheNextUpdate) {
    GOCTinyFsm2::SetDeferredChanges(true);
    GOCTinyFsm2* machine = Attach(true, false, false);
    log.Take();
    EXPECT_TRUE(machine->ChangeState(FsmObject::State(&FsmObject::Walk)));
    EXPECT_TRUE(machine->ChangeState(FsmObject::State(&FsmObject::Run)));
    EXPECT_TRUE(log.Take().empty()) << "nothing happens before the update";
    EXPECT_TRUE(machine->GetState().Equals(FsmObject::State(&FsmObject::Idle)));
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("exit idle", "enter run", "listener change", "run event 0", "run event 1",
                                        "listener update"));
}

TEST_F(GOCTinyFsm2Test, ChangeToTheCurrentStateAnswersFalseAndKeepsAPendingChange) {
    GOCTinyFsm2* machine = Attach(true, false, false);
    EXPECT_FALSE(machine->ChangeState(FsmObject::State(&FsmObject::Idle)));
    GOCTinyFsm2::SetDeferredChanges(true);
    EXPECT_TRUE(machine->ChangeState(FsmObject::State(&FsmObject::Walk)));
    EXPECT_FALSE(machine->ChangeState(FsmObject::State(&FsmObject::Idle)));
    log.Take();
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("exit idle", "enter walk", "listener change", "walk event 0", "walk event 1",
                                        "listener update"));
}

TEST_F(GOCTinyFsm2Test, ChangesWithoutDeferralHappenAtOnce) {
    GOCTinyFsm2* machine = Attach(true, false, false);
    log.Take();
    EXPECT_TRUE(machine->ChangeState(FsmObject::State(&FsmObject::Walk)));
    EXPECT_THAT(log.Take(), ElementsAre("exit idle", "enter walk", "listener change"));
}

TEST_F(GOCTinyFsm2Test, PendingChangeWaitsForTheUpdatePhase) {
    GOCTinyFsm2::SetDeferredChanges(true);
    GOCTinyFsm2* machine = static_cast<GOCTinyFsm2*>(object->CreateComponent(GOCTinyFsm2::GetStaticClass()));
    GOCTinyFsm2Setup setup;
    setup.initialState = FsmObject::State(&FsmObject::Idle);
    setup.updatePhase1 = 1;
    setup.updatePhase2 = 1;
    machine->Setup(&setup);
    object->AddComponent(machine);
    EXPECT_EQ(machine->GetUpdatePhaseIndex(), 1u);
    machine->ChangeState(FsmObject::State(&FsmObject::Walk));
    log.Take();
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("exit idle", "enter walk", "walk event 2", "walk event 3"));
}

TEST_F(GOCTinyFsm2Test, ChangeRequestedDuringAnUpdateIsAppliedAtTheNextStep) {
    GOCTinyFsm2::SetDeferredChanges(true);
    Attach(true, false, false);
    object->changeOnUpdate = FsmObject::State(&FsmObject::Walk);
    log.Take();
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("idle event 0", "idle event 1", "listener update"));
    object->changeOnUpdate = TinyFsmState();
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("exit idle", "enter walk", "listener change", "walk event 0", "walk event 1",
                                        "listener update"));
}

TEST_F(GOCTinyFsm2Test, ImmediateModeUpdatesWhileSchedulingAndQueuesOnlyForAPendingChange) {
    GOCTinyFsm2::SetDeferredChanges(true);
    GOCTinyFsm2* machine = Attach(true, true, false, true);
    log.Take();
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("idle event 4", "listener update", "idle event 5"));
    EXPECT_EQ(runner->GetUpdateQueue().Count(), 0u) << "nothing queued";
    machine->ChangeState(FsmObject::State(&FsmObject::Walk));
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("exit idle", "enter walk", "listener change", "walk event 4",
                                        "listener update", "walk event 5"));
    EXPECT_EQ(machine->GetMachineFlags() & GOCTinyFsm2::kDeferredUpdateQueued, 0);
}

TEST_F(GOCTinyFsm2Test, MessagesReachTheMachineOnlyOnceStarted) {
    Attach(true, false, false);
    log.Take();
    rk::fnd::Message message(33);
    message.SetTargetMask(0x1);
    EXPECT_TRUE(object->ProcessMessage(message));
    EXPECT_THAT(log.Take(), ElementsAre("idle message 33"));
}

TEST_F(GOCTinyFsm2Test, MachineNeverSetUpStaysIdle) {
    auto* machine = static_cast<GOCTinyFsm2*>(object->CreateComponent(GOCTinyFsm2::GetStaticClass()));
    machine->SetMessageMask(0x1);
    machine->SetUpdatePhase(0, true);
    object->AddComponent(machine);
    log.Take();
    rk::fnd::Message message(33);
    message.SetTargetMask(0x1);
    EXPECT_TRUE(object->ProcessMessage(message)) << "swallowed";
    Step();
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(machine->GetMachineFlags() & GOCTinyFsm2::kStarted, 0);
}

TEST_F(GOCTinyFsm2Test, DisabledUpdatesScheduleNothing) {
    GOCTinyFsm2* machine = Attach(true, false, false);
    machine->SetUpdateEnabled(false);
    log.Take();
    Step();
    EXPECT_TRUE(log.Take().empty());
}

class OwnerObject : public GOCTinyFsm2StateOwner {
public:
    OwnerObject(qel::fnd::IAllocator* allocator, EventLog* log) : GOCTinyFsm2StateOwner(allocator), log_(log) {}
    TinyFsmState Only(const TinyFsmEvent& e) {
        if (e.id != TinyFsmEvent::kEnter) return TinyFsmState::Unhandled();
        log_->Add(GetComponent() != nullptr ? "owner enter, knows its machine" : "owner enter");
        return TinyFsmState::Handled();
    }

private:
    EventLog* log_;
};

TEST_F(GOCTinyFsm2Test, StateOwnerRunsTheHandlersAndKnowsItsMachine) {
    auto* owner = new (&heap) OwnerObject(&heap, &log);
    auto* machine = static_cast<GOCTinyFsm2*>(object->CreateComponent(GOCTinyFsm2::GetStaticClass()));
    GOCTinyFsm2Setup setup;
    setup.initialState = TinyFsmState::Bind(&OwnerObject::Only);
    setup.stateOwner = owner;
    machine->Setup(&setup);
    object->AddComponent(machine);
    EXPECT_THAT(log.Take(), ElementsAre("owner enter, knows its machine"));
    EXPECT_EQ(owner->GetComponent(), machine);
}

}  // namespace
}  // namespace rk::game::test
