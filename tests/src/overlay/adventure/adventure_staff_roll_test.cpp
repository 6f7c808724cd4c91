#include "src/overlay/adventure/adventure_staff_roll.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

#include "src/game/param/staff_roll_param.h"
#include "src/game/scene_sequence.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/adventure/adventure_scenes.h"
#include "src/system/task_manager.h"
#include "tests/src/ui/outgameobject/accepted_invitation.h"

namespace app::adventure::StaffRoll {
namespace {

using Roll = AdventureStaffRollBase;

class AdventureStaffRollTest : public ::testing::Test {
protected:
    void SetUp() override {
        TaskManager::Init();
        // 2 seconds of music from frame 10: it ends at 130; two backgrounds share 15 to 130.
        param_.bgm_total_seconds = 2.0f;
        param_.before_play_staffroll_fadeout_stop_frame = 10;
        param_.after_play_staffroll_fadeout_stop_frame = 5;
        param_.show_title_delay_frame = 5;
        param_.chenge_sets_black_out_frame = 4;
        param_.character_in_1st_delay_frame = 2;
        param_.character_in_2nd_forward_frame = 3;
        param_.last_fade_out_frame = 10;
        param_.disp_thank_you_offset_frame_from_last_fade_in = 6;
        ids_ = {3, 9};
        param_.background_images = qel::ut::Array<int32_t>(ids_.data(), ids_.size(), ids_.size(), nullptr);
    }
    void TearDown() override {
        TaskManager::KillAll();
        TaskManager::DeleteDeadTasks();
        ScreenFade::SetBrightness(0, 0.0f);
    }

    // A roll without a game: it keeps its time and its states and shows nothing.
    AdventureStaffRoll* Start(const app::rfl::StaffRollParam* param) {
        auto* roll = new AdventureStaffRoll(nullptr, nullptr);
        roll->UseParam(param);
        roll->Init();
        roll->Begin();
        return roll;
    }
    // Runs the roll until it is in `state` (at most `limit` frames); the frames it took.
    static int RunUntil(Roll& roll, uint32_t state, int limit) {
        int frames = 0;
        while (roll.GetState() != state && frames < limit && !roll.IsDead()) {
            roll.Exec();
            ++frames;
        }
        return frames;
    }

