#pragma once
#include <cstdint>

// The match vocabulary both rule sets and every layer above them share: the game kinds
// (word 2 of the match settings), the play contexts (word 0) and the links (word 1).
namespace Gumo {

enum GameKind : int32_t {
    kKindFever = 0,
    kKindGumoVersusKlotan = 1,
    kKindSwap = 2,
    kKindBigBang = 3,
    kKindParty = 4,
    kKindSkillBattle = 5,
    kKindSkillBattleBoss = 6,
    kKindMixed7 = 7,
    kKindMixed8 = 8,
    kKindMixedActive = 9,
    kKindSmall = 10,
    kKindNormal = 11,
    kKindMarathon = 12,
    kKindLineRace = 13,
    kKindTimeAttack = 14,
};

// The endless kinds: fever, small field, normal and the four-block marathon family.
[[nodiscard]] constexpr bool IsEndlessKind(int32_t kind) {
    return kind == kKindFever || (kind >= kKindSmall && kind <= kKindTimeAttack);
}

// The play contexts whose meaning every layer agrees on.
enum PlayContext : int32_t {
    kContextDemo = 3,
    kContextLesson = 7,
    kContextStory = 8,
};

// How the match is linked (word 1 of the match settings; 1 and 2 are the online links).
enum LinkKind : int32_t {
    kLinkOffline = 0,
    kLinkReplayViewing = 3,
};

}  // namespace Gumo
