#pragma once
#include <cstddef>

// The story's session block of the game state (`GetAdventureSession`), as the screens outside
// the story write it to play one of its scenes: the offsets of the fields they write. The story
// mode checks its session record against them. Multi-byte fields are in the machine's own
// byte order.
namespace StorySessionLayout {
// The stage position (u16): (chapter - 1) x 10 + (stage number - 1).
inline constexpr size_t kStageCode = 0;
// The stage's variant (i32): 0 normal, 1 practice, 2 secret, 3 extra, 4 to 6 routes A to C.
inline constexpr size_t kStageType = 4;
// The dialogue to play (u8): 0 a stage's, 1 the opening, 2 the ending; then its part (u8,
// 0 before the match, 1 after it).
inline constexpr size_t kDemoKind = 8;
inline constexpr size_t kDemoPart = 9;
// 1 while a story scene plays from the gallery (u8), 0 otherwise.
inline constexpr size_t kGalleryPlayback = 1092;
}  // namespace StorySessionLayout
