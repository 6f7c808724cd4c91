#pragma once
#include <cstddef>
#include <cstdint>

// The single-elimination bracket of a tournament: eight slots, three rounds, two to eight
// entrants (people first, then computers), byes for the missing entrants, an optional match for
// third place and the sets-and-games rule by which a match between two computers is decided
// without playing it. The tournament screen drives it step by step and rebuilds it from the
// tournament header after every match.
namespace app::ui {

constexpr uint8_t kTournamentSlotCount = 8;
constexpr uint8_t kTournamentRecordCount = 16;
constexpr uint8_t kTournamentMinEntrants = 2;
constexpr uint8_t kTournamentNoSide = 255;
constexpr uint8_t kTournamentNone = 255;

struct TournamentEntrant {
    uint8_t character;
    uint8_t comNumber;  // 0 a person; 1, 2, ... for the computers in entrant order
    uint8_t absent;
    uint8_t style;      // 0 blob game, 1 four-block game
    uint8_t variant;    // the costume of its pictures
};

struct BracketSlot {
    uint8_t entrant;
    uint8_t placed;
    uint8_t blocked;  // no entrant may go here: the slot is a bye
};

// One node of the bracket: a leaf (round 0, one per slot) or a match.
struct BracketMatch {
    static constexpr uint8_t kFree = 0;
    static constexpr uint8_t kEmpty = 1;
    static constexpr uint8_t kLeaf = 2;
    static constexpr uint8_t kResolvedLeaf = 3;
    static constexpr uint8_t kMatch = 5;

    uint8_t kind;
    uint8_t round;
    uint8_t index;
    uint8_t winnerSide;  // 0 or 1; kTournamentNoSide when a simulation found none
    uint8_t shown[2];    // the score plate: games, or sets when a match takes two sets or more
    uint8_t wins[2];     // games won in the current set
    uint8_t sets[2];
    uint8_t parentIndex;
    uint8_t childCount;
    uint8_t emptyChildren;
    uint8_t children[2];  // indices in round - 1; a resolved leaf's entrant in children[0]

    // Two sides that play: a match with one empty child is a bye.
    [[nodiscard]] bool IsReal() const { return kind == kMatch && childCount - emptyChildren >= 2; }
};
static_assert(sizeof(BracketMatch) == 15);

// Sets a side needs to win a match and games it needs to win a set.
struct TournamentRuleCounts {
    uint8_t setsToWin;
    uint8_t gamesToWin;
};
// The counts of a game kind's rule settings; 1 and 1 for a kind without them.
[[nodiscard]] uint8_t GetSetsToWin(int32_t gameKind);
[[nodiscard]] uint8_t GetGamesToWin(int32_t gameKind);

// What decides a computer side's chance in a skipped match: the level (bits 3 to 6 of its
// character's blob trait byte) and the handicap (the low three bits of its setup's handicap).
struct TournamentSideStrength {
    uint8_t level;
    uint8_t handicap;
};
// The side's weight: the level's weight (levels above 10 weigh as 10) times the handicap's
// (handicaps above 4 weigh as 4, the lightest).
[[nodiscard]] uint16_t TournamentSideWeight(TournamentSideStrength strength);

// Computer entrants of the skill battle take a saved team set-up each: the owner copies the
// set-up into the entrant's team data and answers the looks it reads back from it.
class TournamentComTeams {
public:
    virtual ~TournamentComTeams() = default;
    // Entrant e's team set-up number as its team data records it.
    [[nodiscard]] virtual uint8_t TeamSetupOf(uint8_t entrant) const = 0;
    // Copies set-up `setup` into the entrant's team data; its character, style and variant.
    virtual TournamentEntrant ApplyTeamSetup(uint8_t entrant, uint8_t setup) = 0;
};

class TournamentBracket {
public:
    static constexpr uint8_t kSkillBattleKind = 5;
    static constexpr uint8_t kTeamSetupCount = 10;
    static constexpr uint8_t kCharacterIdCount = 40;

    // A fresh tournament: entrant flags and computer numbers, current position (1, 0), nothing
    // placed, the cursor at slot 0, and the bracket built. Counts out of range are clamped
    // (two to eight entrants, no more computers than entrants).
    void Begin(uint8_t entrantCount, uint8_t comCount, bool thirdPlaceEnabled);

