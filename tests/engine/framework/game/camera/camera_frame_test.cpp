#include "engine/framework/game/camera/camera_frame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/framework/game/camera/camera_controller.h"
#include "engine/framework/game/camera/camera_messages.h"
#include "tests/engine/framework/game/game_test_support.h"

namespace app_cmn::camera {
namespace {

using ::testing::ElementsAre;
using rk::game::test::EventLog;

constexpr float kHalfPi = 1.5707964f;

void ExpectVector(const qel::math::Vector4& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

struct ViewCase {
    float yaw, pitch, roll;
    float eye[3];
    float up[3];
};
class CameraViewTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(CameraViewTest, ParametersGiveEyeTargetAndUp) {
    CameraParameter p;
    p.yaw = GetParam().yaw;
    p.pitch = GetParam().pitch;
    p.roll = GetParam().roll;
    const CameraView view = ComputeCameraView(p);
    ExpectVector(view.target, 0, 0, 0);
    ExpectVector(view.eye, GetParam().eye[0], GetParam().eye[1], GetParam().eye[2]);
    ExpectVector(view.up, GetParam().up[0], GetParam().up[1], GetParam().up[2]);
}

INSTANTIATE_TEST_SUITE_P(Table, CameraViewTest,
                         ::testing::Values(ViewCase{0, 0, 0, {0, 0, 5}, {0, 1, 0}},
                                           ViewCase{kHalfPi, 0, 0, {5, 0, 0}, {0, 1, 0}},
                                           ViewCase{0, 0, kHalfPi, {0, 0, 5}, {-1, 0, 0}}));

TEST(CameraViewEdgeTest, LookingAlongTheUpVectorStillGivesAnUpAtRightAngles) {
    CameraParameter p;
    p.pitch = kHalfPi;  // straight down: the requested up is parallel to the view
    const CameraView view = ComputeCameraView(p);
    ExpectVector(view.eye, 0, 5, 0);
    const qel::math::Vector4 forward = qel::math::SafeNormalize(qel::math::Subtract3(view.target, view.eye));
    EXPECT_FALSE(std::isnan(view.up.x) || std::isnan(view.up.y) || std::isnan(view.up.z));
    EXPECT_NEAR(qel::math::Length(view.up), 1.0f, 1e-5f);
    EXPECT_NEAR(qel::math::Dot3(view.up, forward), 0.0f, 1e-5f);
}

TEST(CameraViewTest2, OffsetsMoveEyeAndTarget) {
    CameraParameter p;
    p.basePosition = {1, 0, 0, 0};
    p.baseOffset = {0, 2, 0, 0};
    p.targetOffset = {0, 0, -1, 0};
    p.useEyeOffset = 1;
    p.eyeOffset = {0, 0, 3, 0};
    const CameraView view = ComputeCameraView(p);
    ExpectVector(view.target, 1, 2, -1);
    ExpectVector(view.eye, 1, 2, 3);
}

class LoggingController : public CameraController {
public:
    LoggingController(qel::fnd::IAllocator* allocator, EventLog* log, std::string tag, float distance)
        : CameraController(allocator), log_(log), tag_(std::move(tag)) {
        GetParameter().distance = distance;
    }
    bool OnMessage(rk::fnd::Message& message) override { return message.GetId() == takes; }
    void OnActivate() override { log_->Add("activate " + tag_); }
    void OnDeactivate() override { log_->Add("deactivate " + tag_); }
    void Reset() override { log_->Add("reset " + tag_); }
    uint32_t takes = 0;

private:
    EventLog* log_;
    std::string tag_;
};

// Moves the distance from one side to the other over `steps` updates.
class LinearBlend : public CameraInterpolator {
public:
    LinearBlend(qel::fnd::IAllocator* allocator, int steps) : CameraInterpolator(allocator), steps_(steps) {}
    void Update(float) override { ++done_; }
    bool Interpolate(CameraParameter* out, const CameraParameter& from, const CameraParameter& to) override {
        const float t = static_cast<float>(done_) / static_cast<float>(steps_);
        *out = to;
        out->distance = from.distance + (to.distance - from.distance) * t;
        return done_ >= steps_;
    }

private:
    int steps_;
    int done_ = 0;
};

class ViewListener : public CameraFrame::Listener {
public:
    void OnStart(const CameraProjection& projection) override { started = projection.fovy; }
    void OnUpdate(const qel::math::Matrix44& matrix, const CameraProjection&) override {
        ++updates;
        last = matrix;
    }
    float started = 0.0f;
    int updates = 0;
    qel::math::Matrix44 last{};
};

class CameraFrameTest : public rk::game::test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        frame = new (&heap) CameraFrame(&heap);
        frame->SetListener(&listener);
        manager->AddGameObject(frame);
    }
    LoggingController* Controller(const std::string& tag, float distance) {
        return new (&heap) LoggingController(&heap, &log, tag, distance);
    }
    void Update(float dt = 1.0f) {
        rk::game::StepTiming timing;
        timing.deltaTime = dt;
        frame->Update(timing, 0);
    }
    bool Send(rk::fnd::Message& message) { return frame->ProcessMessage(message); }

