#include "engine/framework/game/object_world2.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/reflection/rfl_member_record.h"
#include "engine/core/reflection/rfl_object_ref.h"
#include "engine/core/reflection/rfl_type_record.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/core/transform/transform_frame.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/framework/game/game_step_runner.h"
#include "engine/framework/game/goc_activator.h"
#include "engine/framework/game/goc_transform.h"
#include "engine/framework/game/obj_info_container.h"
#include "engine/framework/game/object_world_part.h"
#include "engine/framework/game/record_registry.h"
#include "engine/framework/game/spawn_type.h"
#include "engine/framework/game/transform_layer_lists.h"
#include "tests/engine/framework/game/game_test_support.h"

namespace rk::game::test {
namespace {

using ::testing::ElementsAre;

// ---------------------------------------------------------------------------------------
// Spawn types

GameObject* MakePlain(qel::fnd::IAllocator* allocator) { return new (allocator) GameObject(allocator); }

struct SpawnCase {
    std::vector<GameObjectProperty> properties;
    bool eternal;
};
class SpawnTypeTest : public ::testing::TestWithParam<SpawnCase> {};

TEST_P(SpawnTypeTest, OnlyAnEternalSpawntypeIsEternal) {
    const SpawnCase& c = GetParam();
    const GameObjectClass record{"Thing", sizeof(GameObject), &MakePlain, static_cast<int32_t>(c.properties.size()),
                                 c.properties.empty() ? nullptr : c.properties.data()};
    int32_t spawnType = -1;
    EXPECT_EQ(IsEternalSpawn(&record, &spawnType), c.eternal);
    EXPECT_EQ(spawnType, c.eternal ? kSpawnTypeEternal : -1);
    EXPECT_EQ(IsEternalSpawn(&record), c.eternal);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpawnTypeTest,
    ::testing::Values(SpawnCase{{}, false},
                      SpawnCase{{{"spawntype", "ETERNAL"}}, true},
                      SpawnCase{{{"name", "x"}, {"spawntype", "ETERNAL"}}, true},
                      SpawnCase{{{"spawntype", "ETERNALS"}}, false},
                      SpawnCase{{{"spawntype", "eternal"}}, false},
                      SpawnCase{{{"spawntype", "RANGE"}, {"spawntype", "ETERNAL"}}, false}));

// ---------------------------------------------------------------------------------------
// The world service

class FakeActivatorPart : public ObjectWorldActivatorPart {
public:
    FakeActivatorPart(qel::fnd::IAllocator* allocator, EventLog* log) : ObjectWorldActivatorPart(allocator), log_(log) {}
    void RegisterActivator(GOCActivator* activator) override {
        log_->Add("register r2=" + TestObject::Format(activator->GetActivationRadiusSquared()));
    }
    void UnregisterActivator(GOCActivator*) override { log_->Add("unregister"); }
    void OnWorldRemoved(ObjectWorld2*) override { log_->Add("part removed"); }
    void Update() override { log_->Add("part update"); }

private:
    EventLog* log_;
};

class DropListener : public ObjectWorldListener {
public:
    explicit DropListener(EventLog* log) : log_(log) {}
    void OnObjectDropped(ObjectWorld2*, rk::fnd::ReferencedObject*) override { log_->Add("dropped"); }

private:
    EventLog* log_;
};

class ObjectWorldTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        TransformLayerLists::GetSingletonNode().instance = TransformLayerLists::CreateInstance();
        world = static_cast<ObjectWorld2*>(GameServiceClass::Instantiate(ObjectWorld2::GetStaticClass(), &heap));
        ASSERT_NE(world, nullptr);
        part = new (&heap) FakeActivatorPart(&heap, &log);
        world->AddPart(part);
        manager->AddService(world);
    }
    void TearDown() override {
        manager->Release();
        manager = nullptr;
        qel::fnd::SingletonNode& node = TransformLayerLists::GetSingletonNode();
        node.destroy(node.instance);
        node.instance = nullptr;
        GameWorldTest::TearDown();
    }
    GOCActivator* AttachActivator(GameObject* object, float range, float distance) {
        GOCActivator* activator = static_cast<GOCActivator*>(object->CreateComponent(GOCActivator::GetStaticClass()));
        GOCActivatorSpawner spawner{range, distance};
        const rk::fnd::RflObjectRef reference(&spawner, GOCActivator::GetSpawnerRecord());
        activator->Setup(&reference);
        object->AddComponent(activator);
        return activator;
    }

