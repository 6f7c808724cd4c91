#include "src/overlay/gumo2p/field/link_level_2p.h"

#include <gtest/gtest.h>

#include <memory>

#include "src/game/match/netplay/net_play_port.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/graphic/sprite.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"

namespace {

using namespace Gumo::P2P;

// An online layer that is not in a session and only answers its link level.
class LinkLevelPort final : public Gumo::NetPlayPort {
public:
    uint32_t level = 0;
    [[nodiscard]] bool IsInternetSession() const override { return false; }
    void SetGamePacketReceiver(PacketReceiver /*receiver*/, void* /*context*/) override {}
    void NotifyTimeout() override {}
    [[nodiscard]] uint8_t GetConnectedMask() const override { return 0; }
    [[nodiscard]] bool IsHost() const override { return true; }
    [[nodiscard]] int32_t GetHostMember() const override { return 0; }
    [[nodiscard]] uint32_t GetMemberCount() const override { return 2; }
    [[nodiscard]] uint32_t GetLinkLevel() const override { return level; }
    bool SendReliable(int32_t, const uint8_t*, uint32_t) override { return false; }
    bool SendUnreliable(int32_t, const uint8_t*, uint32_t) override { return false; }
    bool SendToAll(const uint8_t*, uint32_t) override { return false; }
    [[nodiscard]] std::unique_ptr<Gumo::LockstepChannel> CreateChannel() override { return nullptr; }
};

uint32_t CountLinkLevels(const TaskBase* parent) {
    uint32_t count = 0;
    for (const TaskBase* t = parent->GetFirstChild(); t != nullptr; t = t->GetNextSibling()) {
        if (dynamic_cast<const LinkLevel2P*>(t) != nullptr) ++count;
    }
    return count;
}

class LinkLevelTest : public ::testing::Test {
protected:
    LinkLevelTest() { GameState::Reset(); }

    std::unique_ptr<HeadlessMatch> Start(LinkLevelPort* online) {
        HeadlessMatch::Setup setup;
        setup.gameKind = Gumo::kKindNormal;
        setup.online = online;
        auto match = std::make_unique<HeadlessMatch>(setup);
        for (int i = 0; i < 5; ++i) match->Step();
        return match;
    }
};

TEST_F(LinkLevelTest, TheIconShowsTheCellOfTheConnectionsLinkLevel) {
    LinkLevelPort port;
    const std::unique_ptr<HeadlessMatch> match = Start(&port);
    LinkLevel2P indicator(match->GetScene());
    Sprite icon(nullptr, nullptr);
    icon.SetRect(1, 2, 3, 4);
    indicator.Update();  // without an icon nothing happens
    indicator.SetIconSprite(&icon);
    for (const uint32_t level : {0u, 1u, 3u}) {
        port.level = level;
        indicator.Update();
        const Sprite::Corner* corners = icon.GetCorners();
        EXPECT_FLOAT_EQ(corners[0].u, 26.0f * static_cast<float>(level)) << level;
        EXPECT_FLOAT_EQ(corners[0].v, 0.0f) << level;
        EXPECT_FLOAT_EQ(corners[3].u - corners[0].u, 24.0f) << level;
        EXPECT_FLOAT_EQ(corners[3].v - corners[0].v, 20.0f) << level;
    }
}

TEST_F(LinkLevelTest, AnOnlineMatchHasOneIndicatorUnderItsSceneAnOfflineOneNone) {
    LinkLevelPort port;
    EXPECT_EQ(CountLinkLevels(Start(&port)->GetScene()), 1u);
    GameState::Reset();
    EXPECT_EQ(CountLinkLevels(Start(nullptr)->GetScene()), 0u);
}

TEST_F(LinkLevelTest, TwoFieldScenesShowItOnlineFourFieldScenesInRoomsToo) {
    const struct {
        int32_t link;
        bool two;
        bool four;
    } cases[] = {{Gumo::kLinkOffline, false, false},
                 {Gumo::kLinkOnline, true, true},
                 {Gumo::kLinkOnlineRoom, false, true},
                 {Gumo::kLinkReplayViewing, false, false}};
    for (const uint8_t players : {2, 4}) {
        GameState::Reset();
        HeadlessMatch::Setup setup;
        setup.playerCount = players;
        HeadlessMatch match(setup);
        for (const auto& c : cases) {
            EXPECT_EQ(match.GetScene()->ShowsLinkLevel(c.link), players == 2 ? c.two : c.four)
                << int(players) << " players, link " << c.link;
        }
    }
}

}  // namespace
