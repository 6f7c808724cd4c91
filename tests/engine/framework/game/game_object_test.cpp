#include "engine/framework/game/game_object.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/framework/game/game_messages.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/framework/game/game_object_layer.h"
#include "engine/framework/game/game_object_listener.h"
#include "engine/framework/game/game_step_runner.h"
#include "tests/engine/framework/game/game_test_support.h"

namespace rk::game::test {
namespace {

using ::testing::ElementsAre;

class GameObjectTest : public GameWorldTest {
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
    }
    void TearDown() override {
        runner->Release();
        GameWorldTest::TearDown();
    }
    void Step(float dt = 1.0f) {
        StepTiming timing;
        timing.deltaTime = dt;
        runner->Tick(timing, nullptr);
    }
    TestComponent* Attach(GameObject* object, const std::string& tag, uint32_t phase, int8_t priority) {
        TestComponent* component = MakeComponent(tag);
        component->SetUpdatePhase(phase, true);
        component->SetUpdatePriority(phase, priority);
        object->AddComponent(component);
        return component;
    }
    std::vector<std::string> Updates() {
        std::vector<std::string> out;
        for (const std::string& line : log.Take()) {
            if (line.rfind("comp ", 0) == 0 || line.rfind("update ", 0) == 0) out.push_back(line);
        }
        return out;
    }

