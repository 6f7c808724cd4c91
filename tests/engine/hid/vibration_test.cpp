#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/hid/gamepad.h"
#include "engine/hid/gamepad_feature.h"
#include "engine/hid/vibration_controller.h"
#include "engine/hid/vibration_player.h"
#include "engine/hid/vibration_system.h"
#include "tests/engine/hid/hid_test_support.h"

namespace {

using rk::hid::VibrationKey;
using rk::hid::VibrationPlayer;
using rk::hid::VibrationRecord;
using rk::hid::VibrationTrack;

constexpr float kFrame = 1.0f / 60.0f;

// Builds vibration records the way a loaded resource holds them.
class VibrationData {
public:
    const VibrationTrack* Track(uint8_t channel, std::vector<VibrationKey> keys, uint8_t tangentMode = 0,
                                uint8_t before = 0, uint8_t after = 0) {
        auto& stored = keys_.emplace_back(std::move(keys));
        auto& pointers = keyPointers_.emplace_back();
        for (const VibrationKey& key : stored) pointers.push_back(&key);
        return &tracks_.emplace_back(VibrationTrack{channel, tangentMode, before, after,
                                                    static_cast<int32_t>(stored.size()), pointers.data()});
    }
    const VibrationRecord* Record(const char* name, uint8_t priority, std::vector<const VibrationTrack*> tracks,
                                  uint8_t mix = 0, uint8_t loop = 0) {
        auto& stored = trackPointers_.emplace_back(std::move(tracks));
        return &records_.emplace_back(VibrationRecord{name, priority, static_cast<int8_t>(stored.size()), loop, mix,
                                                      {}, stored.data()});
    }

private:
    std::deque<std::vector<VibrationKey>> keys_;
    std::deque<std::vector<const VibrationKey*>> keyPointers_;
    std::deque<VibrationTrack> tracks_;
    std::deque<std::vector<const VibrationTrack*>> trackPointers_;
    std::deque<VibrationRecord> records_;
};

VibrationKey Key(float time, float value, uint8_t interpolation = 0, float inTime = 0, float inValue = 0,
                 float outTime = 0, float outValue = 0) {
    return VibrationKey{time, value, 0, interpolation, {}, inTime, inValue, outTime, outValue};
}

float ValueAt(const VibrationTrack& track, float time) {
    rk::hid::VibrationTrackState state;
    state.keyCursor = VibrationPlayer::PlaceCursor(track, time);
    return VibrationPlayer::EvaluateTrack(track, &state, time, 1.0f);
}

struct CurveCase {
    const char* name;
    float time;
    float expected;
};

class CurveTest : public ::testing::TestWithParam<CurveCase> {
protected:
    VibrationData data;
    const VibrationTrack* Get(const std::string& name) {
        if (name == "linear") return data.Track(0, {Key(0.0f, 0.0f), Key(1.0f, 1.0f), Key(2.0f, 0.5f)});
        if (name == "step") return data.Track(0, {Key(0.0f, 0.25f, 1), Key(1.0f, 0.75f, 1)}, 1);
        if (name == "hermite")  // flat tangents: smoothstep between the keys
            return data.Track(0, {Key(0.0f, 0.0f, 2, 1, 0, 1, 0), Key(1.0f, 1.0f, 2, 1, 0, 1, 0)}, 1);
        if (name == "overshoot")  // arriving from above pushes the curve past 1 before clamping
            return data.Track(0, {Key(0.0f, 0.0f, 2, 1, 0, 1, 0), Key(1.0f, 1.0f, 2, 1, -4, 1, 0)}, 1);
        if (name == "extend") return data.Track(0, {Key(1.0f, 0.5f), Key(2.0f, 0.75f)}, 0, 1, 1);
        return data.Track(0, {Key(0.0f, 0.9f)});  // one key
    }
};

TEST_P(CurveTest, ValueAtSampledTime) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(ValueAt(*Get(c.name), c.time), c.expected, 1e-5) << c.name << " at " << c.time;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CurveTest,
    ::testing::Values(CurveCase{"linear", 0.0f, 0.0f}, CurveCase{"linear", 0.25f, 0.25f},
                      CurveCase{"linear", 1.0f, 1.0f}, CurveCase{"linear", 1.5f, 0.75f},
                      CurveCase{"linear", 3.0f, 0.5f}, CurveCase{"step", 0.0f, 0.25f},
                      CurveCase{"step", 0.999f, 0.25f}, CurveCase{"step", 1.0f, 0.25f},
                      CurveCase{"step", 1.5f, 0.75f}, CurveCase{"hermite", 0.25f, 0.15625f},
                      CurveCase{"hermite", 0.5f, 0.5f}, CurveCase{"hermite", 0.75f, 0.84375f},
                      CurveCase{"overshoot", 0.75f, 1.0f}, CurveCase{"extend", 0.0f, 0.25f},
                      CurveCase{"extend", 0.5f, 0.375f}, CurveCase{"extend", 3.0f, 1.0f},
                      CurveCase{"single", 0.0f, 0.0f}));

