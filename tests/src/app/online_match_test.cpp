#include "src/app/online_match.h"

#include <gtest/gtest.h>

#include "src/network/network_result.h"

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

}  // namespace
}  // namespace app
