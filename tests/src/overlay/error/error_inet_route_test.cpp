#include "src/overlay/error/error_inet_route.h"

#include <gtest/gtest.h>

#include <string>

#include "src/game/scene_sequence.h"

namespace {

using namespace app::ui;

TEST(ErrorInetRoute, KindsShowTheirMessageAndLeaveTheirWay) {
    EXPECT_EQ(std::string(GetErrorInetRoute(0, 0).messageKey), "network_error_exit_2");
    EXPECT_EQ(GetErrorInetRoute(0, 0).nextState, kErrorStateLeaveSession);
    EXPECT_EQ(std::string(GetErrorInetRoute(1, 7).messageKey), "network_error_exit_boss");
    EXPECT_EQ(GetErrorInetRoute(2, 0).nextState, kErrorStateLeaveQuietly);
    EXPECT_FALSE(GetErrorInetRoute(2, 0).okEnabled);
    EXPECT_EQ(std::string(GetErrorInetRoute(3, 0).messageKey), "error_room_lost");
    EXPECT_EQ(std::string(GetErrorInetRoute(17, 0).messageKey), "watching_lostroom");
    EXPECT_EQ(GetErrorInetRoute(99, 0).nextState, kErrorStateLeaveQuietly);
}

TEST(ErrorInetRoute, KindThirteenLeavesAsAPlainNetworkError) {
    const ErrorInetRoute route = GetErrorInetRoute(13, 0);
    const ErrorInetRoute plain = GetErrorInetRoute(2, 0);
    EXPECT_EQ(std::string(route.messageKey), std::string(plain.messageKey));
    EXPECT_EQ(route.nextState, plain.nextState);
    EXPECT_EQ(route.okEnabled, plain.okEnabled);
}

TEST(ErrorInetRoute, ReturnScene) {
    EXPECT_EQ(ChooseErrorReturnScene(3, false, 0, 0), SceneSequence::kSceneOnlineMenu);
    EXPECT_EQ(ChooseErrorReturnScene(8, true, 1, 0), SceneSequence::kSceneOnlineMenu);
    EXPECT_EQ(ChooseErrorReturnScene(3, true, 0, 1), SceneSequence::kScenePuzzleLeagueMenu);
    EXPECT_EQ(ChooseErrorReturnScene(3, true, 2, 0), 26u);
    EXPECT_EQ(ChooseErrorReturnScene(3, true, 2, 1), 27u);
}

}  // namespace
