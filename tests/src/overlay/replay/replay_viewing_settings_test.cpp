#include "src/overlay/replay/replay_viewing_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "src/game/rules/game_kind.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"

namespace Gumo::Replay {
namespace {

using HeaderBytes = std::array<uint8_t, 436>;

HeaderBytes MakeViewingHeader(uint8_t playContext, uint8_t gameKind, uint8_t players) {
    HeaderBytes h{};
    std::memcpy(h.data(), "QREP", 4);
    h[4] = 19;
    h[5] = playContext;
    h[6] = gameKind;
    h[7] = players;
    return h;
}

struct SceneCase {
    uint8_t playContext;
    uint8_t gameKind;
    uint8_t players;
    uint32_t scene;
};

class ReplayViewingSceneTest : public ::testing::TestWithParam<SceneCase> {};

TEST_P(ReplayViewingSceneTest, TheReplaysShapeNamesTheSceneItIsWatchedOn) {
    const SceneCase& c = GetParam();
    EXPECT_EQ(ReplayViewingScene(c.playContext, c.gameKind, c.players), c.scene);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplayViewingSceneTest,
    ::testing::Values(
        // One or two players: the endless games on the endless scene, but for the story's.
        SceneCase{kContextVersus, kKindFever, 2, 7}, SceneCase{kContextStory, kKindFever, 2, 16},
        SceneCase{kContextVersus, kKindSmall, 1, 7}, SceneCase{kContextVersus, kKindTimeAttack, 2, 7},
        SceneCase{kContextStory, kKindNormal, 1, 16},
        SceneCase{kContextVersus, kKindMixedActive, 2, 34}, SceneCase{kContextVersus, kKindSwap, 2, 16},
        SceneCase{kContextVersus, kKindMixed7, 2, 16}, SceneCase{kContextVersus, kKindSkillBattle, 1, 16},
        // Three or four players.
        SceneCase{kContextVersus, kKindNormal, 3, 33}, SceneCase{kContextStory, kKindFever, 4, 33},
        SceneCase{kContextVersus, kKindMixedActive, 4, 35}, SceneCase{kContextVersus, kKindParty, 3, 32},
        // No such match.
        SceneCase{kContextVersus, kKindNormal, 0, SceneSequence::kNoScene},
        SceneCase{kContextVersus, kKindNormal, 5, SceneSequence::kNoScene}));

class SetMatchSettingsForReplayTest : public ::testing::Test {
protected:
    SetMatchSettingsForReplayTest() {
        GameState::Reset();
        GameState::MatchSettings& s = GameState::Get().matchSettings;
        s.playContext = kContextLocalVersus;
        s.link = kLinkOffline;
        s.gameKind = kKindNormal;
        s.playerCount = 2;
        s.leagueKind = 2;
    }
    ~SetMatchSettingsForReplayTest() override { GameState::Reset(); }
};

// The settings say replay viewing of the header's game, with the list options; what the replay
// does not bring (its league here) stays as it was.
TEST_F(SetMatchSettingsForReplayTest, TheSettingsWatchTheHeadersGameWithTheListOptions) {
    const HeaderBytes header = MakeViewingHeader(kContextVersus, kKindMixedActive, 2);
    EXPECT_EQ(SetMatchSettingsForReplay(header, {1, 1}), 34u);
    const GameState::MatchSettings& s = GameState::Get().matchSettings;
    EXPECT_EQ(s.playContext, -1);
    EXPECT_EQ(s.link, kLinkReplayViewing);
    EXPECT_EQ(s.gameKind, kKindMixedActive);
    EXPECT_EQ(s.playerCount, 2);
    EXPECT_EQ(s.replayFromList, 1);
    EXPECT_EQ(s.replayListOption, 1);
    EXPECT_EQ(s.leagueKind, 2);
}

// A header cut short, one without the replay mark or with no players sets nothing up and names
// no scene to go to.
TEST_F(SetMatchSettingsForReplayTest, ABadHeaderChangesNothing) {
    const GameState::MatchSettings before = GameState::Get().matchSettings;
    const HeaderBytes good = MakeViewingHeader(kContextVersus, kKindNormal, 2);
    HeaderBytes unmarked = good;
    unmarked[0] = 'X';
    const HeaderBytes empty = MakeViewingHeader(kContextVersus, kKindNormal, 0);
    EXPECT_EQ(SetMatchSettingsForReplay(std::span<const uint8_t>(good.data(), good.size() - 1), {1, 0}),
              SceneSequence::kNoScene);
    EXPECT_EQ(SetMatchSettingsForReplay({}, {1, 0}), SceneSequence::kNoScene);
    EXPECT_EQ(SetMatchSettingsForReplay(unmarked, {1, 0}), SceneSequence::kNoScene);
    EXPECT_EQ(SetMatchSettingsForReplay(empty, {1, 0}), SceneSequence::kNoScene);
    EXPECT_EQ(std::memcmp(&before, &GameState::Get().matchSettings, sizeof before), 0);
}

}  // namespace
}  // namespace Gumo::Replay