    ObjectWorld2* world = nullptr;
    FakeActivatorPart* part = nullptr;
};

TEST_F(ObjectWorldTest, PartsAreFoundByClassChain) {
    EXPECT_EQ(world->FindPart(&ObjectWorldActivatorPart::kClassNode), part);
    EXPECT_EQ(world->FindPart(&ObjectWorldPart::kClassNode), part);
    EXPECT_EQ(part->GetWorld(), world);
    EXPECT_EQ(manager->GetService(ObjectWorld2::GetStaticClass()), world);
}

TEST_F(ObjectWorldTest, PartsUpdateOnlyWhileEnabledAndNotPaused) {
    world->UpdateService(StepTiming{});
    world->SetFlags(ObjectWorld2::kFlagEnabled);
    world->UpdateService(StepTiming{});
    world->SetFlags(ObjectWorld2::kFlagEnabled | ObjectWorld2::kFlagPaused);
    world->UpdateService(StepTiming{});
    EXPECT_THAT(log.Take(), ElementsAre("part update"));
}

TEST_F(ObjectWorldTest, LeavingTheGameDropsObjectsAndParts) {
    DropListener listener(&log);
    world->AddListener(&listener);
    TestObject* held = MakeObject("held");
    world->AddObject(held);
    world->AddObject(MakeObject("other"));
    manager->RemoveService(world);
    std::vector<std::string> lines;
    for (const std::string& line : log.Take()) {
        if (line.rfind("destroyed", 0) != 0) lines.push_back(line);
    }
    EXPECT_THAT(lines, ElementsAre("dropped", "dropped", "part removed"));
}

TEST_F(ObjectWorldTest, ActivatorRegistersFromAttachToDetachWithItsRadius) {
    TestObject* object = MakeObject("o");
    object->logUpdates = false;
    manager->AddGameObject(object);
    log.Take();
    GOCActivator* activator = AttachActivator(object, 3.0f, 1.0f);
    EXPECT_FLOAT_EQ(activator->GetRange(), 3.0f);
    EXPECT_FLOAT_EQ(activator->GetDistance(), 1.0f);
    object->RemoveComponent(activator);
    EXPECT_THAT(log.Take(), ElementsAre("register r2=16", "unregister"));
}

