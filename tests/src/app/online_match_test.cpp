#include "src/app/online_match.h"

#include <gtest/gtest.h>

#include "src/network/league/network_radio_manager.h"
#include "src/network/network_result.h"
#include "src/overlay/mydata/mydata_top.h"
#include "src/ui/outgame_context.h"

namespace app {
namespace {

struct OnlineErrorCase {
    int32_t code;
    int32_t level;
    bool hubAnswering;
    const char* said;
};
class OnlineErrorTextTest : public testing::TestWithParam<OnlineErrorCase> {};

// A guest whose hub died and one whose peer left once read the same "error -11" line.
TEST_P(OnlineErrorTextTest, NamesWhatHappenedWithTheCodeAfterIt) {
    const OnlineErrorCase& c = GetParam();
    EXPECT_EQ(DescribeOnlineError(c.code, c.level, c.hubAnswering), c.said);
}
INSTANTIATE_TEST_SUITE_P(Table, OnlineErrorTextTest, testing::Values(
    OnlineErrorCase{net::error::kTimeout, net::level::kConnectionLost, true,
                    "the other player left, or their connection was lost (error -11 at level 2)"},
    OnlineErrorCase{net::error::kTimeout, net::level::kConnectionLost, false,
                    "the hub was lost: it stopped answering (error -11 at level 2)"},
    OnlineErrorCase{net::error::kInvitedRoomMissing, net::level::kRoomFailed, true,
                    "the lobby no longer exists (error -14 at level 4)"},
    OnlineErrorCase{net::error::kRoomFull, net::level::kRoomFailed, true, "the lobby is full (error -19 at level 4)"},
    OnlineErrorCase{-5, net::level::kMatchingFailed, true, "the connection failed (error -5 at level 3)"}));

// An accepted invitation ends with the replay channel destroyed and the player-data menus'
// hold on it cleared with it.
TEST(HeadlessInviteScreensTest, ReleasingTheReplayChannelClearsTheMenusHold) {
    (void)net::NetworkRadioManager::Acquire();
    ui::MydataMenuTask::SetBroadcastManagerHeld(true);
    ASSERT_NE(ui::OutgameContext::Current().playerDataBroadcastHold, 0u);
    HeadlessInviteScreens screens;
    screens.ReleaseReplayChannel();
    EXPECT_EQ(net::NetworkRadioManager::GetShared(), nullptr);
    EXPECT_EQ(ui::OutgameContext::Current().playerDataBroadcastHold, 0u);
}

}  // namespace
}  // namespace app
