#include "engine/render/gfx/engine/engine_component_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/gfx/engine/engine_components.h"
#include "tests/support/counting_allocator.h"

namespace rk::gfx {
namespace {

// What the host and its components did, in order.
using HostEventLog = std::vector<std::string>;

class LoggingComponent final : public EngineComponent {
public:
    LoggingComponent(qel::fnd::IAllocator* allocator, HostEventLog* log, std::string name, uint32_t typeId,
                     bool updates)
        : EngineComponent(allocator), log_(log), name_(std::move(name)), typeId_(typeId) {
        if (updates) {
            SetFlags(kUpdateFlag);
        }
    }
    ~LoggingComponent() override { log_->push_back("free " + name_); }

    void Start() override { log_->push_back("start " + name_); }
    void Stop() override { log_->push_back("stop " + name_); }
    void Update(float) override { log_->push_back("update " + name_); }
    uint32_t GetTypeId() const override { return typeId_; }
    const char* GetName() const override { return name_.c_str(); }

private:
    HostEventLog* log_;
    std::string name_;
    uint32_t typeId_;
};

class LoggingHost final : public EngineComponentHost {
public:
    explicit LoggingHost(HostEventLog* log) : log_(log) {}
    std::vector<LoggingComponent*> addAtSetup;

protected:
    void Setup() override {
        log_->push_back("setup");
        for (LoggingComponent* component : addAtSetup) {
            AddComponent(component);
        }
    }
    void Shutdown() override { log_->push_back("shutdown"); }

private:
    HostEventLog* log_;
};

TEST(EngineComponentHostTest, StartsAfterSetupOnceAndStopsAllBeforeReleasingAny) {
    test_support::CountingAllocator heap;
    HostEventLog log;
    {
        LoggingHost host(&log);
        host.addAtSetup = {new (&heap) LoggingComponent(&heap, &log, "a", 1, false),
                           new (&heap) LoggingComponent(&heap, &log, "b", 2, true)};
        host.StartComponents();
        EXPECT_TRUE(host.IsActive());
        host.AddComponent(new (&heap) LoggingComponent(&heap, &log, "late", 3, false));
        host.AddComponent(nullptr);
        EXPECT_EQ(host.GetComponentCount(), 3u);
        host.Update(0.5f);
        host.ReleaseComponents();
        EXPECT_FALSE(host.IsActive());
        EXPECT_EQ(host.GetComponentCount(), 0u);
    }
    const HostEventLog expected = {"setup",    "start a", "start b", "start late", "update b", "stop a",
                                   "stop b",   "stop late", "free late", "free b",   "free a",   "shutdown"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

TEST(EngineComponentHostTest, FindsTheFirstComponentOfATypeId) {
    test_support::CountingAllocator heap;
    HostEventLog log;
    LoggingHost host(&log);
    auto* godRay = new (&heap) GodRayComponent(&heap);
    auto* first = new (&heap) LoggingComponent(&heap, &log, "first", 7, false);
    auto* second = new (&heap) LoggingComponent(&heap, &log, "second", 7, false);
    host.AddComponent(first);
    host.AddComponent(godRay);
    host.AddComponent(second);

    EXPECT_EQ(GodRayComponent::kTypeId, vadrel::ClassNameHash("GodRayComponent"));
    EXPECT_EQ(host.FindComponent(vadrel::ClassNameHash("GodRayComponent")), godRay);
    EXPECT_EQ(host.FindComponent(7), first);
    EXPECT_EQ(host.FindComponent(8), nullptr);
    // Destroying a host that never started releases its components without stopping them.
}

TEST(ScreenShotComponentTest, FileNamesAreCutToTheRequestAndClearThePendingValue) {
    ScreenShotComponent component;
    EXPECT_STREQ(component.GetRequest().fileName, ".");
    EXPECT_EQ(component.GetFlags() & EngineComponent::kUpdateFlag, EngineComponent::kUpdateFlag);

    const std::string longName(300, 'x');
    component.SetFileName(longName.c_str());
    EXPECT_EQ(std::string(component.GetRequest().fileName), longName.substr(0, 259));

    component.SetFileName("");
    EXPECT_STREQ(component.GetRequest().fileName, "");
    EXPECT_EQ(component.GetRequest().values[2], 0u);

    const auto capture = [](void*) {};
    ScreenShotRequest* request = component.SetCaptureFunctions(capture, nullptr);
    EXPECT_EQ(request, &component.GetRequest());
    EXPECT_EQ(request->captureFunctions[0], +capture);
}

}  // namespace
}  // namespace rk::gfx