    GameStepGroupRunner* runner = nullptr;
};

TEST_F(GameObjectTest, ObjectRunsBeforeItsComponentsWhichRunByPriorityThenAttachOrder) {
    TestObject* object = MakeObject("o");
    object->SetOwnPhaseMask(0x2);
    manager->AddGameObject(object);
    Attach(object, "late-high", 1, 127);
    Attach(object, "zero-a", 1, 0);
    Attach(object, "lowest", 1, -128);
    Attach(object, "zero-b", 1, 0);
    log.Take();
    Step();
    EXPECT_THAT(Updates(), ElementsAre("update o p1 dt=1", "comp lowest p1 dt=1", "comp zero-a p1 dt=1",
                                       "comp zero-b p1 dt=1", "comp late-high p1 dt=1"));
}

TEST_F(GameObjectTest, PhaseZeroGivesTheObjectItsEarlyUpdateFirst) {
    TestObject* object = MakeObject("o");
    object->SetOwnPhaseMask(0x5);
    manager->AddGameObject(object);
    log.Take();
    Step(0.5f);
    EXPECT_THAT(log.Take(), ElementsAre("early o dt=0.5", "update o p0 dt=0.5", "update o p2 dt=0.5"));
}

TEST_F(GameObjectTest, ComponentWithAnUpdatePhaseBringsAnAddedObjectIntoThatPhase) {
    TestObject* object = MakeObject("o");
    manager->AddGameObject(object);
    EXPECT_TRUE(manager->GetLayer(0)->GetPhaseList(2).IsEmpty());
    TestComponent* component = Attach(object, "c", 2, 0);
    EXPECT_TRUE(manager->GetLayer(0)->GetPhaseList(2).Contains(object));
    log.Take();
    Step();
    EXPECT_THAT(Updates(), ElementsAre("comp c p2 dt=1"));
    object->RemoveComponent(component);
    EXPECT_FALSE(manager->GetLayer(0)->GetPhaseList(2).Contains(object));
}

TEST_F(GameObjectTest, PhaseChangesAfterAttachingDoNotMoveTheComponent) {
    TestObject* object = MakeObject("o");
    manager->AddGameObject(object);
    TestComponent* component = Attach(object, "c", 1, 0);
    component->SetUpdatePhase(1, false);
    component->SetUpdatePhase(2, true);
    log.Take();
    Step();
    EXPECT_THAT(Updates(), ElementsAre("comp c p1 dt=1"));
}

TEST_F(GameObjectTest, SuppressedObjectStillUpdatesItsComponentsAndKilledOneNothing) {
    TestObject* object = MakeObject("o");
    object->SetOwnPhaseMask(0x2);
    manager->AddGameObject(object);
    Attach(object, "c", 1, 0);
    object->SetStatusBits(GameObject::kStatusUpdateSuppressed, true);
    log.Take();
    Step();
    EXPECT_THAT(Updates(), ElementsAre("comp c p1 dt=1"));
    object->Kill();
    Step();
    EXPECT_THAT(Updates(), ElementsAre());
}

class AddRecorder : public GameObjectListener {
public:
    explicit AddRecorder(EventLog* log) : log_(log) {}
    void OnComponentAdded(GameObject*, GOComponent* component) override {
        log_->Add("listener " + std::to_string(component->GetStamp()));
    }

private:
    EventLog* log_;
};

TEST_F(GameObjectTest, ComponentAddedFromAnAttachEventIsAttachedAfterTheOuterAttach) {
    TestObject* object = MakeObject("o");
    manager->AddGameObject(object);
    AddRecorder recorder(&log);
    object->AddDebugListener(&recorder);
    TestComponent* outer = MakeComponent("outer");
    TestComponent* inner = MakeComponent("inner");
    outer->SetFlags(GOComponent::kFlagAttachEvent);
    inner->SetFlags(GOComponent::kFlagAttachEvent);
    outer->onEvent = [&](uint32_t event, GameObject* owner, void*) {
        if (event == GOComponent::kEventAttached) {
            owner->AddComponent(inner);
            EXPECT_EQ(inner->GetOwner(), nullptr) << "still queued";
        }
    };
    log.Take();
    object->AddComponent(outer);
    EXPECT_THAT(log.Take(), ElementsAre("event outer 0", "listener 0", "event inner 0", "listener 1"));
    EXPECT_EQ(inner->GetOwner(), object);
    object->RemoveDebugListener(&recorder);
}

TEST_F(GameObjectTest, StampsRestartAtTheComponentCountWhenTheCounterWraps) {
    TestObject* object = MakeObject("o");
    manager->AddGameObject(object);
    TestComponent* first = MakeComponent("first");
    TestComponent* second = MakeComponent("second");
    TestComponent* churn = MakeComponent("churn");
    object->AddComponent(first);
    object->AddComponent(second);
    churn->AddRef();
    while (object->GetComponentStampCounter() < 0xFFFF) {
        object->AddComponent(churn);
        object->RemoveComponent(churn);
        if ((object->GetComponentStampCounter() & 0x3FF) == 0) {
            manager->CollectKilledObjects();  // lets go of the detached component's keep-alive
            manager->ReleaseKilledObjects();
        }
    }
    object->AddComponent(churn);  // the attach that reaches 0x10000
    EXPECT_EQ(object->GetComponentStampCounter(), 3u);
    EXPECT_EQ(first->GetStamp(), 0u);
    EXPECT_EQ(second->GetStamp(), 1u);
    EXPECT_EQ(churn->GetStamp(), 2u);
    churn->Release();
}

TEST_F(GameObjectTest, ComponentRemovedDuringAStepStaysAliveOwnerlessUntilTheStepEnds) {
    TestObject* object = MakeObject("o");
    manager->AddGameObject(object);
    TestComponent* remover = Attach(object, "remover", 0, -1);
    int destroyed = 0;
    TestComponent* victim = MakeComponent("victim");
    victim->destroyedFlag = &destroyed;
    victim->SetUpdatePhase(0, true);
    object->AddComponent(victim);
    remover->onUpdate = [&](uint32_t) {
        if (object->GetComponentList().Contains(victim)) {
            EXPECT_TRUE(object->RemoveComponent(victim));
            EXPECT_EQ(victim->GetOwner(), nullptr);
            EXPECT_EQ(destroyed, 0);
        }
    };
    log.Take();
    Step();
    EXPECT_THAT(Updates(), ElementsAre("comp remover p0 dt=1")) << "its queued update does nothing";
    EXPECT_EQ(destroyed, 1) << "released with the end of the step";
}

TEST_F(GameObjectTest, RemovingAComponentThatIsNotAttachedAnswersFalse) {
    TestObject* object = MakeObject("o");
    manager->AddGameObject(object);
    TestComponent* stranger = MakeComponent("stranger");
    stranger->AddRef();
    EXPECT_FALSE(object->RemoveComponent(stranger));
    stranger->Release();
}

TEST_F(GameObjectTest, DetachEventNeedsItsOwnFlag) {
    TestObject* object = MakeObject("o");
    manager->AddGameObject(object);
    TestComponent* component = MakeComponent("c");
    component->SetFlags(GOComponent::kFlagAttachEventAlt);
    object->AddComponent(component);
    object->RemoveComponent(component);
    std::vector<std::string> events;
    for (const std::string& line : log.Take()) {
        if (line.rfind("event", 0) == 0) events.push_back(line);
    }
    EXPECT_THAT(events, ElementsAre("event c 0"));
}

TEST_F(GameObjectTest, KillMessageKillsWithoutAHandlerAndMarksItsPayload) {
    TestObject* object = MakeObject("o");
    manager->AddGameObject(object);
    MsgKill kill;
    EXPECT_TRUE(object->ProcessMessage(kill));
    EXPECT_EQ(kill.done, 1);
    EXPECT_TRUE(object->IsKilled());
    EXPECT_FALSE(object->IsAcceptingMessages());
    rk::fnd::Message later(5);
    EXPECT_FALSE(object->ProcessMessage(later)) << "a killed object takes no more messages";
}

TEST_F(GameObjectTest, UnhandledMessageIsOfferedToTheHandlerOnce) {
    TestObject* object = MakeObject("o");
    manager->AddGameObject(object);
    log.Take();
    rk::fnd::Message message(77);
    EXPECT_FALSE(object->ProcessMessage(message));
    EXPECT_THAT(log.Take(), ElementsAre("message o 77"));
}

TEST_F(GameObjectTest, ComponentsGetMessagesByMaskAndEventMessagesByFlag) {
    TestObject* object = MakeObject("o");
    manager->AddGameObject(object);
    TestComponent* listening = MakeComponent("listening");
    listening->SetMessageMask(0x4);
    listening->handleMessages = true;
    TestComponent* deaf = MakeComponent("deaf");
    deaf->SetMessageMask(0x8);
    deaf->SetFlags(GOComponent::kFlagMessageEvent);
    int payload = 42;
    deaf->onEvent = [&](uint32_t event, GameObject*, void* argument) {
        if (event == GOComponent::kEventMessage) {
            EXPECT_EQ(argument, &payload);
        }
    };
    object->AddComponent(listening);
    object->AddComponent(deaf);
    log.Take();

    rk::fnd::Message masked(10);
    masked.SetTargetMask(0x4);
    EXPECT_TRUE(object->ProcessMessage(masked)) << "a component's answer counts";
    EXPECT_THAT(log.Take(), ElementsAre("comp message listening 10", "message o 10"));

    MsgComponentEvent event(&payload);
    event.SetTargetMask(0x1);
    (void)object->ProcessMessage(event);
    EXPECT_THAT(log.Take(), ElementsAre("event deaf 2", "message o 768"));
}

// A second type in the test family, derived from the test component's class.
const ClassNode kDerivedNode{&TestComponent::kNode};
const GOComponentFamily kOtherFamily{"other"};
const GOComponentClass kDerivedRecord{"GOCTestDerived", &kDerivedNode, &TestComponent::kRecord,
                                      TestComponent::kRecord.GetFamily(), sizeof(TestComponent),
                                      nullptr, 16, nullptr};
const GOComponentClass kForeignRecord{"GOCForeign", &kDerivedNode, nullptr, &kOtherFamily,
                                      sizeof(TestComponent), nullptr, 16, nullptr};

TEST_F(GameObjectTest, ComponentsAreFoundThroughTheirClassChainInsideOneFamily) {
    TestObject* object = MakeObject("o");
    manager->AddGameObject(object);
    TestComponent* foreign = MakeComponent("foreign");
    foreign->SetClassRecord(&kForeignRecord);
    TestComponent* derived = MakeComponent("derived");
    derived->SetClassRecord(&kDerivedRecord);
    TestComponent* base = MakeComponent("base");
    object->AddComponent(foreign);
    object->AddComponent(derived);
    object->AddComponent(base);

    EXPECT_EQ(object->GetComponent(&TestComponent::kRecord), derived);
    EXPECT_EQ(object->GetComponent(&kDerivedRecord), derived);
    EXPECT_EQ(object->GetComponent(&kForeignRecord), foreign);
    EXPECT_EQ(base->GetSiblingComponent(&kDerivedRecord), derived);
    qel::ut::Array<GOComponent*> found(&heap);
    EXPECT_TRUE(object->GetComponents(&TestComponent::kRecord, found));
    ASSERT_EQ(found.Count(), 2u);
    EXPECT_EQ(found[0], derived);
    EXPECT_EQ(found[1], base);
}

TEST_F(GameObjectTest, CreateComponentUsesTheRecordsFactory) {
    TestObject* object = MakeObject("o");
    manager->AddGameObject(object);
    GOComponent* made = object->CreateComponent(&TestComponent::kRecord);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetClassRecord(), &TestComponent::kRecord);
    EXPECT_EQ(made->GetOwner(), object);
    EXPECT_NE(made->GetHandle(), 0u) << "registered in the component handle table";
    object->AddComponent(made);
    EXPECT_EQ(object->GetComponent(&TestComponent::kRecord), made);
}

