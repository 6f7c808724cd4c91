// The collision world on a game with real objects and the message queue: a scripted pointer
// moves, presses and releases over polygon shapes; each test reads the messages the objects
// received, in delivery order.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/message/message_manager.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/framework/input/pointer_block.h"
#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_collision_world.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/collision/ui_shape.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace rk::ui {
namespace {

constexpr uint32_t kView = 100;  // a square view: pixel p is normalised p / 100
constexpr float kFrame = 1.0f / 60.0f;

struct Log {
    std::vector<std::string> lines;
};

// Records the pointer messages it receives as "name:id".
class RecordingObject final : public rk::game::GameObject {
public:
    RecordingObject(qel::fnd::IAllocator* allocator, Log* log, std::string name)
        : GameObject(allocator), log_(log), name_(std::move(name)) {}
    bool OnMessage(rk::fnd::Message& message) override {
        char id[8];
        std::snprintf(id, sizeof(id), "%x", message.GetId());
        log_->lines.push_back(name_ + ":" + id);
        return true;
    }

private:
    Log* log_;
    std::string name_;
};

// A pointer the test moves by hand.
class ScriptedPointer final : public UIPointerDevice {
public:
    [[nodiscard]] uint8_t GetDeviceType() const override { return type; }
    bool GetCursorPosition(UIPoint* out) const override {
        // A touch-like pointer has a position only while it touches.
        if (type == 0 && !down) return false;
        *out = position;
        return true;
    }
    [[nodiscard]] float GetPrimaryButton() const override { return down ? 1.0f : 0.0f; }

    uint8_t type = 1;
    UIPoint position{-50.0f, -50.0f};
    bool down = false;
};

class CollisionWorldTest : public test::UiGameWorld {
protected:
    void SetUp() override {
        test::UiGameWorld::SetUp();
        world_ = static_cast<UICollisionWorld*>(
            rk::game::GameServiceClass::Instantiate(UICollisionWorld::GetStaticClass(), &heap_));
        ASSERT_NE(world_, nullptr);
        game_->AddService(world_);
        world_->SetPointerDevice(&pointer_);
        world_->SetViewSize(kView, kView);
    }

    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        game_->RemoveService(world_);
        test::UiGameWorld::TearDown();
    }

    // An object with a collider holding one square shape of the given pixel corners.
    GOCUICollider* AddSquare(const std::string& name, float x0, float y0, float x1, float y1, uint32_t priority = 0) {
        auto* object = new (&heap_) RecordingObject(&heap_, &log_, name);
        game_->AddGameObject(object);
        auto* collider = static_cast<GOCUICollider*>(GOCUICollider::Create(&heap_));
        EXPECT_TRUE(object->AddComponent(collider));
        const UIPoint square[4] = {{x0 / kView, y0 / kView}, {x0 / kView, y1 / kView},
                                   {x1 / kView, y1 / kView}, {x1 / kView, y0 / kView}};
        collider->AddPolygonShape(priority, square, 4);
        return collider;
    }

    // One frame: the world steps and the queued messages are delivered; returns them.
    std::vector<std::string> Step(float seconds = kFrame) {
        world_->Update(seconds);
        rk::fnd::MessageManager::GetInstance()->DispatchMessages();
        std::vector<std::string> taken;
        taken.swap(log_.lines);
        return taken;
    }

    void MoveTo(float x, float y) { pointer_.position = {x, y}; }

    UICollisionWorld* world_ = nullptr;
    ScriptedPointer pointer_;
    Log log_;
};

using Lines = std::vector<std::string>;

TEST_F(CollisionWorldTest, HoverPressAndTapReachTheOwnerInOrder) {
    AddSquare("a", 10, 10, 40, 40);
    AddSquare("b", 60, 10, 90, 40);
    EXPECT_EQ(rk::fw::GetPointerBlockSource(), world_);

    MoveTo(20, 20);
    EXPECT_EQ(Step(), (Lines{"a:605"}));
    EXPECT_EQ(Step(), Lines{}) << "staying over a shape says nothing more";
    pointer_.down = true;
    EXPECT_EQ(Step(), (Lines{"a:600"}));
    pointer_.down = false;
    EXPECT_EQ(Step(), (Lines{"a:603"}));

    // Leaving one shape for another: the first hears it left before the second is entered.
    MoveTo(70, 20);
    EXPECT_EQ(Step(), (Lines{"a:606", "b:605"}));
    MoveTo(50, 20);
    EXPECT_EQ(Step(), (Lines{"b:606"}));
}

