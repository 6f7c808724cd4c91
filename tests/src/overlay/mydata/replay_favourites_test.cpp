// The favourite stars of the gallery's replay lists: the limit of forty, removing always
// allowed, and the first favourite explained once.
#include "src/overlay/mydata/replay_favourites.h"

#include <gtest/gtest.h>

#include <string>

#include "src/game/state/save_blocks.h"

namespace app::ui {
namespace {

TEST(ReplayFavourites, OneFavouritePastTheLimitIsRefusedWithItsPopupAndCue) {
    SaveMainBlock record{};
    record.options[10] = 0x04;
    bool favourite = false;
    uint32_t count = ReplayFavourites::kLimit - 1;
    const ReplayFavourites::Toggle fortieth = ReplayFavourites::Press(&favourite, &count, &record);
    EXPECT_TRUE(fortieth.changed);
    EXPECT_EQ(count, ReplayFavourites::kLimit);
    EXPECT_EQ(fortieth.se, ReplayFavourites::kAddedSe);
    bool another = false;
    const ReplayFavourites::Toggle refused = ReplayFavourites::Press(&another, &count, &record);
    EXPECT_FALSE(refused.changed);
    EXPECT_FALSE(another);
    EXPECT_EQ(count, ReplayFavourites::kLimit);
    EXPECT_EQ(refused.popup, ReplayFavourites::kLimitPopup);
    ASSERT_NE(refused.cue, nullptr);
    EXPECT_EQ(std::string(refused.cue), "se_sys09_bubu");
    // Removing one is always allowed, at the limit too.
    const ReplayFavourites::Toggle removed = ReplayFavourites::Press(&favourite, &count, &record);
    EXPECT_TRUE(removed.changed);
    EXPECT_FALSE(favourite);
    EXPECT_EQ(removed.se, ReplayFavourites::kRemovedSe);
    EXPECT_EQ(count, ReplayFavourites::kLimit - 1);
}

TEST(ReplayFavourites, TheFirstFavouriteEverIsExplainedOnce) {
    SaveMainBlock record{};
    bool first = false;
    bool second = false;
    uint32_t count = 0;
    const ReplayFavourites::Toggle once = ReplayFavourites::Press(&first, &count, &record);
    EXPECT_EQ(once.popup, ReplayFavourites::kFirstFavouritePopup);
    EXPECT_TRUE(once.writeRecord);
    EXPECT_EQ(record.options[10] & 0x04, 0x04) << "bit 18 of the word at byte 80";
    const ReplayFavourites::Toggle later = ReplayFavourites::Press(&second, &count, &record);
    EXPECT_EQ(later.popup, ReplayFavourites::kNoPopup);
    EXPECT_FALSE(later.writeRecord);
    EXPECT_EQ(count, 2u);
}

}  // namespace
}  // namespace app::ui
