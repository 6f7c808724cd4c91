#include "src/overlay/gumo2p/character_texture_replacement.h"

#include <gtest/gtest.h>

#include <vector>

#include "src/game/match/main/gumo_main.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/headless_match.h"

namespace {

using namespace Gumo::P2P;

// Notes the players it is asked to replace and the seat each one sits in.
class SeatRecorder final : public CharacterTextureReplacement {
public:
    using CharacterTextureReplacement::CharacterTextureReplacement;
    std::vector<uint32_t> players;
    std::vector<uint32_t> seats;

protected:
    void Replace(uint32_t player, const std::array<ResTex*, 4>& /*textures*/) override {
        players.push_back(player);
        seats.push_back(GetPlayerSeat(player));
    }
};

class CharacterTextureReplacementTest : public ::testing::Test {
protected:
    CharacterTextureReplacementTest() { GameState::Reset(); }
};

TEST_F(CharacterTextureReplacementTest, EveryPlayerOfTheMatchIsReplacedInOrderAtItsSeat) {
    for (const uint8_t count : {2, 4}) {
        HeadlessMatch::Setup setup;
        setup.gameKind = Gumo::kKindNormal;
        setup.playerCount = count;
        HeadlessMatch match(setup);
        for (int i = 0; i < 10; ++i) match.Step();
        TextureReplacementEntry entry;
        InitTextureReplacementEntry(&entry, nullptr, match.GetScene(), nullptr);
        SeatRecorder recorder(entry);
        recorder.ApplyAll();
        std::vector<uint32_t> expected;
        for (uint32_t p = 0; p < count; ++p) expected.push_back(p);
        EXPECT_EQ(recorder.players, expected) << int(count);
        // Offline, the first player sits in the first seat and the others follow.
        EXPECT_EQ(recorder.seats, expected) << int(count);
        EXPECT_EQ(GetLayoutPlayerCount(), count <= 2 ? 2u : 4u);
    }
}

TEST_F(CharacterTextureReplacementTest, WithoutAMatchASeatIsThePlayersIndexAndTheLayoutCountFollowsThePlayers) {
    EXPECT_EQ(GetPlayerSeatInMatch(3), 3u);
    const struct {
        uint8_t players;
        uint32_t layout;
    } cases[] = {{1, 2}, {2, 2}, {3, 4}, {4, 4}, {8, 4}};
    for (const auto& c : cases) {
        GetGameState()->playerCount = c.players;
        EXPECT_EQ(GetLayoutPlayerCount(), c.layout) << int(c.players);
    }
}

}  // namespace
