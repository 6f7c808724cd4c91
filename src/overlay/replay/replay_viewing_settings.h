#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace Gumo::Replay {

// Match settings bytes 33 and 34 (`replayFromList`, `replayListOption`): which list a viewed
// replay came from, for the viewing scene and the way back.
struct ReplayViewingOptions {
    uint8_t fromList = 0;
    uint8_t listOption = 0;
};

// The scene a replay is watched on, from its header's play context, game kind and player
// count: the endless scene for the endless games of one or two players (the story's match
// scene for a story replay), the mixed scenes for the mixed game, the group scenes for three
// or four players, else the match scene.
[[nodiscard]] uint32_t ReplayViewingScene(uint8_t playContext, uint8_t gameKind, uint8_t playerCount);

// Sets the match settings up for watching the replay whose 436-byte header (or whole image)
// is given: replay viewing on the header's game kind and player count, the options in bytes
// 33 and 34, and no play context of its own (the replay brings its own). Answers the scene to
// change to; a header too short or without the replay mark changes nothing and answers the
// scene sequence's "no scene".
uint32_t SetMatchSettingsForReplay(std::span<const uint8_t> header, ReplayViewingOptions options);

// A replay chosen in the menus to be watched: when the whole image plays back and a player of
// the menus' matches is installed, the player gets a copy, the match settings are set for it
// and the scene to change to is answered. Otherwise nothing changes, `error` says why and the
// answer is the scene sequence's "no scene".
uint32_t StartMenuReplayViewing(std::span<const uint8_t> image, ReplayViewingOptions options, std::string* error);

}  // namespace Gumo::Replay
