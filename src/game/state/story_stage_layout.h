#pragma once
#include <cstddef>

// The record of the story stage being played that `GetCurrentAdventureStage` points at (the
// story mode's stage record, as the story's stage start left it in the session), as the match
// rules read it: the offsets of the fields they use. The story mode checks its record against
// them. Multi-byte fields are in the machine's own byte order.
namespace StoryStageLayout {
// The game kind the stage plays (u8).
inline constexpr size_t kGameKind = 2;
// The stage background the match opens on (u8; 0: the stage names none).
inline constexpr size_t kMatchBackground = 12;
// The player's falling speed level in the blob game (u8), then in the four-block game (u8).
inline constexpr size_t kPlayerFallLevel = 40;
// The opponent's two falling speed levels, the same way.
inline constexpr size_t kComputerFallLevel = 42;
// What the stage's clear ranks measure (u8): 1 is the time the match takes.
inline constexpr size_t kRankType = 51;
// The limit of a challenge stage (u16): a time in seconds, a line count or a level.
inline constexpr size_t kClearLimit = 52;
// The threshold of the stage's first clear rank (u32): the goal the fields test.
inline constexpr size_t kFirstClearNorma = 56;
inline constexpr size_t kSize = 72;
}  // namespace StoryStageLayout
