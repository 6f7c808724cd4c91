#pragma once
#include <cstdint>

namespace Gumo {
namespace Player {
class GumoPlayerBase;
}
}  // namespace Gumo

// What the four-block rules ask of the running match beyond the blob rules' manager
// interface: the composition of the match, the four-block flag of a seat's set-up and the
// lesson state.
namespace Klotan {

// The game kind and play context of the match settings.
int32_t GameKind();
int32_t PlayContext();
// True when no seat of the match is played by a blob player.
bool AllPlayersKlotan();
// True when some seat of the match is played by a blob player.
bool AnyGumoPlayer();
// The four-block flag (bit 14) of the flag word of a seat's set-up.
bool SetupPlaysKlotan(uint32_t seat);
// The handicap class 0..4 of a player (low three bits of its set-up's flag word).
uint32_t HandicapClass(const Gumo::Player::GumoPlayerBase* player);

// The lesson session: the step byte is 3 while a lesson is being played.
struct LessonState {
    uint8_t chapter;
    uint8_t step;
    uint16_t stage;
};
LessonState GetLessonState();
// Rise patterns take random block colours under the multicoloured block skin when no colour
// filter applies. The block skin belongs to the displays; without them no skin is loaded. The
// skin is the current match's (its context holds it), as the rules read it.
constexpr int32_t kMulticolourBlockSkin = 14;
bool UsesRandomRiseColours();
void SetBlockSkin(int32_t skin);
// A block colour of that skin's random draw: one of 0, 1, 2 and 5, from the cosmetic generator.
int32_t DrawRandomRiseColour();
// Play context 7 with the lesson's step byte at 3.
bool IsLessonPlaying();

}  // namespace Klotan
