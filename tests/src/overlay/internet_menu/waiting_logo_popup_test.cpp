#include "src/overlay/internet_menu/waiting_logo_popup.h"

#include <gtest/gtest.h>

#include "src/sound/sound_front_end.h"

namespace app::ui {
namespace {

// Without a scene the window animations end on the next update, so one update opens the
// pop-up and one more after a close finishes it. Every update from the opening counts towards
// the time-out, the one that ends the open animation too.
class WaitingLogoPopupTest : public ::testing::Test {
protected:
    void SetUp() override { Sound::Initialize(); }
    void TearDown() override { Sound::Terminate(); }

    static void OpenFully(WaitingLogoPopup& popup) {
        popup.Open();
        popup.Update();
        ASSERT_TRUE(popup.IsOpen());
    }
};

TEST_F(WaitingLogoPopupTest, AWaitThatNeverEndsClosesItselfWithTheTimeOutAndStopsItsLoop) {
    WaitingLogoPopup popup(nullptr, 0);
    OpenFully(popup);
    ASSERT_NE(popup.GetSound(), WaitingLogoPopup::kNoSound) << "the matching loop plays while open";
    for (int32_t frame = 2; frame < WaitingLogoPopup::kTimeOutFrames; ++frame) popup.Update();
    EXPECT_EQ(popup.GetResultValue(), WaitingLogoPopup::kResultClosedByOwner) << "one frame before the time-out";
    EXPECT_NE(popup.GetSound(), WaitingLogoPopup::kNoSound);
    popup.Update();
    EXPECT_EQ(popup.GetResultValue(), WaitingLogoPopup::kResultTimedOut);
    EXPECT_EQ(popup.GetSound(), WaitingLogoPopup::kNoSound) << "the loop stops with the close";
    popup.Update();
    EXPECT_FALSE(popup.IsOpen());
}

TEST_F(WaitingLogoPopupTest, ClosedByItsOwnerItReportsOneAndAReopeningCountsAfresh) {
    WaitingLogoPopup popup(nullptr, 0);
    OpenFully(popup);
    for (int32_t frame = 0; frame < 100; ++frame) popup.Update();
    popup.Close();
    EXPECT_EQ(popup.GetSound(), WaitingLogoPopup::kNoSound);
    popup.Update();
    EXPECT_FALSE(popup.IsOpen());
    EXPECT_EQ(popup.GetResultValue(), WaitingLogoPopup::kResultClosedByOwner);

    OpenFully(popup);
    for (int32_t frame = 2; frame < WaitingLogoPopup::kTimeOutFrames; ++frame) popup.Update();
    EXPECT_TRUE(popup.IsOpen()) << "the earlier frames do not count towards the new wait";
    EXPECT_FALSE(popup.OnCursorMove(1));
}

}  // namespace
}  // namespace app::ui
