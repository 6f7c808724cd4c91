#pragma once
#include <cstdint>

// The sounds the rule sets ask for, by their entry in the match's sound table. The field's
// PlayCue and the game mode's PlaySeForPlayer take a cue, PlayVoice a voice of the player's
// character, and the match sound's PlaySe a sound of the whole match.
namespace Gumo::Cue {

constexpr uint32_t kMove = 7;
constexpr uint32_t kRotate = 8;
constexpr uint32_t kLanding = 9;
// The chain steps: the first cue, then a rising cue and the ones after it.
constexpr uint32_t kChainFirst = 10;
constexpr uint32_t kChainRising = 13;
constexpr uint32_t kOjamaLandingPartial = 11;
// Garbage landing as a full row; also the thud of an impact shake.
constexpr uint32_t kHeavyLanding = 12;
constexpr uint32_t kAllClear = 18;
constexpr uint32_t kRushStart = 19;
constexpr uint32_t kFeverSecond = 20;
constexpr uint32_t kFeverEnd = 21;
constexpr uint32_t kRushEnd = 22;
constexpr uint32_t kLoss = 24;
// Every tenth level.
constexpr uint32_t kLevelTen = 25;
constexpr uint32_t kShift = 30;
constexpr uint32_t kFall = 31;
constexpr uint32_t kMinoRotate = 32;
constexpr uint32_t kLockInPlace = 33;
constexpr uint32_t kHardDrop = 34;
constexpr uint32_t kLineClear = 35;
constexpr uint32_t kFourLines = 36;
constexpr uint32_t kSpinClear = 37;
constexpr uint32_t kSpinRotate = 38;
constexpr uint32_t kBackToBack = 39;
constexpr uint32_t kHold = 41;
constexpr uint32_t kMarathonLevel = 42;
constexpr uint32_t kRowsFell = 43;
constexpr uint32_t kHeldAttackSmall = 44;
constexpr uint32_t kHeldAttackLarge = 45;
constexpr uint32_t kGarbageRows = 46;
// The mixed rules: a block crushed, crushed by a hard drop, and the mixed field cleared.
constexpr uint32_t kCrush = 47;
constexpr uint32_t kHardDropCrush = 48;
constexpr uint32_t kMixedAllClear = 49;
constexpr uint32_t kBigClear = 50;
constexpr uint32_t kBlockHit = 62;
constexpr uint32_t kDisabled = 63;
constexpr uint32_t kIceCrack = 66;
constexpr uint32_t kIceBreak = 67;
constexpr uint32_t kItemLanding = 68;

}  // namespace Gumo::Cue

namespace Gumo::Voice {

constexpr uint32_t kSpecial = 5;
constexpr uint32_t kAllClear = 13;
// The rush's opening voice is the all-clear voice.
constexpr uint32_t kRushOpen = 13;
constexpr uint32_t kChainDrop = 14;
constexpr uint32_t kBigChainDrop = 15;
constexpr uint32_t kFinish = 16;
constexpr uint32_t kFinishMarked = 17;

}  // namespace Gumo::Voice

namespace Gumo::MatchSound {

constexpr uint32_t kWinJingle = 27;

}  // namespace Gumo::MatchSound