struct NameCase {
    const char* name;
    uint32_t hash;
};
class ComponentNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ComponentNameTest, NameIsHashedWithItsLengthAsSeed) {
    TestComponent component(nullptr, nullptr, "c");
    component.SetName(GetParam().name);
    EXPECT_EQ(component.GetName(), GetParam().hash);
}

INSTANTIATE_TEST_SUITE_P(Table, ComponentNameTest,
                         ::testing::Values(NameCase{"", 0}, NameCase{nullptr, 0},
                                           NameCase{"abc", 185727},
                                           // Signed bytes and the 31-bit mask.
                                           NameCase{"\xff", 0u * 31u + 1u * 31u - 1u},
                                           NameCase{"GOCTinyFsm2", GOComponent::HashName("GOCTinyFsm2", 11)}));

GameObject* MakePlainObject(qel::fnd::IAllocator* allocator) { return new (allocator) GameObject(allocator); }
const GameObjectProperty kEternal[] = {{"other", "x"}, {"spawntype", "ETERNAL"}};
const GameObjectClass kPlainClass{"PlainObject", sizeof(GameObject), &MakePlainObject, 2, kEternal};

TEST_F(GameObjectTest, InstantiateNamesTheObjectAfterItsClassAndUsesTheObjectHeap) {
    GameObject* object = GameObjectClass::Instantiate(&kPlainClass);
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->GetName(), "PlainObject");
    EXPECT_EQ(object->GetClassRecord(), &kPlainClass);
    EXPECT_EQ(object->GetAllocator(), GameObjectSystem::GetInstance()->GetObjectAllocator());
    EXPECT_STREQ(kPlainClass.FindProperty("spawntype"), "ETERNAL");
    EXPECT_EQ(kPlainClass.FindProperty("missing"), nullptr);
    manager->AddGameObjectWithName(object, "Renamed", true);
    EXPECT_STREQ(object->GetName(), "Renamed");
}

}  // namespace
}  // namespace rk::game::test
