#include "engine/framework/game/goc_hsm2.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/framework/game/game_step_runner.h"
#include "tests/engine/framework/game/game_test_support.h"

namespace rk::game::test {
namespace {

using ::testing::ElementsAre;

// 0 root ── 1 menu ── 3 menu.list
//        └─ 2 play
// 4 other (a second top state)
enum : int32_t { kRoot = 0, kMenu = 1, kPlay = 2, kMenuList = 3, kOther = 4 };
const char* const kNames[] = {"root", "menu", "play", "list", "other"};

struct Script {
    EventLog* log = nullptr;
    int32_t rootInitialChild = -1;  // root's initial transition
    int32_t updateHandledBy = -1;    // the state that handles Update
    GOCHsm2* component = nullptr;    // for states that ask for changes on entry
    int32_t changeOnEnterOf = -1;
};
Script gScript;

template <int32_t Id>
class ScriptedState : public HsmState {
public:
    bool InitialTransition(int32_t* child) override {
        if (Id == kRoot && gScript.rootInitialChild >= 0) {
            *child = gScript.rootInitialChild;
            gScript.rootInitialChild = -1;
            return true;
        }
        return false;
    }
    void Enter(int32_t previous) override {
        gScript.log->Add(std::string("enter ") + kNames[Id] + " from " + std::to_string(previous));
        if (Id == gScript.changeOnEnterOf && gScript.component != nullptr) {
            gScript.log->Add(gScript.component->ChangeState(kOther) ? "change accepted" : "change refused");
        }
    }
    void Leave(int32_t next) override {
        gScript.log->Add(std::string("leave ") + kNames[Id] + " to " + std::to_string(next));
    }
    bool Update(float) override {
        gScript.log->Add(std::string("update ") + kNames[Id]);
        return Id == gScript.updateHandledBy;
    }
    bool OnPhase(uint32_t phase, float) override {
        gScript.log->Add(std::string("phase ") + std::to_string(phase) + " " + kNames[Id]);
        return true;
    }
    bool OnImmediate(uint32_t phase, float) override {
        gScript.log->Add(std::string("immediate ") + std::to_string(phase) + " " + kNames[Id]);
        return true;
    }
    bool OnMessage(rk::fnd::Message& message) override {
        gScript.log->Add(std::string("message ") + kNames[Id]);
        return message.GetId() == 1;
    }
};

template <int32_t Id>
HsmState* MakeState(qel::fnd::IAllocator* allocator) {
    return new (allocator) ScriptedState<Id>();
}

const HsmStateRecord kTable[] = {
    {&MakeState<kRoot>, -1}, {&MakeState<kMenu>, kRoot}, {&MakeState<kPlay>, kRoot},
    {&MakeState<kMenuList>, kMenu}, {&MakeState<kOther>, -1},
};

class HsmListener : public GOCHsm2Listener {
public:
    explicit HsmListener(EventLog* log) : log_(log) {}
    void OnStart(GOCHsm2*, int32_t state) override { log_->Add("listener start " + std::to_string(state)); }
    void OnStateChanged(GOCHsm2*, int32_t state) override { log_->Add("listener changed " + std::to_string(state)); }
    void OnUpdate(GOCHsm2*, float) override { log_->Add("listener update"); }

private:
    EventLog* log_;
};

class GOCHsm2Test : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        gScript = Script{};
        gScript.log = &log;
        table = new (&heap) HsmStateTable(&heap, kTable, 5);
        table->AddRef();
        static const GameStepGroupDesc kGroups[] = {{GameStepGroupDesc::kPreSimulation, 0xFFFFFFFFu, "all"}};
        GameStepRunnerDesc desc;
        desc.manager = manager;
        desc.groups = kGroups;
        desc.groupCount = 1;
        runner = new (&heap) GameStepGroupRunner(&heap, desc);
        runner->AddRef();
        object = MakeObject("o");
        object->logUpdates = false;
        manager->AddGameObject(object);
        log.Take();
    }
    void TearDown() override {
        runner->Release();
        manager->Release();
        manager = nullptr;
        table->Release();
        GameWorldTest::TearDown();
    }
    GOCHsm2* Attach(int32_t initial, bool phase0 = true, bool phase2 = false) {
        auto* component = static_cast<GOCHsm2*>(object->CreateComponent(GOCHsm2::GetStaticClass()));
        component->SetTable(table);
        component->SetInitialState(initial);
        component->AddListener(&listener);
        component->SetMessageMask(0x1);
        component->SetUpdatePhase(0, phase0);
        component->SetUpdatePhase(2, phase2);
        gScript.component = component;
        object->AddComponent(component);
        return component;
    }
    void Step() { runner->Tick(StepTiming{}, nullptr); }

    HsmStateTable* table = nullptr;
    GameStepGroupRunner* runner = nullptr;
    TestObject* object = nullptr;
    HsmListener listener{&log};
};

TEST_F(GOCHsm2Test, AttachEntersThePathOutsideInThenInitialTransitions) {
    gScript.rootInitialChild = kMenu;
    GOCHsm2* hsm = Attach(kRoot);
    EXPECT_THAT(log.Take(), ElementsAre("enter root from -1", "enter menu from 0", "listener start 1"));
    EXPECT_EQ(hsm->GetCurrentStateIndex(), kMenu);
    EXPECT_EQ(hsm->GetMachine().GetDepth(), 2);
}

