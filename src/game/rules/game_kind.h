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

// The endless kinds: fever, small field, normal and the four-block marathon family. The
// fever kind is also a versus game; IsEndlessPlay below tells the two apart.
[[nodiscard]] constexpr bool IsEndlessKind(int32_t kind) {
    return kind == kKindFever || (kind >= kKindSmall && kind <= kKindTimeAttack);
}

// The skill battle and its boss bout.
[[nodiscard]] constexpr bool IsSkillBattleKind(int32_t kind) {
    return kind == kKindSkillBattle || kind == kKindSkillBattleBoss;
}

// The play contexts (word 0): where the match was started from. Each name says what the
// match code does in that context.
enum PlayContext : int32_t {
    // A versus on one machine; two players may change sides.
    kContextLocalVersus = 0,
    // A free versus, on this machine (link 0) or linked online; the character screens run
    // their own start rules.
    kContextVersus = 1,
    // Teams: the match follows this machine's player (its loss, its team still standing),
    // waits until every machine is ready to start, and keeps no replay.
    kContextTeamBattle = 2,
    kContextDemo = 3,
    // The eight-player table: seats read the pads their setups name, a menu player answers.
    kContextTournament = 4,
    // The special point scene: a rush's end ends the game, the setup may ask for the
    // highest fall level.
    kContextSpecialScene = 5,
    // The special rules: fixed rounds, one team per player, no level-up display.
    kContextSpecialRules = 6,
    kContextLesson = 7,
    kContextStory = 8,
};

// The fever kind is a versus game in the contexts that play a match of sets (local and free
// versus, the demo): attacks fly and the first field over decides the game. Everywhere else
// it is the fever endless game.
[[nodiscard]] constexpr bool IsFeverVersus(int32_t kind, int32_t context) {
    return kind == kKindFever &&
           (context == kContextLocalVersus || context == kContextVersus || context == kContextDemo);
}

// The endless kinds as a match in a play context plays them.
[[nodiscard]] constexpr bool IsEndlessPlay(int32_t kind, int32_t context) {
    return IsEndlessKind(kind) && !IsFeverVersus(kind, context);
}

// How the match is linked (word 1 of the match settings).
enum LinkKind : int32_t {
    kLinkOffline = 0,
    kLinkOnline = 1,
    // Online in a room: a member list, spectators and the league's points.
    kLinkOnlineRoom = 2,
    kLinkReplayViewing = 3,
};

}  // namespace Gumo
