#include "src/overlay/replay/obj_replay_playback_speed.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/framework/game/step_timing.h"
#include "src/overlay/replay/msg_replay_battle_history.h"
#include "src/system/win/input_win.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace Gumo::P2P {
namespace obj_replay_playback_speed_test {

constexpr float kFrame = 1.0f / 60.0f;

class FakeView final : public ReplayPlaybackView {
public:
    bool HasReplay() const override { return replay; }
    uint32_t GetSpeedIndex() const override { return speed; }
    uint8_t GetVersion() const override { return version; }
    bool IsEightPlayerTableReplay() const override { return false; }
    bool HasMatch() const override { return match; }
    bool IsMatchReady() const override { return ready; }
    bool IsMatchPlaying() const override { return playing; }
    bool IsMatchPlayEnded() const override { return false; }
    uint32_t GetPlayFrames() const override { return frames; }
    int32_t GetGameKind() const override { return kind; }

    bool replay = true;
    uint32_t speed = 3;
    uint8_t version = 12;
    bool match = true;
    bool ready = true;
    bool playing = false;
    uint32_t frames = 0;
    int32_t kind = 0;
};

class ObjReplayPlaybackSpeedTest : public rk::ui::test::UiGameWorld {
protected:
    ObjReplayPlaybackSpeed* Make() {
        auto* overlay = static_cast<ObjReplayPlaybackSpeed*>(ObjReplayPlaybackSpeed::Create(&heap_));
        overlay->SetView(&view_);
        game_->AddGameObject(overlay);
        return overlay;
    }

    void Frames(ObjReplayPlaybackSpeed* overlay, int count) {
        for (int i = 0; i < count; ++i) overlay->Update(rk::game::StepTiming{kFrame}, 1);
    }

    // Past the guide: play has started.
    ObjReplayPlaybackSpeed* MakeWatching() {
        ObjReplayPlaybackSpeed* overlay = Make();
        Frames(overlay, 1);
        view_.ready = false;
        view_.playing = true;
        Frames(overlay, 1);
        return overlay;
    }

