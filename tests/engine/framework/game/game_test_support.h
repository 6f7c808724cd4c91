#pragma once
#include <gtest/gtest.h>

#include "tests/support/counting_allocator.h"

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/memory/allocator.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/core/message/message.h"
#include "engine/core/message/message_manager.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_object_system.h"
#include "engine/framework/game/go_component.h"
#include "engine/framework/game/go_component_class.h"
#include "engine/framework/game/game_update_queue.h"

namespace rk::game::test {

// Heap for the tests: counts live blocks so a test can see that everything was given back.
using CountingHeap = test_support::CountingAllocator;

// A log shared by the test's objects and components, in call order.
struct EventLog {
    std::mutex mutex;
    std::vector<std::string> lines;
    void Add(const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(line);
    }
    std::vector<std::string> Take() {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }
};

class TestObject : public GameObject {
public:
    TestObject(qel::fnd::IAllocator* allocator, EventLog* log, std::string tag)
        : GameObject(allocator), log_(log), tag_(std::move(tag)) {}
    ~TestObject() override {
        if (destroyedFlag != nullptr) *destroyedFlag += 1;
        if (log_ != nullptr) log_->Add("destroyed " + tag_);
    }

    void OnAddedToGame(GameManager* manager) override {
        log_->Add("added " + tag_);
        if (onAdded) onAdded(manager);
    }
    void OnRemovedFromGame(GameManager* manager) override {
        log_->Add("removed " + tag_);
        if (onRemoved) onRemoved(manager);
    }
    void EarlyUpdate(const StepTiming& timing) override {
        if (logUpdates) log_->Add("early " + tag_ + " dt=" + Format(timing.deltaTime));
    }
    void Update(const StepTiming& timing, uint32_t phase) override {
        if (logUpdates) log_->Add("update " + tag_ + " p" + std::to_string(phase) + " dt=" + Format(timing.deltaTime));
        if (onUpdate) onUpdate(phase);
    }
    bool OnMessage(rk::fnd::Message& message) override {
        log_->Add("message " + tag_ + " " + std::to_string(message.GetId()));
        return handleMessages;
    }

    static std::string Format(float value) {
        char text[32];
        std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
        return text;
    }

    const std::string& Tag() const { return tag_; }

    std::function<void(GameManager*)> onAdded;
    std::function<void(GameManager*)> onRemoved;
    std::function<void(uint32_t)> onUpdate;
    int* destroyedFlag = nullptr;
    bool logUpdates = true;
    bool handleMessages = false;

private:
    EventLog* log_;
    std::string tag_;
};

class TestComponent : public GOComponent {
public:
    static const ClassNode kNode;
    static const GOComponentClass kRecord;

    TestComponent(qel::fnd::IAllocator* allocator, EventLog* log, std::string tag)
        : GOComponent(allocator), log_(log), tag_(std::move(tag)) {
        SetClassRecord(&kRecord);
    }
    ~TestComponent() override {
        if (destroyedFlag != nullptr) *destroyedFlag += 1;
    }
    const ClassNode* GetClass() const override { return &kNode; }
    void Update(uint32_t phase, const StepTiming& timing) override {
        log_->Add("comp " + tag_ + " p" + std::to_string(phase) + " dt=" + TestObject::Format(timing.deltaTime));
        if (onUpdate) onUpdate(phase);
    }
    bool ProcessMessage(rk::fnd::Message& message) override {
        log_->Add("comp message " + tag_ + " " + std::to_string(message.GetId()));
        return handleMessages;
    }
    void OnGOCEvent(uint32_t event, GameObject* object, void* argument) override {
        std::string line = "event " + tag_ + " " + std::to_string(event);
        if (event == kEventLayerChanged) line += " old=" + std::to_string(LayerArgument(argument));
        log_->Add(line);
        if (onEvent) onEvent(event, object, argument);
    }

    std::function<void(uint32_t, GameObject*, void*)> onEvent;
    std::function<void(uint32_t)> onUpdate;
    int* destroyedFlag = nullptr;
    bool handleMessages = false;

private:
    EventLog* log_;
    std::string tag_;
};

// A message environment, a game-object system and a manager, all on one counting heap that
// must be empty again when the test ends.
class GameWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousHolder_ = rk::fnd::GetGlobalAllocatorHolder();
        holder_ = &heap;
        rk::fnd::SetGlobalAllocatorHolder(&holder_);
        rk::fnd::MessageManager::GetSingletonNode().instance = rk::fnd::MessageManager::Create();
        ASSERT_NE(rk::fnd::MessageManager::GetInstance(), nullptr);
        GameObjectSystemDesc desc;
        desc.objectHeapSize = 1 << 20;
        desc.componentHandleCount = 1024;
        GameObjectSystem::SetDescription(desc);
        ASSERT_NE(GameObjectSystem::Create(&heap), nullptr);
        manager = new (&heap) GameManager(&heap, nullptr);
        manager->AddRef();
    }
    void TearDown() override {
        if (manager != nullptr) manager->Release();
        manager = nullptr;
        EXPECT_EQ(GameManager::GetInstance(), nullptr);
        GameObjectSystem::Destroy();
        qel::fnd::SingletonNode& node = rk::fnd::MessageManager::GetSingletonNode();
        node.destroy(node.instance);
        node.instance = nullptr;
        rk::fnd::SetGlobalAllocatorHolder(previousHolder_);
        EXPECT_EQ(heap.LiveBlocks(), 0u) << "something was not given back";
        EXPECT_EQ(heap.ForeignFrees(), 0u) << "freed a block this heap never gave, or gave back already";
    }

    TestObject* MakeObject(const std::string& tag) { return new (&heap) TestObject(&heap, &log, tag); }
    TestComponent* MakeComponent(const std::string& tag) {
        return new (&heap) TestComponent(&heap, &log, tag);
    }
    // One collection and release, as the end of a step does.
    void EndStep() { manager->RemoveKilledObjects(); }

    CountingHeap heap;
    EventLog log;
    GameManager* manager = nullptr;

private:
    rk::fnd::AllocatorHolder holder_ = nullptr;
    rk::fnd::AllocatorHolder* previousHolder_ = nullptr;
};

}  // namespace rk::game::test
