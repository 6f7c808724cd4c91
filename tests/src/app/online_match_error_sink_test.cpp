#include <gtest/gtest.h>

#include <memory>

#include "src/app/online_match.h"
#include "src/game/scene_sequence.h"
#include "src/network/network_manager.h"
#include "src/network/network_result.h"
#include "src/overlay/error/error_inet.h"
#include "src/system/task_manager.h"
#include "tests/support/ci_skip.h"
#include "tests/support/served_hub.h"
#include "tests/support/temp_directory.h"

namespace app {
namespace {

constexpr uint64_t kUser = 4101;
constexpr int32_t kRoomGoneCode = -31;

// The program's online match makes the connection's manager when the hub signs the user in;
// an error the connection reports from then on reaches the internet error screen's queue and
// sends the scene sequence there, as it does from every screen of the program.
TEST(OnlineMatchErrorSinkTest, AnErrorTheManagerHearsIsQueuedForTheErrorScreen) {
    test::ServedHub hub;
    if (!hub.Open()) SKIP_OR_FAIL_UNDER_CI("loopback UDP is unavailable here");
    test_support::TempDirectory folder{"fallblock-sink-"};
    ASSERT_TRUE(folder.IsValid());
    TaskManager::Init();
    SceneSequence::Init(SceneSequence::kSceneTitle);
    ui::SetErrorInetKind(0, 0);

    OnlineMatchOptions online;
    online.createLobby = true;
    auto match = std::make_unique<OnlineMatch>(ComputerMatchOptions{}, online, hub.AddressText(), kUser, "host", true);
    match->SetHubAccess(folder.Path(), 10);
    match->Frame();
    net::NetworkManager* manager = match->GetNetworkManager();
    ASSERT_NE(manager, nullptr) << "the hub did not sign the user in";
    ASSERT_TRUE(match->HasBegun());

    manager->PostError(kRoomGoneCode);
    EXPECT_EQ(ui::GetErrorInetKind(),
              static_cast<uint32_t>(net::NetworkErrorKind(kRoomGoneCode, net::level::kMatchingFailed)));
    EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneInternetError);

    // Ending the match takes the sink off before the connection winds down, and the manager
    // goes with it: nothing is left to call a sink that is gone.
    ui::SetErrorInetKind(0, 0);
    match.reset();
    EXPECT_EQ(net::NetworkManager::GetInstance(), nullptr);
    EXPECT_EQ(ui::GetErrorInetKind(), 0u);
    TaskManager::KillAll();
}

}  // namespace
}  // namespace app