    app::rfl::StaffRollParam param_;
    std::vector<int32_t> ids_;
};

TEST_F(AdventureStaffRollTest, TheRollPlaysToTheEndHoldsTheBlackAndCloses) {
    AdventureStaffRoll& roll = *Start(&param_);
    ASSERT_EQ(RunUntil(roll, Roll::kStatePlay, 5), 1) << "nothing to load without a game";
    EXPECT_EQ(roll.GetTimeline().endFrame, 130u);
    RunUntil(roll, Roll::kStateHoldBlack, 400);
    ASSERT_EQ(roll.GetState(), Roll::kStateHoldBlack);
    EXPECT_EQ(roll.GetFrame(), 130u);
    EXPECT_EQ(roll.GetBackgroundIndex(), 1u) << "the second background came";
    EXPECT_TRUE(roll.IsNamesOn());
    EXPECT_TRUE(roll.IsThankShown());
    EXPECT_FALSE(roll.IsSkipped());
    EXPECT_FLOAT_EQ(ScreenFade::GetBrightness(0), ScreenFade::kBlack * 9.0f / 10.0f) << "the final fade's last step";
    // The hold counts past its 5 frames, then the screen is black and the roll goes.
    EXPECT_EQ(RunUntil(roll, Roll::kStateWaitIdle, 20), 7);
    EXPECT_FLOAT_EQ(ScreenFade::GetBrightness(0), ScreenFade::kBlack);
    roll.Exec();
    EXPECT_EQ(roll.GetState(), Roll::kStateClose);
    EXPECT_TRUE(roll.IsDead());
    EXPECT_FLOAT_EQ(ScreenFade::GetBrightness(0), 0.0f) << "the next scene starts bright";
}

// Decide, start or the pointer's button during the roll fade to black over 16 frames and close
// without the hold.
TEST_F(AdventureStaffRollTest, ASkipDuringTheRollFadesOutAndCloses) {
    for (const uint32_t button : {0x1u, 0x8u, 0x2000u}) {
        AdventureStaffRoll& roll = *Start(&param_);
        RunUntil(roll, Roll::kStatePlay, 5);
        for (int i = 0; i < 40; ++i) roll.Exec();
        roll.PressButtons(button);
        roll.Exec();
        EXPECT_EQ(roll.GetState(), Roll::kStateSkipFade) << button;
        EXPECT_TRUE(roll.IsSkipped());
        const int frames = RunUntil(roll, Roll::kStateWaitIdle, 40);
        EXPECT_GE(frames, 15) << button;
        EXPECT_LE(frames, 17) << button;
        RunUntil(roll, Roll::kStateClose, 5);
        EXPECT_TRUE(roll.IsDead()) << button;
    }
}

// During the hold only decide or start cut it short; the pointer's button does not.
TEST_F(AdventureStaffRollTest, DuringTheHoldOnlyDecideOrStartSkip) {
    AdventureStaffRoll& roll = *Start(&param_);
    RunUntil(roll, Roll::kStateHoldBlack, 400);
    ASSERT_EQ(roll.GetState(), Roll::kStateHoldBlack);
    roll.PressButtons(Roll::kSkipPointer);
    roll.Exec();
    EXPECT_EQ(roll.GetState(), Roll::kStateHoldBlack);
    roll.PressButtons(0x1);
    roll.Exec();
    EXPECT_EQ(roll.GetState(), Roll::kStateSkipFade);
    EXPECT_TRUE(roll.IsSkipped());
}

// Without a record, or with one that names no background, the scene closes at once.
TEST_F(AdventureStaffRollTest, NothingToPlayClosesAtOnce) {
    param_.background_images = qel::ut::Array<int32_t>(nullptr);
    for (const app::rfl::StaffRollParam* param : {static_cast<const app::rfl::StaffRollParam*>(nullptr),
                                                  static_cast<const app::rfl::StaffRollParam*>(&param_)}) {
        AdventureStaffRoll& roll = *Start(param);
        RunUntil(roll, Roll::kStateClose, 10);
        EXPECT_TRUE(roll.IsDead());
        EXPECT_EQ(roll.GetFrame(), 0u);
        EXPECT_EQ(roll.GetNameManager(), nullptr);
    }
}

// An invitation accepted while the roll plays darkens it over 16 frames; once black the roll
// goes and hands over to the invitation, which then is no longer waiting for the mode to leave.
TEST_F(AdventureStaffRollTest, AnAcceptedInvitationDarkensTheRollAndTakesOver) {
    SceneSequence::Init(kStaffRollScene);
    AdventureStaffRoll& roll = *Start(&param_);
    RunUntil(roll, Roll::kStatePlay, 5);
    for (int i = 0; i < 20; ++i) roll.Exec();
    const uint32_t frameBefore = roll.GetFrame();
    app::ui::test::AcceptedInvitation invitation;
    ASSERT_TRUE(invitation.IsAccepting());
    int frames = 0;
    while (!roll.IsDead() && frames < 40) {
        roll.Exec();
        ++frames;
    }
    EXPECT_TRUE(roll.IsDead());
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 17);
    EXPECT_EQ(roll.GetFrame(), frameBefore) << "the roll stood still while it darkened";
    EXPECT_FALSE(invitation.IsAccepting()) << "the roll handed over to the invitation";
    EXPECT_EQ(GetGameState()->playContext, -1);
    SceneSequence::Shutdown();
}

TEST_F(AdventureStaffRollTest, TheStoryRegistersTheRollAsScene20) {
    RegisterAdventureScenes();
    EXPECT_TRUE(SceneSequence::IsSceneReady(kStaffRollScene));
}

// The record's lists and texts must lie in its file; anything else is not played.
TEST(StaffRollParamCheckTest, ListsAndTextsMustLieInTheFile) {
    struct File {
        alignas(8) uint8_t bytes[256] = {};
    };
    File file;
    auto* ids = reinterpret_cast<int32_t*>(file.bytes);
    ids[0] = 1;
    ids[1] = 2;
    char* text = reinterpret_cast<char*>(file.bytes + 16);
    std::memcpy(text, "chara_portrait_00", 18);
    char* unterminated = reinterpret_cast<char*>(file.bytes + 256 - 4);
    std::memcpy(unterminated, "abcd", 4);
    int32_t outside[2] = {1, 2};
    struct Case {
        const char* what;
        int32_t* ids;
        uint64_t idCount;
        const char* name;
        bool playable;
    };
    const Case cases[] = {
        {"a sound record", ids, 2, text, true},
        {"no background", ids, 0, text, false},
        {"backgrounds outside the file", outside, 2, text, false},
        {"more backgrounds than the file holds", ids, 100, text, false},
        {"a text running past the file's end", ids, 2, unterminated, false},
    };
    for (const Case& c : cases) {
        app::rfl::StaffRollParam param;
        param.background_images = qel::ut::Array<int32_t>(c.ids, c.idCount, c.idCount, nullptr);
        // The list of names is in the file too, as a loaded record's is.
        auto* name = new (file.bytes + 48) qel::ut::DynamicString;
        name->Attach(0, const_cast<char*>(c.name));
        param.left_character_names = qel::ut::Array<qel::ut::DynamicString>(name, 1, 1, nullptr);
        EXPECT_EQ(IsStaffRollParamPlayable(param, file.bytes, sizeof(file.bytes)), c.playable) << c.what;
        // The arrays lend their elements; they must not free them.
        param.left_character_names = qel::ut::Array<qel::ut::DynamicString>(nullptr);
    }
}

}  // namespace
}  // namespace app::adventure::StaffRoll