TEST_F(ObjectWorldTest, ActivatorFollowsTheObjectsTransform) {
    TestObject* object = MakeObject("o");
    object->logUpdates = false;
    const InitialTransform placement{{2, 0, 0, 0}, {0, 0, 0, 1}};
    manager->AddGameObject(object, &placement);
    GOCActivator* activator = AttachActivator(object, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(activator->GetWorldPosition().x, 2.0f);
    auto* transform = static_cast<GOCTransform*>(object->GetComponent(GOCTransform::GetStaticClass()));
    transform->GetFrame()->SetLocalPosition({7, 1, 0, 0});
    static const GameStepGroupDesc kGroups[] = {{GameStepGroupDesc::kPreSimulation, 0xFFFFFFFFu, "all"}};
    GameStepRunnerDesc desc;
    desc.manager = manager;
    desc.groups = kGroups;
    desc.groupCount = 1;
    GameStepGroupRunner runner(&heap, desc);
    runner.AddRef();
    runner.Tick(StepTiming{}, nullptr);
    EXPECT_FLOAT_EQ(activator->GetWorldPosition().x, 7.0f);
    EXPECT_FLOAT_EQ(activator->GetWorldPosition().y, 1.0f);
}

const GameObjectProperty kEternalProperties[] = {{"spawntype", "ETERNAL"}};
GameObject* MakeLogged(qel::fnd::IAllocator* allocator) { return new (allocator) GameObject(allocator); }
const GameObjectClass kEternalClass{"EternalThing", sizeof(GameObject), &MakeLogged, 1, kEternalProperties};

TEST_F(ObjectWorldTest, EternalObjectsActivatorNeverRegisters) {
    GameObject* object = GameObjectClass::Instantiate(&kEternalClass, &heap);
    manager->AddGameObject(object);
    log.Take();
    GOCActivator* activator = AttachActivator(object, 3.0f, 1.0f);
    EXPECT_EQ(activator->GetFlags(), 0);
    EXPECT_FLOAT_EQ(activator->GetActivationRadiusSquared(), 0.0f);
    object->RemoveComponent(activator);
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(ObjectWorldTest, SetupReadsDerivedSpawnerRecordsAndIgnoresOthers) {
    struct Derived {
        GOCActivatorSpawner base;
        int32_t extra;
    };
    static const rk::fnd::RflTypeRecord kDerived{"DerivedSpawner", GOCActivator::GetSpawnerRecord(), sizeof(Derived),
                                                 nullptr, 0, nullptr, 0, nullptr, nullptr};
    static const rk::fnd::RflTypeRecord kUnrelated{"Unrelated", nullptr, 8, nullptr, 0, nullptr, 0, nullptr, nullptr};
    TestObject* object = MakeObject("o");
    manager->AddGameObject(object);
    auto* activator = static_cast<GOCActivator*>(object->CreateComponent(GOCActivator::GetStaticClass()));
    activator->AddRef();
    Derived data{{2.0f, 0.5f}, 9};
    const rk::fnd::RflObjectRef unrelated(&data, &kUnrelated);
    activator->Setup(&unrelated);
    EXPECT_FLOAT_EQ(activator->GetActivationRadiusSquared(), 0.0f);
    const rk::fnd::RflObjectRef derived(&data, &kDerived);
    activator->Setup(&derived);
    EXPECT_FLOAT_EQ(activator->GetActivationRadiusSquared(), 6.25f);
    activator->Setup(nullptr);
    activator->Release();
}

TEST_F(GameWorldTest, WorldObjectRegistryFindsRegisteredComponentSetsByName) {
    RecordRegistry* registry = GameObjectSystem::GetInstance()->GetWorldObjectRegistry();
    ASSERT_NE(registry, nullptr);
    const NamedRecord* const records[] = {GOCActivator::GetRangeSpawningRecord(), nullptr};
    registry->RegisterRecords(records);
    EXPECT_EQ(registry->Find("RangeSpawning"), GOCActivator::GetRangeSpawningRecord());
    EXPECT_EQ(registry->Find("Model"), nullptr);
    EXPECT_EQ(registry->GetRecords().Count(), 1u);
}

TEST(RangeSpawningRecordTest, NamesTheActivatorAndItsSpawner) {
    const WorldObjectComponentSetRecord* record = GOCActivator::GetRangeSpawningRecord();
    EXPECT_STREQ(record->name, "RangeSpawning");
    EXPECT_EQ(record->componentClass, GOCActivator::GetStaticClass());
    EXPECT_STREQ(record->spawnerRecord->GetName(), "GOCActivatorSpawner");
    EXPECT_EQ(record->spawnerRecord->FindMember("m_distance")->offset, 4u);
}

// ---------------------------------------------------------------------------------------
// Object information

class TestInfo : public ObjInfo {
public:
    TestInfo(qel::fnd::IAllocator* allocator, EventLog* log, const char* name)
        : ObjInfo(allocator), log_(log), name_(name) {}
    ~TestInfo() override { log_->Add(std::string("gone ") + name_); }
    const char* GetName() const override { return name_; }
    void Finalize() override { log_->Add(std::string("finalize ") + name_); }

private:
    EventLog* log_;
    const char* name_;
};

TEST_F(GameWorldTest, ObjInfoContainerFinalisesFlaggedRecordsWhenDestroyed) {
    auto* container = static_cast<ObjInfoContainer*>(
        GameServiceClass::Instantiate(ObjInfoContainer::GetStaticClass(), &heap));
    container->AddRef();
    auto* plain = new (&heap) TestInfo(&heap, &log, "plain");
    auto* flagged = new (&heap) TestInfo(&heap, &log, "flagged");
    flagged->SetFlags(ObjInfo::kFlagNeedsFinalize | 0x1);
    EXPECT_TRUE(container->Register(plain));
    EXPECT_TRUE(container->Register(flagged));
    EXPECT_EQ(container->Find("plain"), plain);
    EXPECT_EQ(container->Find("missing"), nullptr);
    auto* replacement = new (&heap) TestInfo(&heap, &log, "plain");
    EXPECT_TRUE(container->Register(replacement));
    EXPECT_THAT(log.Take(), ElementsAre("gone plain"));
    EXPECT_EQ(container->GetCount(), 2u);
    container->Release();
    std::vector<std::string> lines = log.Take();
    std::sort(lines.begin(), lines.end());
    EXPECT_THAT(lines, ElementsAre("finalize flagged", "gone flagged", "gone plain"));
}

}  // namespace
}  // namespace rk::game::test