TEST(VibrationPlayerTest, OnceStopsInTheFrameItsTimeReachesTheEnd) {
    VibrationData data;
    const VibrationRecord* record = data.Record("Short", 10, {data.Track(0, {Key(0, 1), Key(0.5f, 1)})});
    VibrationPlayer player;
    player.Setup(record, 1, false);
    player.BuildTracks();
    constexpr float kStep = 0.125f;
    player.Update(kStep);  // starts, does not advance
    EXPECT_EQ(player.GetState(), VibrationPlayer::State::kPlaying);
    EXPECT_EQ(player.GetTime(), 0.0f);
    int frames = 0;
    while (player.GetState() == VibrationPlayer::State::kPlaying && frames < 100) {
        player.Update(kStep);
        ++frames;
    }
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(player.GetPriority(), 255);
}

TEST(VibrationPlayerTest, PauseOnStoppedIsIgnoredAndResumeDoesNotAdvance) {
    VibrationData data;
    const VibrationRecord* record = data.Record("Long", 10, {data.Track(0, {Key(0, 1), Key(5, 1)})});
    VibrationPlayer player;
    player.Setup(record, 1, false);
    player.BuildTracks();
    player.Update(kFrame);
    player.Update(kFrame);
    player.RequestPause(true);
    player.Update(kFrame);
    EXPECT_EQ(player.GetState(), VibrationPlayer::State::kPaused);
    const float time = player.GetTime();
    player.RequestPause(false);
    player.Update(kFrame);
    EXPECT_EQ(player.GetState(), VibrationPlayer::State::kPlaying);
    EXPECT_EQ(player.GetTime(), time);
    player.RequestStop();
    player.Update(kFrame);
    player.RequestPause(true);
    player.Update(kFrame);
    EXPECT_EQ(player.GetState(), VibrationPlayer::State::kStopped);
}

class VibrationControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        hid.backend.ConnectPad(0);
        hid.Frame();
        pad = hid.manager->GetGamepad(0);
        controller = pad->GetVibrationController();
    }
    void Load(const VibrationRecord* record) { hid.manager->GetVibrationSystem()->AddVibration(record); }
    const VibrationRecord* Constant(const char* name, uint8_t priority, uint8_t channel, float level,
                                    uint8_t mix = 0) {
        return data.Record(name, priority, {data.Track(channel, {Key(0, level), Key(10, level)})}, mix);
    }
    const platform::input::VirtualInputBackend::Rumble& Motors() { return hid.backend.GetRumble(0); }

    test::HidFixture hid;
    VibrationData data;
    rk::hid::Gamepad* pad = nullptr;
    rk::hid::VibrationController* controller = nullptr;
};

