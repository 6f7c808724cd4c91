// A steady frame of a UI screen (input, elements, layout animation, drawing by the UI
// manager on the GL device) allocates nothing: neither through the global operator new,
// counted for the whole program, nor from the engine heap the game's objects live on.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/ui/element/ui_button_element.h"
#include "engine/ui/element/ui_group_element.h"
#include "tests/engine/ui/manager/ui_screen_frames.h"
#include "tests/support/allocation_counter.h"

namespace rk::ui {
namespace {

// One whole cycle of the menu's key presses: down, then back up.
constexpr uint32_t kCycle = 2 * test::UiMenuScreenFrame::kFramesPerMove;

struct FrameAllocations {
    uint64_t globalNew = 0;
    uint64_t engineHeap = 0;
};

template <class Frame>
class UiFrameAllocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* why = "";
        ASSERT_TRUE(screen_.Prepare(&why)) << why;
        // The first cycle grows what every later one reuses (animation queues, copies of
        // lists walked).
        for (uint32_t i = 0; i < kCycle; ++i) screen_.Frame();
    }

    // What `frames` further frames allocate, with a look after every one.
    template <class Look>
    FrameAllocations CountFrames(uint32_t frames, Look look) {
        const uint64_t globalBefore = test_support::GlobalNewCount();
        const uint64_t heapBefore = screen_.EngineHeapRequests();
        for (uint32_t i = 0; i < frames; ++i) {
            screen_.Frame();
            look();
        }
        return {test_support::GlobalNewCount() - globalBefore, screen_.EngineHeapRequests() - heapBefore};
    }

    Frame screen_;
};

using MenuFrameAllocationTest = UiFrameAllocationTest<test::UiMenuScreenFrame>;
using LayoutFrameAllocationTest = UiFrameAllocationTest<test::UiLayoutScreenFrame>;

// Whether a layer's looping animation wrapped around during the frames looked at.
class LoopWatch {
public:
    explicit LoopWatch(const LayerController* layer) : layer_(layer), last_(layer->GetFrame()) {}
    void operator()() {
        const float now = layer_->GetFrame();
        wrapped_ = wrapped_ || now < last_;
        last_ = now;
    }
    [[nodiscard]] bool Wrapped() const { return wrapped_; }

private:
    const LayerController* layer_;
    float last_;
    bool wrapped_ = false;
};

TEST_F(MenuFrameAllocationTest, ARestingHighlightAllocatesNothing) {
    screen_.SetMoving(false);
    for (uint32_t i = 0; i < kCycle; ++i) screen_.Frame();
    const UIGroupElement* menu = screen_.GetComposition()->GetElements().at(0);
    const auto* selected = static_cast<const UIButtonElement*>(menu->GetItems().at(static_cast<size_t>(menu->GetSelected())));
    ASSERT_TRUE(selected->GetController()->IsCurrentAnimation("act_loop"));
    LoopWatch highlight(selected->GetController());

    const FrameAllocations made = CountFrames(kCycle, [&] { highlight(); });
    ASSERT_TRUE(highlight.Wrapped()) << "the highlight's loop did not play";
    EXPECT_EQ(made.globalNew, 0u);
    EXPECT_EQ(made.engineHeap, 0u);
}

TEST_F(MenuFrameAllocationTest, MovingTheHighlightAllocatesNothing) {
    const UIGroupElement* menu = screen_.GetComposition()->GetElements().at(0);
    bool wentDown = false;
    bool cameBack = false;
    constexpr uint32_t kCycles = 2;
    const FrameAllocations made = CountFrames(kCycles * kCycle, [&] {
        wentDown = wentDown || menu->GetSelected() == 1;
        cameBack = cameBack || (wentDown && menu->GetSelected() == 0);
    });
    ASSERT_TRUE(wentDown && cameBack) << "the keys did not move the highlight";
    // At every move the button left and the button reached each end a sequence, whose end
    // their object hears by a posted message; the queue copies them into blocks it kept
    // from the messages of the first cycle.
    EXPECT_EQ(made.engineHeap, 0u);
    EXPECT_EQ(made.globalNew, 0u);
}

TEST_F(LayoutFrameAllocationTest, PlayingALoopingLayerAllocatesNothing) {
    LoopWatch loop(screen_.GetLayer());
    const FrameAllocations made = CountFrames(kCycle, [&] { loop(); });
    ASSERT_TRUE(loop.Wrapped()) << "the layer did not loop";
    EXPECT_EQ(made.globalNew, 0u);
    EXPECT_EQ(made.engineHeap, 0u);
}

}  // namespace
}  // namespace rk::ui