    FakeView view_;
};

TEST(ObjReplayPlaybackSpeedTable, EverySpeedIndexHasItsRowAndNoneReadsPastTheTable) {
    struct Row {
        uint32_t index;
        const char* animation;
        const char* whole;
        const char* decimal;
    };
    const Row rows[] = {
        {0, "0.5", "0", "0"},  {1, "0.5", "0", "5"},  {2, "0.75", "0", "75"}, {3, "1.0", "1", "0"},
        {4, "1.5", "1", "5"},  {5, "2.0", "2", "0"},  {6, "2.5", "2", "5"},   {7, "3.0", "3", "0"},
        {8, "5.0", "5", "0"},  {9, "10.0", "10", "0"}, {10, "10.0", "10", "0"}, {255, "10.0", "10", "0"},
    };
    for (const Row& row : rows) {
        const ObjReplayPlaybackSpeed::SpeedRow& shown = ObjReplayPlaybackSpeed::GetSpeedRow(row.index);
        EXPECT_STREQ(shown.animation, row.animation) << row.index;
        EXPECT_STREQ(shown.whole, row.whole) << row.index;
        EXPECT_STREQ(shown.decimal, row.decimal) << row.index;
    }
}

TEST(ObjReplayPlaybackSpeedTable, GuideKeysFollowTheDeviceAndThePadKind) {
    EXPECT_EQ(ObjReplayPlaybackSpeed::GuideKey("replay_stop", 0), "replay_stop");
    EXPECT_EQ(ObjReplayPlaybackSpeed::GuideKey("replay_stop", ObjReplayPlaybackSpeed::kKeyboardDevice),
              "replay_stop_key");
    EXPECT_STREQ(ObjReplayPlaybackSpeed::GetPadKindKey(2), ObjReplayPlaybackSpeed::GetPadKindKey(3));
    EXPECT_STREQ(ObjReplayPlaybackSpeed::GetPadKindKey(6), "replay_info_pad6");
    EXPECT_STREQ(ObjReplayPlaybackSpeed::GetPadKindKey(99), "replay_info_pad6");
}

// The guide stays until play starts; then the overlay watches the speed.
TEST_F(ObjReplayPlaybackSpeedTest, TheGuideWaitsForPlayToStart) {
    ObjReplayPlaybackSpeed* overlay = Make();
    EXPECT_EQ(overlay->GetState(), ObjReplayPlaybackSpeed::State::kWait);
    Frames(overlay, 30);
    EXPECT_EQ(overlay->GetState(), ObjReplayPlaybackSpeed::State::kGuide);
    view_.ready = false;
    view_.playing = true;
    view_.frames = 3600 + 90;
    Frames(overlay, 1);
    EXPECT_EQ(overlay->GetState(), ObjReplayPlaybackSpeed::State::kWatch);
    EXPECT_EQ(overlay->GetTimeText(), "01:01.50");
}

TEST_F(ObjReplayPlaybackSpeedTest, WithoutAMatchTheGuideWaits) {
    view_.match = false;
    ObjReplayPlaybackSpeed* overlay = Make();
    Frames(overlay, 120);
    EXPECT_EQ(overlay->GetState(), ObjReplayPlaybackSpeed::State::kGuide);
    EXPECT_EQ(overlay->GetTimeText(), "00:00.00");
}

// The version byte reads as the league class it codes, as the replay lists show it: a tier
// and the level within it; without a replay there is no version to show.
TEST_F(ObjReplayPlaybackSpeedTest, TheVersionReadsAsTheReplaysLeagueClass) {
    struct Case {
        bool replay;
        uint8_t version;
        const char* tier;
        const char* level;
    };
    const Case cases[] = {
        {true, 16, "3", "1"}, {true, 12, "2", "10"}, {true, 2, "2", "0"},
        {true, 1, "1", ""},   {true, 0, "", ""},     {false, 16, "", ""},
    };
    for (const Case& c : cases) {
        view_.replay = c.replay;
        view_.version = c.version;
        ObjReplayPlaybackSpeed* overlay = Make();
        Frames(overlay, 1);
        EXPECT_EQ(overlay->GetVersionTexts().tier, c.tier) << int{c.version} << " replay " << c.replay;
        EXPECT_EQ(overlay->GetVersionTexts().level, c.level) << int{c.version} << " replay " << c.replay;
    }
}

// A change shows the speed for one second; a second change within it starts the second again.
TEST_F(ObjReplayPlaybackSpeedTest, ASpeedChangeShowsForOneSecondFromItsLastChange) {
    ObjReplayPlaybackSpeed* overlay = MakeWatching();
    view_.speed = 5;
    Frames(overlay, 1);
    EXPECT_EQ(overlay->GetState(), ObjReplayPlaybackSpeed::State::kSpeed);
    EXPECT_EQ(overlay->GetShownSpeedIndex(), 5u);
    Frames(overlay, 40);
    view_.speed = 9;
    Frames(overlay, 1);
    EXPECT_EQ(overlay->GetShownSpeedIndex(), 9u);
    EXPECT_EQ(overlay->GetSpeedTimer(), 0.0f);
    Frames(overlay, 59);
    EXPECT_EQ(overlay->GetState(), ObjReplayPlaybackSpeed::State::kSpeed) << "a second from the last change";
    Frames(overlay, 3);
    EXPECT_EQ(overlay->GetState(), ObjReplayPlaybackSpeed::State::kWatch);
}

// A pause shows as index 0; an index the table does not have shows as the fastest.
TEST_F(ObjReplayPlaybackSpeedTest, PauseAndOutOfRangeIndicesStayInsideTheTable) {
    ObjReplayPlaybackSpeed* overlay = MakeWatching();
    view_.speed = 0;
    Frames(overlay, 1);
    EXPECT_EQ(overlay->GetShownSpeedIndex(), 0u);
    Frames(overlay, 70);
    view_.speed = 200;
    Frames(overlay, 1);
    EXPECT_EQ(overlay->GetShownSpeedIndex(), ObjReplayPlaybackSpeed::kSpeedCount - 1);
}

TEST_F(ObjReplayPlaybackSpeedTest, WithoutAReplayTheSpeedStaysAtItsDefault) {
    view_.replay = false;
    view_.speed = 8;
    ObjReplayPlaybackSpeed* overlay = MakeWatching();
    Frames(overlay, 10);
    EXPECT_EQ(overlay->GetShownSpeedIndex(), ObjReplayPlaybackSpeed::kDefaultSpeedIndex);
    EXPECT_EQ(overlay->GetState(), ObjReplayPlaybackSpeed::State::kWatch);
}

TEST_F(ObjReplayPlaybackSpeedTest, TheHistoryNoticeAndTheDeviceChangeAreItsOwnMessages) {
    ObjReplayPlaybackSpeed* overlay = Make();
    app::game::MsgReplayBattleHistory opened(1);
    EXPECT_TRUE(overlay->DispatchMessage(opened));
    EXPECT_TRUE(overlay->IsHistoryOpen());
    app::game::MsgReplayBattleHistory closed(0);
    EXPECT_TRUE(overlay->DispatchMessage(closed));
    EXPECT_FALSE(overlay->IsHistoryOpen());
    app::input::MsgChangeLastInputDevice keyboard(ObjReplayPlaybackSpeed::kKeyboardDevice);
    EXPECT_TRUE(overlay->DispatchMessage(keyboard));
    EXPECT_EQ(overlay->GetGuideDevice(), ObjReplayPlaybackSpeed::kKeyboardDevice);
    rk::fnd::Message other(1);
    EXPECT_FALSE(overlay->DispatchMessage(other));
}

}  // namespace obj_replay_playback_speed_test
}  // namespace Gumo::P2P