    CameraFrame* frame = nullptr;
    ViewListener listener;
};

TEST_F(CameraFrameTest, StartTellsTheListenerTheDefaultProjection) {
    EXPECT_FLOAT_EQ(listener.started, 0.7853982f);
    Update();
    EXPECT_EQ(listener.updates, 1);
    ExpectVector(frame->GetView().eye, 0, 0, 5);
    EXPECT_NEAR(listener.last.m[3][2], -5.0f, 1e-5f) << "the view matrix moves the world by -eye";
}

TEST_F(CameraFrameTest, LaterPushOfEqualPriorityIsShown) {
    LoggingController* first = Controller("first", 5);
    LoggingController* second = Controller("second", 7);
    MsgPushCamera a(first, 10, nullptr);
    MsgPushCamera b(second, 10, nullptr);
    EXPECT_TRUE(Send(a));
    EXPECT_TRUE(Send(b));
    EXPECT_THAT(log.Take(), ElementsAre("activate first", "activate second", "deactivate first"));
    ASSERT_EQ(frame->GetEntries().Count(), 2u);
    EXPECT_EQ(frame->GetEntries()[0].controller, second);
    Update();
    EXPECT_FLOAT_EQ(frame->GetCurrent().distance, 7.0f);
}

TEST_F(CameraFrameTest, LowerPriorityPushWaitsUntilTheShownOneIsPopped) {
    LoggingController* high = Controller("high", 5);
    LoggingController* low = Controller("low", 9);
    frame->PushCamera(high, 20, nullptr);
    frame->PushCamera(low, 10, nullptr);
    EXPECT_THAT(log.Take(), ElementsAre("activate high"));
    auto* blend = new (&heap) LinearBlend(&heap, 2);
    frame->PopCamera(high, blend);
    EXPECT_THAT(log.Take(), ElementsAre("activate low", "deactivate high"));
    Update();
    EXPECT_FLOAT_EQ(frame->GetCurrent().distance, 7.0f) << "half way";
    Update();
    EXPECT_FLOAT_EQ(frame->GetCurrent().distance, 9.0f);
    EXPECT_EQ(frame->GetTree().GetRoot()->blend, nullptr) << "the finished blend collapsed";
    EXPECT_EQ(frame->GetEntries().Count(), 1u);
}

TEST_F(CameraFrameTest, BlendFromNothingStartsAtTheCurrentParameters) {
    auto* blend = new (&heap) LinearBlend(&heap, 4);
    frame->PushCamera(Controller("only", 9), 0, blend);
    Update();
    EXPECT_FLOAT_EQ(frame->GetCurrent().distance, 6.0f) << "from the default 5, a quarter of the way";
}

TEST_F(CameraFrameTest, FinishMessageEndsTheBlendAtOnce) {
    frame->PushCamera(Controller("a", 5), 0, nullptr);
    auto* blend = new (&heap) LinearBlend(&heap, 100);
    frame->PushCamera(Controller("b", 15), 0, blend);
    log.Take();
    MsgFinishCameraBlend finish;
    EXPECT_TRUE(Send(finish));
    EXPECT_THAT(log.Take(), ElementsAre("deactivate a"));
    Update();
    EXPECT_FLOAT_EQ(frame->GetCurrent().distance, 15.0f);
}

TEST_F(CameraFrameTest, ResetReachesEveryControllerUnlessOneTakesTheMessage) {
    LoggingController* a = Controller("a", 5);
    LoggingController* b = Controller("b", 5);
    frame->PushCamera(a, 2, nullptr);
    frame->PushCamera(b, 1, nullptr);
    log.Take();
    MsgResetCamera reset;
    EXPECT_TRUE(Send(reset));
    EXPECT_THAT(log.Take(), ElementsAre("reset a", "reset b"));
    b->takes = MsgResetCamera::kId;
    EXPECT_TRUE(Send(reset));
    EXPECT_TRUE(log.Take().empty()) << "a controller took it";
}

TEST_F(CameraFrameTest, NullControllersAndUnknownPopsChangeNothing) {
    MsgPushCamera push(nullptr, 1, nullptr);
    EXPECT_TRUE(Send(push));
    LoggingController* stranger = Controller("stranger", 1);
    stranger->AddRef();
    frame->PopCamera(stranger, nullptr);
    EXPECT_TRUE(frame->GetEntries().IsEmpty());
    EXPECT_TRUE(log.Take().empty());
    stranger->Release();
}

TEST_F(CameraFrameTest, RemovalFromTheGameLetsEveryControllerGo) {
    LoggingController* shown = Controller("shown", 1);
    frame->PushCamera(shown, 1, nullptr);
    frame->PushCamera(Controller("waiting", 1), 0, nullptr);
    log.Take();
    frame->Kill();
    EndStep();
    std::vector<std::string> lines = log.Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "deactivate shown"), 1);
}

}  // namespace
}  // namespace app_cmn::camera
