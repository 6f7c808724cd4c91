#include "engine/framework/app/application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/app/framework_module.h"
#include "engine/framework/run/framework_context.h"
#include "engine/framework/window/event_dispatcher.h"
#include "tests/engine/core/config/counting_allocator.h"

namespace {

using rk::fw::Application;
using rk::fw::ApplicationListener;

std::vector<std::string> g_ends;

class NamedListener final : public ApplicationListener {
public:
    explicit NamedListener(const char* name) : name_(name) {}
    void OnApplicationEnd(Application*) override { g_ends.push_back(name_); }

private:
    const char* name_;
};

rk::fw::FrameworkModule* MakeModule(qel::fnd::IAllocator* allocator) {
    return new (allocator) rk::fw::FrameworkModule(allocator);
}
rk::fw::FrameworkModule* MakeNothing(qel::fnd::IAllocator*) { return nullptr; }
const rk::fw::ModuleTypeRecord kFirst{"first", &MakeModule};
const rk::fw::ModuleTypeRecord kSecond{"second", &MakeModule};
const rk::fw::ModuleTypeRecord kMissing{"missing", &MakeNothing};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_ends.clear();
        context.SetEventDispatcher(new (&allocator) rk::fw::EventDispatcher(&allocator));
    }

    test::CountingAllocator allocator;
    rk::fw::FrameworkContext context{&allocator, nullptr};
};

TEST_F(ApplicationTest, ListenersAreToldOfTheEndAndRemovalMovesTheLastIntoTheHole) {
    NamedListener a("a"), b("b"), c("c"), stranger("stranger");
    {
        Application application(&allocator, &context);
        application.AddListener(&a);
        application.AddListener(&b);
        application.AddListener(&c);
        application.RemoveListener(&stranger);
        EXPECT_EQ(application.GetListenerCount(), 3u);
        application.RemoveListener(&a);
        EXPECT_EQ(Application::GetInstance(), &application);
    }
    EXPECT_EQ(g_ends, (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ(Application::GetInstance(), nullptr);
}

TEST_F(ApplicationTest, HandlerPartsAreRegisteredForTheApplicationsLife) {
    {
        Application application(&allocator, &context);
        EXPECT_EQ(context.GetEventDispatcher()->GetKeyHandlerCount(), 1u);
        EXPECT_EQ(context.GetEventDispatcher()->GetMouseHandlerCount(), 1u);
        EXPECT_EQ(application.Update(), 0);  // the base ends the loop at once
    }
    EXPECT_EQ(context.GetEventDispatcher()->GetKeyHandlerCount(), 0u);
}

TEST_F(ApplicationTest, RequestExitStoresTheCodeInTheContext) {
    Application::RequestExit(3);  // no application: nothing happens
    EXPECT_EQ(context.exitCode, -1);
    Application application(&allocator, &context);
    Application::RequestExit(3);
    EXPECT_EQ(context.exitCode, 3);
}

TEST_F(ApplicationTest, ModulesAreFoundByTheirTypeRecord) {
    Application application(&allocator, &context);
    {
        rk::fw::ModuleList list(&allocator);
        rk::fw::FrameworkModule* first = list.AddModule(kFirst);
        EXPECT_EQ(list.AddModule(kMissing), nullptr);
        list.AddModule(kSecond);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetTypeRecord(), &kFirst);
        EXPECT_EQ(first->GetReferenceCount(), 1u);
        application.TakeModules(list);
        EXPECT_EQ(list.Count(), 0u);
    }
    ASSERT_EQ(application.GetModules().Count(), 2u);
    EXPECT_EQ(application.FindModule(&kSecond), application.GetModules()[1]);
    EXPECT_EQ(application.FindModule(&kMissing), nullptr);
    application.ReleaseModules();
    EXPECT_TRUE(application.GetModules().IsEmpty());
}

}  // namespace
