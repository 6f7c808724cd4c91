#pragma once
#include <cstdint>

// The match's sound effects, character voices and stage music. Everything in the match
// (fields, players, operate objects, modes, cut-ins, displays, managers) plays through these:
// they add the one switch that silences the match, the table that turns a match sound number
// into a cue, and a per-player voice repeater that the chain cut-ins use.
namespace Gumo {

constexpr uint32_t kMatchSoundCount = 75;
constexpr uint32_t kNoCue = 65535;

// One entry of the match sound table: a cue and the two bytes the front end takes with it.
struct MatchSoundEntry {
    uint32_t cue;
    uint8_t paramA;
    uint8_t paramB;
    uint8_t reserved[2];
};
static_assert(sizeof(MatchSoundEntry) == 8);

// The table entry of a match sound number 0..74 (every caller passes a constant of the table).
[[nodiscard]] const MatchSoundEntry& GetMatchSoundEntry(uint32_t number);

// Replay viewing and play context 3 always sound; otherwise the current game kind's switch.
[[nodiscard]] bool IsMatchSoundEnabled();

// A table entry through the front end; -1 when match sound is off or nothing was played.
int32_t PlaySe(uint32_t number, uint32_t argument);
// Stops an effect by the handle PlaySe answered (nothing for -1).
void StopSeHandle(int32_t handle, uint32_t fade);
// The same; the player index does not change the sound.
int32_t PlaySeForPlayer(uint32_t player, uint32_t number, uint32_t argument);

// A character voice of a player; with clearRepeat the player's repeater stops first. The
// option has no effect.
void PlayVoice(uint32_t player, uint32_t voice, uint32_t option, bool clearRepeat);
void PlayVoiceIndexed(uint8_t player, uint8_t voice, uint32_t option, bool clearRepeat);

// Starts the player's repeater: the voice plays `count` times, every `interval` frames, the
// first time one interval from now.
void SetVoiceLayerState(uint32_t player, uint32_t voice, uint32_t count, uint32_t interval);
// Stops the player's repeater (its count stays).
void ClearVoiceFlag(uint32_t player);
// True while the repeater runs or the front end plays the player's voice.
[[nodiscard]] bool IsVoicePlaying(uint32_t player);
// The repeaters' frame step; the match managers call it once per frame.
void UpdateVoiceLayers();

// The music set for a slot, faded in over `fade` frames from its start.
void PlayBgmSlot(uint32_t slot, uint32_t fade);
void StopBgmSlot(uint32_t slot, uint32_t fade);
void PauseBgmSlot(uint32_t slot, bool pause);
[[nodiscard]] bool IsBgmSlotReady(uint32_t slot);
// The music set for a slot, faded in over `fade` frames from `startSeconds` into it.
void PlayBgmSlotFrom(uint32_t slot, uint32_t fade, float startSeconds);
[[nodiscard]] float GetBgmSlotTime(uint32_t slot);

// The cut-ins pass their voice numbers through this.
[[nodiscard]] constexpr uint32_t GetVoiceNumber(uint32_t n) { return n; }

// The repeater record of a player 0..3 (byte 0: bit 0 active, bits 1..7 plays to come;
// byte 1 voice; byte 2 frames to the next play; byte 3 interval).
struct VoiceRepeater {
    uint8_t state;
    uint8_t voice;
    uint8_t framesLeft;
    uint8_t interval;
};
static_assert(sizeof(VoiceRepeater) == 4);
[[nodiscard]] VoiceRepeater GetVoiceRepeater(uint32_t player);

}  // namespace Gumo
