// The members of an online room, drawn with the game's layout. Regenerate the golden picture
// on purpose only:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='ProfilePopupPicture*'
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/network/matching/base_matching.h"
#include "src/network/matching/room_record.h"
#include "src/overlay/internet_menu/profile_popup.h"
#include "src/ui/topmenu/top_menu_screen.h"
#include "tests/src/app/layout_screen_picture.h"

namespace {

namespace action = app::ui::menu_action;
using Popup = app::ui::ProfilePopup;

// A room of three player places; a place with a name holds a member.
class PictureRoom final : public app::net::BaseMatching {
public:
    [[nodiscard]] bool IsBusy() const override { return false; }
    [[nodiscard]] uint8_t GetStatusFlag() const override { return 1; }
    void Start() override {}
    void Stop() override {}
    [[nodiscard]] int32_t GetOwnPlayerNo() const override { return 0; }
    [[nodiscard]] int32_t GetHostPlayerNo() const override { return 0; }
    [[nodiscard]] bool IsHost() const override { return true; }
    [[nodiscard]] bool IsInLobby() const override { return true; }
    [[nodiscard]] bool GetMemberData(int32_t number, app::net::UserRecord* out) const override {
        const auto found = names.find(number);
        if (found == names.end()) return false;
        *out = {};
        for (size_t i = 0; i < found->second.size(); ++i) {
            out->bytes[app::net::user::kName + 2 * i] = static_cast<uint8_t>(found->second[i]);
        }
        return true;
    }
    [[nodiscard]] uint64_t GetMemberPlatformId(int32_t) const override { return 0; }
    bool SendReliable(int32_t, const uint8_t*, uint32_t) override { return true; }
    bool SendUnreliable(int32_t, const uint8_t*, uint32_t) override { return true; }
    [[nodiscard]] uint32_t GetMaxMembers() const override { return 8; }
    [[nodiscard]] uint32_t GetMaxPlayers() const override { return players; }
    void KickMember(int32_t number) override { kicked.push_back(number); }

    uint32_t players = 3;
    std::map<int32_t, std::string> names{{0, "Host"}, {1, "Piper"}, {2, "Quill"}};
    std::vector<int32_t> kicked;
};

class ProfilePopupPicture : public app_picture::LayoutScreenPicture {
protected:
    void SetUp() override {
        GameState::Reset();
        LayoutScreenPicture::SetUp();
    }
    void TearDown() override {
        LayoutScreenPicture::TearDown();
        GameState::Reset();
    }
    Popup* OpenPopup(bool removeMode) {
        auto* popup = new (&heap_) Popup(&heap_, removeMode);
        popup->SetMatching(&room_);
        Add(popup);
        for (int frame = 0; frame < 40 && popup->GetPhase() == Popup::Phase::kOpening; ++frame) Frames(1);
        return popup;
    }
    PictureRoom room_;
};

// The remove mode of a room of three: down from the first other member to the second.
TEST_F(ProfilePopupPicture, TheRemoveModeWithTheSecondMemberChosen) {
    Popup* popup = OpenPopup(true);
    ASSERT_EQ(popup->GetPhase(), Popup::Phase::kOpen);
    EXPECT_EQ(popup->GetChoice().GetChosen(), 1) << "this player's own place is passed over";
    popup->Step(1u << action::kDown);
    EXPECT_EQ(popup->GetChoice().GetChosen(), 2);
    Frames(10);
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("profile_popup_remove"), "");

    popup->Step(1u << action::kAdvance);
    EXPECT_EQ(room_.kicked, std::vector<int32_t>{2});
    EXPECT_EQ(popup->GetPhase(), Popup::Phase::kOpen) << "the window stays open";
    popup->Step(1u << action::kBack);
    for (int frame = 0; frame < 40 && !popup->IsClosed(); ++frame) Frames(1);
    EXPECT_TRUE(popup->IsClosed());
}

TEST_F(ProfilePopupPicture, ARoomWithoutPlayerPlacesClosesAtOnceAndTheProfileModeRemovesNobody) {
    room_.players = 0;
    EXPECT_TRUE(OpenPopup(false)->IsClosed());
    room_.players = 2;
    Popup* popup = OpenPopup(false);
    ASSERT_EQ(popup->GetPhase(), Popup::Phase::kOpen);
    popup->Step(1u << action::kAdvance);
    EXPECT_EQ(popup->GetProfileRequest(), 1);
    EXPECT_TRUE(room_.kicked.empty());
}

}  // namespace