TEST_F(VibrationControllerTest, LowerPriorityValueWinsAndTheOtherTakesOverWhenItStops) {
    Load(Constant("Weak", 20, 0, 0.25f));
    Load(data.Record("Strong", 10, {data.Track(0, {Key(0, 0.5f), Key(0.125f, 0.5f)})}));
    rk::hid::VibrationHandle strong;
    controller->Play("Weak", 1, nullptr);
    controller->Play("Strong", 0, &strong);
    hid.Frame(0.125f);
    EXPECT_EQ(Motors().lowFrequency, 32767);
    EXPECT_TRUE(controller->IsPlaying(strong.id));
    hid.Frame(0.125f);
    EXPECT_FALSE(controller->IsPlaying(strong.id));
    EXPECT_EQ(Motors().lowFrequency, 16383);
}

TEST_F(VibrationControllerTest, EqualPriorityLaterWinsUnlessTheEarlierMixes) {
    Load(Constant("Low", 10, 0, 0.5f, 0));
    Load(Constant("High", 10, 1, 1.0f, 0));
    Load(Constant("LowMix", 10, 0, 0.5f, 1));
    controller->Play("Low", 1, nullptr);
    controller->Play("High", 1, nullptr);
    hid.Frame();
    EXPECT_EQ(Motors().lowFrequency, 0);
    EXPECT_EQ(Motors().highFrequency, 65535);
    controller->StopAll(true);
    controller->Play("LowMix", 1, nullptr);
    controller->Play("High", 1, nullptr);
    hid.Frame();
    EXPECT_EQ(Motors().lowFrequency, 32767);
    EXPECT_EQ(Motors().highFrequency, 65535);
}

TEST_F(VibrationControllerTest, StopAllNowTurnsTheMotorsOffInTheSameCall) {
    Load(Constant("Buzz", 10, 1, 1.0f));
    controller->Play("Buzz", 1, nullptr);
    hid.Frame();
    EXPECT_EQ(Motors().highFrequency, 65535);
    controller->StopAll(true);
    EXPECT_EQ(Motors().highFrequency, 0);
    EXPECT_EQ(controller->GetPlayerCount(), 0u);
}

TEST_F(VibrationControllerTest, PausedWinnerPausesTheMotorsEveryFrame) {
    Load(Constant("Buzz", 10, 1, 1.0f));
    controller->Play("Buzz", 1, nullptr);
    hid.Frame();
    rk::hid::PauseAllPadVibrations(true);
    hid.Frame();
    EXPECT_EQ(Motors().highFrequency, 0);
    const uint32_t sends = Motors().sends;
    hid.Frame();
    EXPECT_EQ(Motors().sends, sends + 1);
    rk::hid::PauseAllPadVibrations(false);
    hid.Frame();
    EXPECT_EQ(Motors().highFrequency, 65535);
}

TEST_F(VibrationControllerTest, UnknownNamesLeaveTheHandleAndIdsWrapAfterTenThousand) {
    rk::hid::VibrationHandle handle{nullptr, 77};
    controller->Play("Missing", 0, &handle);
    EXPECT_EQ(handle.id, 77u);
    Load(Constant("Tick", 10, 0, 0.1f));
    for (int i = 0; i < 10000; ++i) controller->Play("Tick", 0, nullptr);
    controller->Play("Tick", 0, &handle);
    EXPECT_EQ(handle.id, 0u);
    controller->Play("Tick", 0, &handle);
    EXPECT_EQ(handle.id, 1u);
    controller->StopAll(true);
}

TEST_F(VibrationControllerTest, ResourcesAddNamesFirstComerKeepsThem) {
    const VibrationRecord* first = Constant("Same", 10, 0, 0.5f);
    const VibrationRecord* second = Constant("Same", 5, 0, 0.5f);
    const VibrationRecord* records[] = {first, second};
    rk::hid::VibrationResourceRoot root{};
    root.count = 2;
    root.records = records;
    rk::hid::VibrationSystem& system = *hid.manager->GetVibrationSystem();
    system.OnVibrationsLoaded(root);
    EXPECT_EQ(system.FindVibration("Same"), first);
    system.OnVibrationsUnloaded(root);
    EXPECT_EQ(system.FindVibration("Same"), nullptr);
}

}  // namespace
