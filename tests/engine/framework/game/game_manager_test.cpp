#include "engine/framework/game/game_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/message/message.h"
#include "engine/framework/game/game_object_handle.h"
#include "engine/framework/game/game_object_layer.h"
#include "engine/framework/game/game_service.h"
#include "engine/framework/game/game_service_class.h"
#include "tests/engine/framework/game/game_test_support.h"

namespace rk::game::test {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> Filter(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// Deferred adds

TEST_F(GameWorldTest, AddsRequestedInsideAnAddHandlerRunAfterTheOuterAddInRequestOrder) {
    TestObject* outer = MakeObject("outer");
    TestObject* a = MakeObject("a");
    TestObject* b = MakeObject("b");
    TestObject* c = MakeObject("c");
    outer->onAdded = [&](GameManager* m) {
        m->AddGameObject(a);
        m->AddGameObject(b);
        EXPECT_FALSE(a->IsAdded()) << "an add inside an add handler must wait";
    };
    a->onAdded = [&](GameManager* m) { m->AddGameObject(c); };
    manager->AddGameObject(outer);
    EXPECT_THAT(Filter(log.Take(), "added"),
                ElementsAre("added outer", "added a", "added b", "added c"));
    EXPECT_TRUE(c->IsAdded());
    EXPECT_EQ(manager->GetObjects().Count(), 4u);
}

TEST_F(GameWorldTest, AddFromAnUpdateWaitsUntilTheQueueHasRun) {
    GameUpdateQueue queue(&heap);
    queue.SetHandler(GameUpdateCommand::kKindObject, [](const GameUpdateCommand& c, uint32_t p, const StepTiming* t) {
        static_cast<GameObject*>(c.target)->Update(*t, p);
    });
    TestObject* first = MakeObject("first");
    TestObject* second = MakeObject("second");
    TestObject* late = MakeObject("late");
    first->SetOwnPhaseMask(1);
    second->SetOwnPhaseMask(1);
    late->SetOwnPhaseMask(1);
    first->onUpdate = [&](uint32_t) {
        manager->AddGameObject(late);
        EXPECT_FALSE(late->IsAdded());
    };
    manager->AddGameObject(first);
    manager->AddGameObject(second);
    log.Take();
    manager->UpdateLayer(0, 0, StepTiming{}, queue);
    EXPECT_THAT(Filter(log.Take(), "update"), ElementsAre("update first p0 dt=0", "update second p0 dt=0"));
    EXPECT_TRUE(late->IsAdded());
}

TEST_F(GameWorldTest, ObjectKilledBeforeItsQueuedAddIsDestroyedWithoutBeingAdded) {
    int destroyed = 0;
    TestObject* outer = MakeObject("outer");
    TestObject* doomed = MakeObject("doomed");
    doomed->destroyedFlag = &destroyed;
    outer->onAdded = [&](GameManager* m) {
        m->AddGameObject(doomed);
        doomed->Kill();
    };
    manager->AddGameObject(outer);
    EXPECT_EQ(destroyed, 1) << "the queue held the only reference";
    EXPECT_THAT(Filter(log.Take(), "added"), ElementsAre("added outer"));
}

// ---------------------------------------------------------------------------------------
// Layers

TEST_F(GameWorldTest, LayerChangeOfAnAddedObjectShowsAtTheEndOfTheStep) {
    TestObject* object = MakeObject("o");
    object->SetLayer(2);  // not added yet: at once
    EXPECT_EQ(object->GetLayer(), 2);
    manager->AddGameObject(object);
    TestComponent* component = MakeComponent("c");
    object->AddComponent(component);
    log.Take();

    object->SetLayer(5);
    EXPECT_EQ(object->GetLayer(), 2);
    EXPECT_TRUE(manager->GetLayer(2)->GetObjects().Contains(object));
    manager->CollectKilledObjects();
    EXPECT_EQ(object->GetLayer(), 5);
    EXPECT_FALSE(manager->GetLayer(2)->GetObjects().Contains(object));
    EXPECT_TRUE(manager->GetLayer(5)->GetObjects().Contains(object));
    EXPECT_THAT(log.Take(), ElementsAre("event c 6 old=2"));
    manager->ReleaseKilledObjects();
}

TEST_F(GameWorldTest, LayerChangeOfAnObjectKilledMeanwhileIsDropped) {
    TestObject* object = MakeObject("o");
    manager->AddGameObject(object);
    object->SetLayer(7);
    object->Kill();
    EndStep();
    EXPECT_EQ(manager->GetObjects().Count(), 0u);
    EXPECT_TRUE(manager->GetLayer(7)->GetObjects().IsEmpty());
}

TEST_F(GameWorldTest, OutOfRangeLayersAreIgnored) {
    TestObject* object = MakeObject("o");
    object->SetLayer(32);
    object->SetLayer(-1);
    EXPECT_EQ(object->GetLayer(), 0);
    manager->AddGameObject(object);
    EXPECT_EQ(manager->GetLayer(32), nullptr);
}

TEST_F(GameWorldTest, LayersAreNamedByIndex) {
    EXPECT_STREQ(manager->GetLayer(0)->GetName(), "layer0");
    EXPECT_STREQ(manager->GetLayer(31)->GetName(), "layer31");
}

// ---------------------------------------------------------------------------------------
// Killing and collection

TEST_F(GameWorldTest, KillingAParentCollectsItsSubtreeChildrenFirstAndReleasesEachOnce) {
    int destroyed[3] = {};
    TestObject* parent = MakeObject("parent");
    TestObject* child = MakeObject("child");
    TestObject* grandchild = MakeObject("grandchild");
    TestObject* other = MakeObject("other");
    TestObject* all[4] = {parent, child, grandchild, other};
    for (int i = 0; i < 4; ++i) {
        // The survivor outlives this function's counters: it is destroyed in the tear-down.
        if (i < 3) all[i]->destroyedFlag = &destroyed[i];
        manager->AddGameObject(all[i]);
    }
    parent->AddChild(child);
    child->AddChild(grandchild);
    parent->AddChild(grandchild);  // reached twice
    log.Take();

    parent->Kill();
    EndStep();
    EXPECT_THAT(Filter(log.Take(), "removed"),
                ElementsAre("removed grandchild", "removed child", "removed parent"));
    EXPECT_EQ(destroyed[0], 1);
    EXPECT_EQ(destroyed[1], 1);
    EXPECT_EQ(destroyed[2], 1);
    ASSERT_EQ(manager->GetObjects().Count(), 1u);
    EXPECT_EQ(manager->GetObjects()[0], other);
    EXPECT_FALSE(other->IsKilled());
}

TEST_F(GameWorldTest, ChildHandlesThatFormACycleStillEndTheCollection) {
    TestObject* a = MakeObject("a");
    TestObject* b = MakeObject("b");
    manager->AddGameObject(a);
    manager->AddGameObject(b);
    a->AddChild(b);
    b->AddChild(a);
    a->Kill();
    EndStep();
    EXPECT_EQ(manager->GetObjects().Count(), 0u);
}

TEST_F(GameWorldTest, KillAllAlsoRemovesObjectsAddedByRemovalCallbacks) {
    TestObject* first = MakeObject("first");
    TestObject* spawned = MakeObject("spawned");
    first->onRemoved = [&](GameManager* m) { m->AddGameObject(spawned); };
    manager->AddGameObject(first);
    manager->KillAllGameObjects();
    EXPECT_EQ(manager->GetObjects().Count(), 0u);
    EXPECT_THAT(Filter(log.Take(), "removed"), ElementsAre("removed first", "removed spawned"));
}

TEST_F(GameWorldTest, KillLayerKillsOnlyThatLayer) {
    TestObject* inside = MakeObject("inside");
    TestObject* outside = MakeObject("outside");
    inside->SetLayer(3);
    manager->AddGameObject(inside);
    manager->AddGameObject(outside);
    manager->KillLayer(3);
    EXPECT_TRUE(inside->IsKilled());
    EXPECT_FALSE(outside->IsKilled());
}

TEST_F(GameWorldTest, HandleStopsResolvingOnceTheObjectIsReleased) {
    TestObject* object = MakeObject("o");
    manager->AddGameObject(object);
    const GameObjectHandle handle(object);
    EXPECT_EQ(handle.Get(), object);
    EXPECT_TRUE(handle.IsAlive());
    object->Kill();
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(handle.Get(), object) << "still there until the end of the step";
    EndStep();
    EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(GameWorldTest, CollectionShutsComponentsDownLastFirstWithSiblingEvents) {
    TestObject* object = MakeObject("o");
    manager->AddGameObject(object);
    TestComponent* first = MakeComponent("first");
    TestComponent* second = MakeComponent("second");
    first->SetFlags(GOComponent::kFlagDetachEvent | GOComponent::kFlagSiblingEvents);
    second->SetFlags(GOComponent::kFlagDetachEvent);
    object->AddComponent(first);
    object->AddComponent(second);
    log.Take();
    object->Kill();
    manager->CollectKilledObjects();
    EXPECT_THAT(Filter(log.Take(), "event"), ElementsAre("event first 5", "event second 1", "event first 1"));
    EXPECT_FALSE(object->RemoveComponent(first)) << "components cannot be detached after shutdown";
    manager->ReleaseKilledObjects();
}

TEST_F(GameWorldTest, ResourceEventsReachOnlyComponentsThatAskForThem) {
    TestObject* object = MakeObject("o");
    manager->AddGameObject(object);
    TestComponent* asking = MakeComponent("asking");
    asking->SetFlags(GOComponent::kFlagResourceEvents);
    int resource = 0;
    asking->onEvent = [&](uint32_t, GameObject* owner, void* argument) {
        EXPECT_EQ(owner, object);
        EXPECT_EQ(argument, &resource);
    };
    object->AddComponent(asking);
    object->AddComponent(MakeComponent("silent"));
    log.Take();
    manager->OnResourceAdded(&resource);
    manager->OnResourceRemoved(&resource);
    EXPECT_THAT(log.Take(), ElementsAre("event asking 7", "event asking 8"));
}

// ---------------------------------------------------------------------------------------
// Manager listeners

class RecordingListener : public GameManagerListener {
public:
    RecordingListener(EventLog* log, std::string tag) : log_(log), tag_(std::move(tag)) {}
    void OnGameObjectAdded(GameManager* manager, GameObject*) override {
        log_->Add(tag_);
        if (removeSelf) manager->RemoveGameManagerListener(this);
        if (removeOther != nullptr) manager->RemoveGameManagerListener(removeOther);
    }
    bool removeSelf = false;
    GameManagerListener* removeOther = nullptr;

private:
    EventLog* log_;
    std::string tag_;
};

TEST_F(GameWorldTest, ListenerRemovingItselfDuringANotificationSkipsNoOther) {
    RecordingListener a(&log, "a"), b(&log, "b"), c(&log, "c");
    b.removeSelf = true;
    manager->AddGameManagerListener(&a);
    manager->AddGameManagerListener(&b);
    manager->AddGameManagerListener(&c);
    manager->AddGameObject(MakeObject("1"));
    EXPECT_THAT(Filter(log.Take(), ""), ElementsAre("added 1", "a", "b", "c"));
    manager->AddGameObject(MakeObject("2"));
    EXPECT_THAT(Filter(log.Take(), ""), ElementsAre("added 2", "a", "c"));
    manager->RemoveGameManagerListener(&a);
    manager->RemoveGameManagerListener(&c);
}

TEST_F(GameWorldTest, ListenerRemovedByAnotherDuringANotificationIsNotCalled) {
    RecordingListener a(&log, "a"), b(&log, "b");
    a.removeOther = &b;
    manager->AddGameManagerListener(&a);
    manager->AddGameManagerListener(&b);
    manager->AddGameObject(MakeObject("1"));
    EXPECT_THAT(Filter(log.Take(), ""), ElementsAre("added 1", "a"));
    manager->RemoveGameManagerListener(&a);
}

// ---------------------------------------------------------------------------------------
// Messages

TEST_F(GameWorldTest, LayerMessagesReachOnlyLayersWhoseMaskMeetsTheTarget) {
    TestObject* object = MakeObject("o");
    object->SetLayer(4);
    manager->AddGameObject(object);
    TestObject* killed = MakeObject("killed");
    killed->SetLayer(4);
    manager->AddGameObject(killed);
    killed->Kill();
    log.Take();

    manager->SetLayerMessageMask(4, 0x2);
    rk::fnd::Message refused(900);
    refused.SetTargetMask(0x1);
    manager->SendMessageToLayer(4, refused);
    EXPECT_TRUE(log.Take().empty());

    rk::fnd::Message accepted(901);
    accepted.SetTargetMask(0x3);
    manager->SendMessageToLayer(4, accepted);
    EXPECT_THAT(log.Take(), ElementsAre("message o 901"));
}

class MessageListener : public GameManagerListener {
public:
    void OnMessage(GameManager*, rk::fnd::Message& message) override { ids.push_back(message.GetId()); }
    std::vector<uint32_t> ids;
};

TEST_F(GameWorldTest, ManagerQueueDeliversToListenersAndDropsPastItsCapacity) {
    MessageListener listener;
    manager->AddGameManagerListener(&listener);
    for (uint32_t i = 0; i < GameManager::kMessageQueueCapacity + 1; ++i) {
        manager->PostMessage(rk::fnd::Message(i));
    }
    EXPECT_TRUE(listener.ids.empty());
    manager->DispatchMessages();
    ASSERT_EQ(listener.ids.size(), GameManager::kMessageQueueCapacity);
    EXPECT_EQ(listener.ids.front(), 0u);
    EXPECT_EQ(listener.ids.back(), GameManager::kMessageQueueCapacity - 1);
    manager->RemoveGameManagerListener(&listener);
}

// ---------------------------------------------------------------------------------------
// Services

class TestService : public GameService {
public:
    TestService(qel::fnd::IAllocator* allocator, EventLog* log, std::string tag)
        : GameService(allocator), log_(log), tag_(std::move(tag)) {}
    void OnAddedToGame() override { log_->Add("service added " + tag_); }
    void OnRemovedFromGame() override {
        log_->Add("service removed " + tag_ + (GetManager() != nullptr ? " (manager set)" : ""));
    }
    void UpdateService(const StepTiming&) override { log_->Add("service update " + tag_); }

private:
    EventLog* log_;
    std::string tag_;
};

EventLog* gServiceLog = nullptr;
std::string gNextTag;

GameService* MakeTagged(qel::fnd::IAllocator* allocator) {
    return new (allocator) TestService(allocator, gServiceLog, gNextTag);
}
GameService* NoFactory(qel::fnd::IAllocator*) { return nullptr; }

const GameServiceClass kSoundManagerClass{"SoundManager", &MakeTagged};
const GameServiceClass kSoundManagerCriClass{"SoundManagerCri", &MakeTagged, &kSoundManagerClass};
const GameServiceClass kInputManagerClass{"InputManager", &MakeTagged};
const GameServiceClass kBrokenClass{"Broken", &NoFactory};

class GameServiceTest : public GameWorldTest {
protected:
    TestService* Make(const GameServiceClass* record, const std::string& tag) {
        gServiceLog = &log;
        gNextTag = tag;
        return static_cast<TestService*>(GameServiceClass::Instantiate(record, &heap));
    }
    TestService* Register(const GameServiceClass* record, const std::string& tag) {
        TestService* service = Make(record, tag);
        manager->AddService(service);
        return service;
    }
};

TEST_F(GameServiceTest, ServicesAreFoundByClassChainFirstRegisteredFirst) {
    TestService* input = Register(&kInputManagerClass, "input");
    TestService* cri = Register(&kSoundManagerCriClass, "cri");
    TestService* plain = Register(&kSoundManagerClass, "plain");
    EXPECT_EQ(manager->GetService(&kSoundManagerClass), cri) << "a derived service answers for its base";
    EXPECT_EQ(manager->GetService(&kSoundManagerCriClass), cri);
    EXPECT_EQ(manager->GetService(&kInputManagerClass), input);
    manager->RemoveService(cri);
    EXPECT_EQ(manager->GetService(&kSoundManagerClass), plain);
    EXPECT_EQ(manager->GetService(&kSoundManagerCriClass), nullptr);
}

TEST_F(GameServiceTest, ObjectsAndComponentsFindServicesThroughTheirManager) {
    TestService* input = Register(&kInputManagerClass, "input");
    TestObject* object = MakeObject("o");
    EXPECT_EQ(object->GetService(&kInputManagerClass), nullptr) << "not added yet";
    manager->AddGameObject(object);
    TestComponent* component = MakeComponent("c");
    EXPECT_EQ(component->GetService(&kInputManagerClass), nullptr) << "no owner yet";
    object->AddComponent(component);
    EXPECT_EQ(object->GetService(&kInputManagerClass), input);
    EXPECT_EQ(component->GetService(&kInputManagerClass), input);
}

TEST_F(GameServiceTest, RemoveAllServicesGoesFromTheLastRegisteredToTheFirst) {
    Register(&kInputManagerClass, "a");
    Register(&kSoundManagerClass, "b");
    Register(&kSoundManagerClass, "c");
    log.Take();
    manager->RemoveAllServices();
    EXPECT_THAT(log.Take(), ElementsAre("service removed c (manager set)", "service removed b (manager set)",
                                        "service removed a (manager set)"));
    EXPECT_TRUE(manager->GetServices().IsEmpty());
}

TEST_F(GameServiceTest, InstantiateStoresTheRecordAndFailedFactoriesGiveNull) {
    TestService* made = Make(&kSoundManagerCriClass, "made");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetClassRecord(), &kSoundManagerCriClass);
    EXPECT_EQ(made->GetManager(), nullptr);
    EXPECT_EQ(GameServiceClass::Instantiate(&kBrokenClass, &heap), nullptr);
    made->AddRef();
    made->Release();
}

class ServiceWatcher : public GameManagerListener {
public:
    explicit ServiceWatcher(EventLog* log) : log_(log) {}
    void OnServiceAdded(GameService*) override { log_->Add("listener added"); }
    void OnServiceRemoved(GameService*) override { log_->Add("listener removed"); }

private:
    EventLog* log_;
};

TEST_F(GameServiceTest, ListenersHearOfServicesAroundTheServicesOwnHooks) {
    ServiceWatcher watcher(&log);
    manager->AddGameManagerListener(&watcher);
    TestService* service = Register(&kInputManagerClass, "s");
    manager->RemoveService(service);
    EXPECT_THAT(log.Take(), ElementsAre("service added s", "listener added", "listener removed",
                                        "service removed s (manager set)"));
    manager->RemoveGameManagerListener(&watcher);
}

// ---------------------------------------------------------------------------------------
// Extensions and destruction

class TestExtension : public GameManagerExtension {
public:
    TestExtension(qel::fnd::IAllocator* allocator, EventLog* log) : GameManagerExtension(allocator), log_(log) {}
    void OnAttach(GameManager*) override { log_->Add("attach"); }
    void OnDetach(GameManager*) override { log_->Add("detach"); }

private:
    EventLog* log_;
};

TEST_F(GameWorldTest, ExtensionsAreHeldAndToldOfAttachAndDetach) {
    auto* extension = new (&heap) TestExtension(&heap, &log);
    extension->AddRef();
    manager->AddExtension(extension);
    EXPECT_EQ(extension->GetManager(), manager);
    manager->RemoveExtension(extension);
    EXPECT_EQ(extension->GetManager(), nullptr);
    EXPECT_THAT(log.Take(), ElementsAre("attach", "detach"));
    extension->Release();
}

TEST_F(GameServiceTest, DestroyingTheManagerRemovesObjectsThenServicesLastFirst) {
    manager->AddGameObject(MakeObject("o"));
    Register(&kInputManagerClass, "first");
    Register(&kInputManagerClass, "second");
    log.Take();
    manager->Release();
    manager = nullptr;
    EXPECT_THAT(log.Take(), ElementsAre("removed o", "destroyed o", "service removed second (manager set)",
                                        "service removed first (manager set)"));
}

}  // namespace
}  // namespace rk::game::test