TEST_F(GOCHsm2Test, TransitionLeavesUpToTheCommonAncestorAndEntersTheTargetPath) {
    GOCHsm2* hsm = Attach(kMenuList);
    log.Take();
    EXPECT_TRUE(hsm->ChangeState(kPlay));
    EXPECT_THAT(log.Take(), ElementsAre("leave list to 2", "leave menu to 2", "enter play from 3", "listener changed 2"));
    EXPECT_TRUE(hsm->ChangeState(kOther));
    EXPECT_THAT(log.Take(), ElementsAre("leave play to 4", "leave root to 4", "enter other from 2", "listener changed 4"));
    EXPECT_TRUE(hsm->ChangeState(kMenuList));
    EXPECT_THAT(log.Take(), ElementsAre("leave other to 3", "enter root from 4", "enter menu from 4", "enter list from 4",
                                        "listener changed 3"));
}

TEST_F(GOCHsm2Test, ChangingToAnAncestorLeavesOnlyTheStatesBelowIt) {
    GOCHsm2* hsm = Attach(kMenuList);
    log.Take();
    EXPECT_TRUE(hsm->ChangeState(kRoot));
    EXPECT_THAT(log.Take(), ElementsAre("leave list to 0", "leave menu to 0", "listener changed 0"));
}

TEST_F(GOCHsm2Test, ChangeToTheCurrentStateOrAnUnknownOneIsRefusedSilently) {
    GOCHsm2* hsm = Attach(kPlay);
    log.Take();
    EXPECT_FALSE(hsm->ChangeState(kPlay));
    EXPECT_FALSE(hsm->ChangeState(99));
    EXPECT_FALSE(hsm->ChangeState(-1));
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(hsm->GetCurrentStateIndex(), kPlay);
}

TEST_F(GOCHsm2Test, ChangeAskedForFromAStatesEntryIsRefused) {
    GOCHsm2* hsm = Attach(kPlay);
    gScript.changeOnEnterOf = kMenu;
    log.Take();
    EXPECT_TRUE(hsm->ChangeState(kMenu));
    EXPECT_THAT(log.Take(), ElementsAre("leave play to 1", "enter menu from 2", "change refused", "listener changed 1"));
}

TEST_F(GOCHsm2Test, NoInitialStateStartsNothing) {
    GOCHsm2* hsm = Attach(-1);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(hsm->GetCurrentStateIndex(), -1);
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("listener update")) << "an empty machine has no state to run";
}

TEST_F(GOCHsm2Test, UpdatesGoInnermostFirstUntilOneHandlesThem) {
    Attach(kMenuList);
    gScript.updateHandledBy = kMenu;
    log.Take();
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("update list", "update menu", "phase 0 list", "listener update"));
    rk::fnd::Message unhandled(2);
    unhandled.SetTargetMask(0x1);
    EXPECT_FALSE(object->ProcessMessage(unhandled));
    EXPECT_THAT(log.Take(), ElementsAre("message list", "message menu", "message root", "message o 2"));
    rk::fnd::Message handled(1);
    handled.SetTargetMask(0x1);
    EXPECT_TRUE(object->ProcessMessage(handled));
    EXPECT_THAT(log.Take(), ElementsAre("message list", "message o 1"));
}

TEST_F(GOCHsm2Test, PendingChangeIsMadeInItsChangePhaseOnly) {
    GOCHsm2* hsm = Attach(kPlay, true, true);
    hsm->SetChangePhase(2);
    hsm->RequestStateChange(kMenu);
    log.Take();
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("update play", "update root", "phase 0 play",
                                        "leave play to 1", "enter menu from 2", "listener changed 1",
                                        "phase 2 menu", "listener update"));
    EXPECT_EQ(hsm->GetCurrentStateIndex(), kMenu);
}

TEST_F(GOCHsm2Test, ImmediateModeRunsWhileSchedulingAndQueuesAPendingChange) {
    GOCHsm2* hsm = Attach(kPlay);
    hsm->SetImmediate(true);
    log.Take();
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("immediate 0 play", "listener update"));
    hsm->RequestStateChange(kMenu);
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("leave play to 1", "enter menu from 2", "listener changed 1",
                                        "immediate 0 menu", "listener update"));
    EXPECT_EQ(hsm->GetMachineFlags() & GOCHsm2::kQueuedPassOwed, 0);
}

TEST_F(GOCHsm2Test, DetachLeavesEveryStateInnermostFirst) {
    GOCHsm2* hsm = Attach(kMenuList);
    log.Take();
    object->RemoveComponent(hsm);
    EXPECT_THAT(log.Take(), ElementsAre("leave list to -1", "leave menu to -1", "leave root to -1"));
}

TEST(HsmTest, StartRefusesStatesOutsideTheTableAndParentLoopsEnd) {
    static const HsmStateRecord kLoop[] = {{&MakeState<kRoot>, 1}, {&MakeState<kMenu>, 0}};
    EventLog log;
    gScript = Script{};
    gScript.log = &log;
    HsmStateTable loop(nullptr, kLoop, 2);
    CountingHeap heap;
    Hsm hsm(&heap);
    EXPECT_FALSE(hsm.Start(&loop, nullptr, 7));
    EXPECT_TRUE(hsm.Start(&loop, nullptr, 0));
    EXPECT_EQ(hsm.GetDepth(), Hsm::kMaxDepth) << "a parent loop is cut at the deepest stack";
    hsm.Stop();
    EXPECT_EQ(hsm.GetDepth(), 0);
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

}  // namespace
}  // namespace rk::game::test
