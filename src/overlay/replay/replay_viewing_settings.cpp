#include "src/overlay/replay/replay_viewing_settings.h"

#include <cstring>

#include "src/game/match/replay/replay_header.h"
#include "src/game/match/replay/replay_image_check.h"
#include "src/game/rules/game_kind.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo8p/menu_match_player.h"

namespace Gumo::Replay {
namespace {

// The scenes a watched replay plays on.
constexpr uint32_t kEndlessViewingScene = 7;
constexpr uint32_t kTwoPlayerViewingScene = SceneSequence::kSceneMatch;
constexpr uint32_t kMixedViewingScene = SceneSequence::kSceneMixedMatch;
constexpr uint32_t kGroupViewingScene = 32;
constexpr uint32_t kGroupEndlessViewingScene = 33;
constexpr uint32_t kMixedGroupViewingScene = 35;
constexpr uint8_t kMostTwoFieldPlayers = 2;
constexpr uint8_t kMostPlayers = 4;
// Word 0 of the match settings while a replay is watched: the replay brings its own context.
constexpr int32_t kNoPlayContext = -1;

}  // namespace

uint32_t ReplayViewingScene(uint8_t playContext, uint8_t gameKind, uint8_t playerCount) {
    if (playerCount == 0 || playerCount > kMostPlayers) return SceneSequence::kNoScene;
    const bool endless = IsEndlessKind(gameKind);
    if (playerCount <= kMostTwoFieldPlayers) {
        if (endless) return playContext == kContextStory ? kTwoPlayerViewingScene : kEndlessViewingScene;
        return gameKind == kKindMixedActive ? kMixedViewingScene : kTwoPlayerViewingScene;
    }
    if (endless) return kGroupEndlessViewingScene;
    return gameKind == kKindMixedActive ? kMixedGroupViewingScene : kGroupViewingScene;
}

uint32_t SetMatchSettingsForReplay(std::span<const uint8_t> bytes, ReplayViewingOptions options) {
    Header header;
    if (bytes.size() < sizeof header) return SceneSequence::kNoScene;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (!HasMagic(header)) return SceneSequence::kNoScene;
    const uint32_t scene = ReplayViewingScene(header.playContext, header.gameKind, header.playerCount);
    if (scene == SceneSequence::kNoScene) return scene;
    GameState::MatchSettings settings = GameState::Get().matchSettings;
    settings.playContext = kNoPlayContext;
    settings.link = kLinkReplayViewing;
    settings.gameKind = header.gameKind;
    settings.playerCount = header.playerCount;
    settings.replayFromList = options.fromList;
    settings.replayListOption = options.listOption;
    SetMatchSettings(&settings);
    return scene;
}

uint32_t StartMenuReplayViewing(std::span<const uint8_t> image, ReplayViewingOptions options, std::string* error) {
    const ImageCheck check = CheckImage(image);
    if (!check.IsValid()) {
        *error = DescribeImageCheck(check);
        return SceneSequence::kNoScene;
    }
    P2P::MenuMatchPlayer* player = P2P::MenuMatchPlayer::GetInstalled();
    if (player == nullptr) {
        *error = "no match of the menus can be played";
        return SceneSequence::kNoScene;
    }
    const uint32_t scene = SetMatchSettingsForReplay(image, options);
    if (scene == SceneSequence::kNoScene) {
        *error = "the replay names no match to watch";
        return scene;
    }
    player->SetViewedReplay(image);
    return scene;
}

}  // namespace Gumo::Replay