    void BuildBracket();
    // Pairs the matches of `round` into the next round until a round gets a single match;
    // answers that round.
    uint8_t BuildUpperRounds(uint8_t round);
    void ResolveLeaves();

    // The resolved leaf a node's winners lead down to, or null.
    [[nodiscard]] const BracketMatch* FindDecidedLeaf(const BracketMatch* node) const;
    // The slot reached below each child; answers how many sides were found (1 for a bye).
    uint8_t CollectMatchSides(const BracketMatch& match, uint8_t outSlots[2]) const;
    // The slots still standing in a round before the current position (up to eight).
    uint8_t CollectRoundSurvivors(uint8_t round, uint8_t outSlots[kTournamentSlotCount]) const;
    [[nodiscard]] uint8_t CountRemainingMatches() const;
    // Moves to the next match, sets up the third-place match when it is due, or ends the
    // tournament (IsOver, Champion).
    void AdvanceToNextMatch();

    // Places entrant number placedCount at the cursor.
    void PlaceEntrant();
    // Places the next entrant on a free slot chosen at random.
    void PlaceEntrantAtRandom();
    bool UndoLastPlacement();
    // Characters, styles and slots of the computer entrants; `teams` serves the skill battle.
    void CreateComEntrants(int32_t gameKind, TournamentComTeams* teams);
    uint8_t PickComTeamSetup(uint8_t entrant, const TournamentComTeams& teams) const;
    // Decides a match between two computers from its current games and sets.
    void SimulateComMatch(BracketMatch* match, const TournamentSideStrength strengths[2]) const;

    [[nodiscard]] BracketMatch* FindRecord(uint8_t round, uint8_t index);
    [[nodiscard]] const BracketMatch* FindRecord(uint8_t round, uint8_t index) const;
    [[nodiscard]] BracketMatch* CurrentMatch();
    // The match about to be played: the third-place match while it is under way.
    [[nodiscard]] BracketMatch* MatchInPlay();
    [[nodiscard]] bool IsOver() const { return over_; }
    // The champion's slot, kTournamentNone until the tournament is over.
    [[nodiscard]] uint8_t ChampionSlot() const;
    [[nodiscard]] bool AllPeoplePlaced() const { return placedCount >= PeopleCount(); }
    [[nodiscard]] uint8_t PeopleCount() const { return static_cast<uint8_t>(entrantCount - comCount); }
    [[nodiscard]] uint8_t FreeSlotCount() const;

    void SetRuleCounts(TournamentRuleCounts counts) { rules_ = counts; }
    [[nodiscard]] TournamentRuleCounts RuleCounts() const { return rules_; }
    // Stores a finished match's counts: the plate shows sets when a match takes two or more.
    void StoreCounts(BracketMatch* match, const uint8_t wins[2], const uint8_t sets[2]) const;

    TournamentEntrant entrants[kTournamentSlotCount]{};
    BracketSlot slots[kTournamentSlotCount]{};
    BracketMatch records[kTournamentRecordCount]{};
    BracketMatch thirdPlace{};
    uint8_t finalRound = 0;
    uint8_t currentRound = 1;
    uint8_t currentIndex = 0;
    uint8_t sidesPerMatch = 2;
    uint8_t cursorSlot = 0;
    uint8_t placedCount = 0;
    uint8_t entrantCount = kTournamentMinEntrants;
    uint8_t comCount = 0;
    uint8_t sideSlots[2]{};
    uint8_t sidesFound = 0;
    uint8_t sideController[2]{};
    uint8_t sideComNumber[2]{};
    uint8_t thirdPlaceEnabled = 0;
    uint8_t thirdPlaceActive = 0;
    uint8_t thirdPlaceDone = 0;

private:
    // Pairs round r into round r + 1; answers the matches made.
    uint8_t PairRound(uint8_t round);
    BracketMatch* TakeFreeRecord();
    [[nodiscard]] bool IsBeforeCurrent(const BracketMatch& record) const;
    [[nodiscard]] bool IsAtOrAfterCurrent(const BracketMatch& record) const { return !IsBeforeCurrent(record); }
    void StepToNextRecord();
    void SetUpThirdPlaceWhenDue();
    void MoveCursorToFreeSlot(uint8_t ordinal);
    [[nodiscard]] uint8_t PickComCharacter(uint8_t entrant) const;

    TournamentRuleCounts rules_{1, 1};
    bool over_ = false;
};

}  // namespace app::ui
