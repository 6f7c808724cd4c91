#include "engine/framework/window/event_dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/core/config/counting_allocator.h"

namespace {

using rk::fw::EventDispatcher;
using rk::fw::KeyEvent;
using rk::fw::KeyEventKind;
using rk::fw::MouseEvent;
using rk::fw::MouseEventKind;

std::vector<std::string> g_calls;

class Handler final : public rk::fw::KeyEventHandler, public rk::fw::MouseEventHandler {
public:
    explicit Handler(std::string name, bool consume = false, bool exclusive = false)
        : name_(std::move(name)), consume_(consume), exclusive_(exclusive) {}

    bool OnKeyDown(const KeyEvent&) override { return Note("down"); }
    bool OnKeyUp(const KeyEvent&) override { return Note("up"); }
    bool OnChar(const KeyEvent&) override { return Note("char"); }
    bool OnMouseMove(const MouseEvent&) override { return Note("move"); }
    bool OnMouseDown(const MouseEvent&) override { return Note("press"); }
    bool OnMouseUp(const MouseEvent&) override { return Note("release"); }
    bool OnMouseWheel(const MouseEvent&) override { return Note("wheel"); }
    bool IsExclusive() const override { return exclusive_; }

private:
    bool Note(const char* what) {
        g_calls.push_back(name_ + ":" + what);
        return consume_;
    }

    std::string name_;
    bool consume_;
    bool exclusive_;
};

class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }

    test::CountingAllocator allocator;
    EventDispatcher dispatcher{&allocator};
};

TEST_F(EventDispatcherTest, HandlersRunInPriorityOrderAndEqualPrioritiesInArrivalOrder) {
    Handler a("a"), b("b"), c("c"), d("d");
    dispatcher.AddKeyHandler(&a, 1);
    dispatcher.AddKeyHandler(&b, -3);
    dispatcher.AddKeyHandler(&c, 1);
    dispatcher.AddKeyHandler(&d, 0);
    dispatcher.DispatchKey(KeyEventKind::kDown, KeyEvent{});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:down", "d:down", "a:down", "c:down"}));
}

TEST_F(EventDispatcherTest, AConsumingOrExclusiveHandlerEndsTheWalk) {
    Handler first("first"), eater("eater", true), last("last");
    dispatcher.AddMouseHandler(&first, 0);
    dispatcher.AddMouseHandler(&eater, 1);
    dispatcher.AddMouseHandler(&last, 2);
    dispatcher.DispatchMouse(MouseEventKind::kWheel, MouseEvent{});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first:wheel", "eater:wheel"}));

    g_calls.clear();
    Handler exclusive("exclusive", false, true), tail("tail");
    dispatcher.AddKeyHandler(&exclusive, 0);
    dispatcher.AddKeyHandler(&tail, 1);
    dispatcher.DispatchChar(KeyEvent{});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"exclusive:char"}));
}

TEST_F(EventDispatcherTest, MouseKindsReachTheirOperations) {
    Handler h("h");
    dispatcher.AddMouseHandler(&h, 0);
    dispatcher.DispatchMouse(MouseEventKind::kMove, MouseEvent{});
    dispatcher.DispatchMouse(MouseEventKind::kDown, MouseEvent{});
    dispatcher.DispatchMouse(MouseEventKind::kUp, MouseEvent{});
    dispatcher.DispatchMouse(MouseEventKind::kWheel, MouseEvent{});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"h:move", "h:press", "h:release", "h:wheel"}));
}

TEST_F(EventDispatcherTest, RemovalKeepsTheOrderAndIgnoresStrangers) {
    Handler a("a"), b("b"), c("c"), stranger("stranger");
    dispatcher.AddKeyHandler(&a, 0);
    dispatcher.AddKeyHandler(&b, 0);
    dispatcher.AddKeyHandler(&c, 0);
    dispatcher.RemoveKeyHandler(&stranger);
    dispatcher.RemoveKeyHandler(&a);
    dispatcher.DispatchKey(KeyEventKind::kUp, KeyEvent{});
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:up", "c:up"}));
    EXPECT_EQ(dispatcher.GetKeyHandlerCount(), 2u);
}

}  // namespace