struct TapCase {
    const char* what;
    int heldFrames;   // frames of 0.1 s between press and release
    float dragPixels;  // moved while held
    bool tap;
};

class TapTest : public CollisionWorldTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTest, ReleaseCountsAsATapOnlyQuicklyAndNearThePress) {
    const TapCase& c = GetParam();
    AddSquare("a", 0, 0, 100, 100);
    MoveTo(30, 30);
    (void)Step(0.1f);
    pointer_.down = true;
    EXPECT_EQ(Step(0.1f), (Lines{"a:600"}));
    for (int i = 0; i < c.heldFrames; ++i) {
        MoveTo(30 + c.dragPixels * static_cast<float>(i + 1) / static_cast<float>(c.heldFrames), 30);
        EXPECT_EQ(Step(0.1f), Lines{});
    }
    pointer_.down = false;
    EXPECT_EQ(Step(0.1f), c.tap ? Lines{"a:603"} : Lines{}) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TapTest,
    ::testing::Values(TapCase{"quick and still", 1, 0.0f, true}, TapCase{"moved 9.9 pixels", 2, 9.9f, true},
                      TapCase{"moved 10 pixels", 2, 10.0f, false}, TapCase{"moved 12 pixels", 2, 12.0f, false},
                      TapCase{"held 0.4 s", 4, 0.0f, true}, TapCase{"held 0.6 s", 6, 0.0f, false}));

TEST_F(CollisionWorldTest, ATouchPointerHoversOnlyWhileItTouches) {
    pointer_.type = 0;
    AddSquare("a", 10, 10, 40, 40);
    MoveTo(20, 20);
    EXPECT_EQ(Step(), Lines{});
    pointer_.down = true;
    EXPECT_EQ(Step(), (Lines{"a:605", "a:600"}));
    pointer_.down = false;
    EXPECT_EQ(Step(), (Lines{"a:603"}));
}

TEST_F(CollisionWorldTest, APressTooSoonAfterAReleaseIsSeenOnlyOnceTheDelayHasRunOut) {
    AddSquare("a", 0, 0, 100, 100);
    MoveTo(30, 30);
    pointer_.down = true;
    EXPECT_EQ(Step(0.05f), (Lines{"a:605", "a:600"}));
    pointer_.down = false;
    EXPECT_EQ(Step(0.05f), (Lines{"a:603"}));
    pointer_.down = true;
    EXPECT_EQ(Step(0.1f), Lines{}) << "0.1 s after the release";
    EXPECT_FALSE(world_->GetPointer().IsHeld());
    EXPECT_EQ(Step(0.06f), (Lines{"a:600"})) << "just past 0.15 s after the release: a fresh press";
    EXPECT_TRUE(world_->GetPointer().IsHeld());
}

TEST_F(CollisionWorldTest, AHeldLockSilencesThePointerUntilItIsLetGo) {
    AddSquare("a", 10, 10, 40, 40);
    MoveTo(20, 20);
    EXPECT_EQ(Step(), (Lines{"a:605"}));

    UIObjectDataRef token = rk::fw::GetPointerBlockSource()->AcquirePointerBlock();
    EXPECT_FALSE(world_->IsUnlocked());
    EXPECT_EQ(Step(), (Lines{"a:606"}));
    pointer_.down = true;
    EXPECT_EQ(Step(), Lines{});
    pointer_.down = false;
    EXPECT_EQ(Step(), Lines{}) << "no tap while locked";

    token.reset();
    EXPECT_EQ(Step(), (Lines{"a:605"})) << "the first frame after the last holder let go";
    EXPECT_TRUE(world_->IsUnlocked());
}

