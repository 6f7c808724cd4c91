#include "src/overlay/adventure/staff_roll_timeline.h"

#include <gtest/gtest.h>

#include <vector>

#include "src/game/param/staff_roll_param.h"

namespace app::adventure::StaffRoll {
namespace {

class StaffRollTimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        param_.bgm_total_seconds = 100.0f;  // 6000 frames
        param_.before_play_staffroll_fadeout_stop_frame = 30;
        param_.bgm_fade_out_frame = 120;
        param_.show_title_delay_frame = 60;
        param_.show_1st_bg_fade_in_diff_frame = 20;
        param_.show_black_plate_fade_in_diff_frame = 40;
        param_.chenge_sets_black_out_frame = 10;
        param_.character_in_1st_delay_frame = 15;
        param_.character_in_2nd_forward_frame = 5;
        param_.disp_thank_you_offset_frame_from_last_fade_in = 100;
        param_.disp_thank_you_wait_frame = 200;
        param_.last_fade_out_frame = 90;
        param_.last_fade_out_end_offset_from_bgm_end = 30;
        param_.staff_name_disp_start_offset_frame = 12;
        param_.staff_name_disp_end_offset_frame = 8;
        param_.staff_name_disp_end_before_bg_id = 7;
    }
    void Backgrounds(std::vector<int32_t> ids) {
        ids_ = std::move(ids);
        param_.background_images = qel::ut::Array<int32_t>(ids_.data(), ids_.size(), ids_.size(), nullptr);
    }

    app::rfl::StaffRollParam param_;
    std::vector<int32_t> ids_;
    StaffRollAnimationLengths lengths_{50, 30, 20, 25, 35};
};

TEST_F(StaffRollTimelineTest, TheBackgroundsShareTheMusicAfterTheTitleAndThePlate) {
    Backgrounds({3, 7, 9});
    const StaffRollTimeline t = ComputeStaffRollTimeline(param_, lengths_);
    EXPECT_EQ(t.musicStart, 30u);
    EXPECT_EQ(t.musicEnd, 6030u);
    EXPECT_EQ(t.musicFadeOut, 5910u);
    EXPECT_EQ(t.title, 90u);
    EXPECT_EQ(t.firstBackground, 160u);
    EXPECT_EQ(t.plate, 180u);
    EXPECT_EQ(t.namesStart, 192u);
    // base = max(160 + 25, 180 + 30) = 210; each of three slots (6030 - 210) / 3 = 1940 frames.
    ASSERT_EQ(t.start.size(), 3u);
    EXPECT_EQ(t.start[1], 210u + 1940u + 10u);
    EXPECT_EQ(t.end[2], 210u + 3u * 1940u);
    EXPECT_EQ(t.charIn[0], 220u + 15u);
    EXPECT_EQ(t.fadeOutStart[0], 2150u - 35u);
    EXPECT_EQ(t.char2In[0], 2115u - 5u - 20u);
    // The names end before background id 7 (index 1): at the end of background 0, plus 8.
    EXPECT_EQ(t.nameDuration, 2150u + 8u - 180u);
    EXPECT_EQ(t.thanks, t.start[2] + 100u);
    EXPECT_EQ(t.finalFade, 6030u + 30u + 200u - 90u);
    EXPECT_EQ(t.endFrame, t.finalFade + 90u);
}

TEST_F(StaffRollTimelineTest, TheNamesRunToTheLastBackgroundUnlessTheMarkedOneComesLater) {
    Backgrounds({7, 3});  // the marked id first: it does not shorten the names
    const StaffRollTimeline t = ComputeStaffRollTimeline(param_, lengths_);
    EXPECT_EQ(t.nameDuration, t.end[1] - t.plate);
}

// A record without backgrounds, or whose music ends before they could begin, gives empty
// slots: no division by zero and no length wrapped round.
TEST_F(StaffRollTimelineTest, NoBackgroundsOrNoTimeLeftGiveEmptySlots) {
    Backgrounds({});
    StaffRollTimeline t = ComputeStaffRollTimeline(param_, lengths_);
    EXPECT_TRUE(t.start.empty());
    EXPECT_EQ(t.nameDuration, 0u);
    EXPECT_EQ(t.endFrame, t.finalFade + 90u);
    param_.bgm_total_seconds = 1.0f;  // the music ends at 90, before the base at 210
    Backgrounds({3, 4});
    t = ComputeStaffRollTimeline(param_, lengths_);
    ASSERT_EQ(t.end.size(), 2u);
    EXPECT_EQ(t.end[0], 210u);
    EXPECT_EQ(t.end[1], 210u);
    EXPECT_EQ(t.start[1], 220u);
}

TEST(StaffNameListTest, LinesTakeTheirNamesAndSpacingUpToTheEndMarker) {
    const std::vector<StaffLine> lines = {
        {"staffroll_direction", "Aki", 0.0f},  // two names: 120
        {"", "", 0.0f},                        // a blank line: 60
        {"Ren", "", 12.9f},                    // one name and twice the spacing: 60 + 12 + 12
        {"#end", "", 0.0f},
        {"after", "the end", 0.0f},
    };
    const StaffNameList list = BuildStaffNameList(lines, 100);
    ASSERT_EQ(list.nodes.size(), 3u);
    EXPECT_FLOAT_EQ(list.nodes[0].start, 0.0f);
    EXPECT_FLOAT_EQ(list.nodes[1].start, 120.0f);
    EXPECT_FLOAT_EQ(list.nodes[2].start, 180.0f);
    EXPECT_FLOAT_EQ(list.nodes[2].end, 180.0f + 1080.0f);
    EXPECT_FLOAT_EQ(list.total, 1260.0f);
    EXPECT_FLOAT_EQ(list.speed, 12.6f);
    EXPECT_EQ(list.nodes[2].index, 2);

    const std::vector<StaffLine> unmarked = {{"A", "B", 0.0f}, {"C", "", 0.0f}};
    EXPECT_EQ(BuildStaffNameList(unmarked, 10).nodes.size(), 2u);  // no marker: every line
    EXPECT_FLOAT_EQ(BuildStaffNameList(unmarked, 0).speed, 0.0f);  // no duration: no scroll
    EXPECT_TRUE(BuildStaffNameList({}, 10).nodes.empty());
}

}  // namespace
}  // namespace app::adventure::StaffRoll
