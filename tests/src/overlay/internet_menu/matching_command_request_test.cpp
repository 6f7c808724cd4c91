#include "src/overlay/internet_menu/matching_command_request.h"

#include <gtest/gtest.h>

#include "src/network/network_object.h"

namespace app::ui {
namespace {

using RequestState = MatchingCommandRequest::State;

class CommandSignIn final : public net::NetworkObject {
public:
    bool IsBusy() const override { return busy; }
    uint8_t GetStatusFlag() const override { return 1; }
    void Start() override {}
    void Stop() override {}
    void Update() override {}
    bool busy = false;
};

TEST(MatchingCommandRequestTest, AnIdleSignInSendsAtOnceAndSucceedsOnItsNextIdleFrame) {
    CommandSignIn signIn;
    MatchingCommandRequest request;
    request.Start(&signIn);
    EXPECT_EQ(request.GetState(), RequestState::kSent);
    signIn.busy = true;
    request.Update(&signIn);
    EXPECT_EQ(request.GetState(), RequestState::kSent) << "sent, not yet answered";
    signIn.busy = false;
    request.Update(&signIn);
    EXPECT_EQ(request.GetState(), RequestState::kSucceeded);
    request.Reset();
    EXPECT_EQ(request.GetState(), RequestState::kIdle);
}

TEST(MatchingCommandRequestTest, ABusySignInIsAskedAgainOnceIdle) {
    CommandSignIn signIn;
    signIn.busy = true;
    MatchingCommandRequest request;
    request.Start(&signIn);
    EXPECT_EQ(request.GetState(), RequestState::kWaitingToSend);
    for (uint32_t frame = 0; frame < 2 * MatchingCommandRequest::kRetryFrames; ++frame) request.Update(&signIn);
    EXPECT_EQ(request.GetState(), RequestState::kWaitingToSend) << "busy frames do not count";
    signIn.busy = false;
    request.Update(&signIn);
    EXPECT_EQ(request.GetState(), RequestState::kSent);
}

TEST(MatchingCommandRequestTest, WithoutASignInTheRequestGivesUpAfterItsRetries) {
    MatchingCommandRequest request;
    request.Start(nullptr);
    for (uint32_t frame = 0; frame < MatchingCommandRequest::kRetryFrames; ++frame) request.Update(nullptr);
    EXPECT_EQ(request.GetState(), RequestState::kWaitingToSend);
    request.Update(nullptr);
    EXPECT_EQ(request.GetState(), RequestState::kFailed);
}

}  // namespace
}  // namespace app::ui