TEST_F(CollisionWorldTest, InputStaysLockedWhileAnyTokenIsHeldElsewhere) {
    UIObjectDataRef first = world_->Lock();
    UIObjectDataRef second = world_->AcquirePointerBlock();
    (void)Step();
    EXPECT_FALSE(world_->IsUnlocked());
    first.reset();
    (void)Step();
    EXPECT_FALSE(world_->IsUnlocked());
    second.reset();
    (void)Step();
    EXPECT_TRUE(world_->IsUnlocked());

    // Taking and dropping tokens over and over between two updates keeps one at most.
    for (int i = 0; i < 100; ++i) static_cast<void>(world_->Lock());
    EXPECT_LE(world_->GetLockCount(), 1u);
    (void)Step();
    EXPECT_TRUE(world_->IsUnlocked());
}

// With the layouts' size set, the pointer is read through the fit that shows a 16:9 layout in
// the square view: 100 x 56 pixels from y 22, bars above and below.
TEST_F(CollisionWorldTest, ThePointerFollowsTheLayoutsFitIntoTheView) {
    world_->SetLayoutSize(1280.0f, 720.0f);
    AddSquare("a", 10, 10, 40, 40);  // in layout units: 0.1 to 0.4 of its width and height
    MoveTo(20, 20);
    EXPECT_EQ(Step(), Lines{}) << "pixel row 20 is the bar above the layout";
    MoveTo(20, 22 + 0.25f * 56);
    EXPECT_EQ(Step(), (Lines{"a:605"}));
    EXPECT_NEAR(world_->GetNormalisedPointer().y, 0.25f, 0.01f);
    MoveTo(20, 22 + 0.5f * 56);
    EXPECT_EQ(Step(), (Lines{"a:606"}));
}

TEST_F(CollisionWorldTest, HigherPriorityIsTestedFirstAndTheLaterOfEqualPriorities) {
    AddSquare("low", 0, 0, 100, 100, 1);
    GOCUICollider* high = AddSquare("high", 0, 0, 100, 100, 3);
    AddSquare("later-low", 0, 0, 100, 100, 1);
    MoveTo(50, 50);
    EXPECT_EQ(Step(), (Lines{"high:605"}));
    high->SetEnabled(false);
    EXPECT_EQ(Step(), (Lines{"high:606", "later-low:605"}));
}

TEST_F(CollisionWorldTest, DisabledShapesAndCollidersAreNotHit) {
    GOCUICollider* top = AddSquare("top", 0, 0, 100, 100, 2);
    GOCUICollider* under = AddSquare("under", 0, 0, 100, 100, 1);
    MoveTo(50, 50);
    top->SetEnabled(false);
    EXPECT_EQ(Step(), (Lines{"under:605"}));
    under->GetShapes()[0]->SetEnabled(false);
    EXPECT_EQ(Step(), (Lines{"under:606"}));
    top->SetEnabled(true);
    EXPECT_EQ(Step(), (Lines{"top:605"}));
}

TEST_F(CollisionWorldTest, RemovingTheHoveredShapeDropsItSilentlyAndTwiceChangesNothing) {
    GOCUICollider* collider = AddSquare("a", 0, 0, 100, 100);
    MoveTo(50, 50);
    EXPECT_EQ(Step(), (Lines{"a:605"}));
    UIShape* shape = collider->GetShapes()[0];
    shape->AddRef();
    collider->RemoveShape(shape);
    EXPECT_EQ(world_->GetHovered(), nullptr);
    EXPECT_TRUE(world_->GetShapes().empty());
    EXPECT_EQ(shape->GetReferenceCount(), 1u);
    collider->RemoveShape(shape);
    EXPECT_EQ(shape->GetReferenceCount(), 1u);
    shape->Release();
    EXPECT_EQ(Step(), Lines{});
}

TEST_F(CollisionWorldTest, AnObjectThatGoesAwayTakesItsShapesOutOfTheWorld) {
    AddSquare("a", 0, 0, 100, 100);
    MoveTo(50, 50);
    EXPECT_EQ(Step(), (Lines{"a:605"}));
    game_->KillAllGameObjects();
    game_->RemoveKilledObjects();
    EXPECT_TRUE(world_->GetShapes().empty());
    EXPECT_EQ(world_->GetHovered(), nullptr);
    EXPECT_EQ(Step(), Lines{});
}

}  // namespace
}  // namespace rk::ui
