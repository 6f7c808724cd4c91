#include "src/overlay/tournament/tournament_bracket.h"

#include <algorithm>
#include <array>

#include "src/game/character_info.h"
#include "src/game/mode/ability/ability_rule_settings.h"
#include "src/game/mode/gumo_gumo2klotan_mode.h"
#include "src/game/mode/gumo_normal_mode.h"
#include "src/game/mode/swap_rules.h"
#include "src/game/rules/mixed_rule_settings.h"
#include "src/system/random.h"

namespace app::ui {
namespace {

constexpr uint8_t kBracketRoundCount = 3;
constexpr uint8_t kBracketLeafRound = 0;
constexpr uint8_t kBracketFirstRound = 1;

constexpr std::array<uint16_t, 11> kBracketLevelWeight = {1, 2, 4, 6, 8, 10, 25, 50, 100, 500, 1000};
constexpr std::array<uint16_t, 5> kBracketHandicapWeight = {6, 5, 4, 2, 1};

enum class BracketKindGroup { kNormal, kBlobVsFourBlock, kSwap, kSkillBattle, kMixed, kOther };

BracketKindGroup BracketGroupOfKind(int32_t gameKind) {
    if (gameKind == 0 || (gameKind >= 10 && gameKind <= 14)) return BracketKindGroup::kNormal;
    if (gameKind == 1) return BracketKindGroup::kBlobVsFourBlock;
    if (gameKind == 2) return BracketKindGroup::kSwap;
    if (gameKind == 5) return BracketKindGroup::kSkillBattle;
    if (gameKind >= 7 && gameKind <= 9) return BracketKindGroup::kMixed;
    return BracketKindGroup::kOther;
}

TournamentRuleCounts BracketCountsOfKind(int32_t gameKind) {
    switch (BracketGroupOfKind(gameKind)) {
        case BracketKindGroup::kNormal:
            return {Gumo::GameMode::kEndlessMatchDefaults.setsToWin, Gumo::GameMode::kEndlessMatchDefaults.pointsToWin};
        case BracketKindGroup::kBlobVsFourBlock:
            return {Gumo::GameMode::kGumo2KlotanRuleDefaults.setsToWin,
                    Gumo::GameMode::kGumo2KlotanRuleDefaults.pointsToWin};
        case BracketKindGroup::kSwap:
            return {static_cast<uint8_t>(Gumo::kSwapRuleDefaults.setsToWin),
                    static_cast<uint8_t>(Gumo::kSwapRuleDefaults.pointsToWin)};
        case BracketKindGroup::kSkillBattle:
            return {Gumo::GameMode::kAbilityRuleDefaults.setsToWin, Gumo::GameMode::kAbilityRuleDefaults.pointsToWin};
        case BracketKindGroup::kMixed: {
            const auto active = KloGumo::DefaultActiveRuleSettings();
            return {active.setsToWin, active.winsPerSet};
        }
        case BracketKindGroup::kOther: break;
    }
    return {1, 1};
}

// Style of a computer entrant outside the skill battle: the blob kinds play blobs, the
// four-block kinds four blocks, the others either at random.
uint8_t BracketComStyle(int32_t gameKind) {
    if (gameKind == 0 || gameKind == 10 || gameKind == 11) return 0;
    if (gameKind >= 12 && gameKind <= 14) return 1;
    return static_cast<uint8_t>(GlobalQuickRandom(0) & 1u);
}

}  // namespace

uint8_t GetSetsToWin(int32_t gameKind) { return BracketCountsOfKind(gameKind).setsToWin; }
uint8_t GetGamesToWin(int32_t gameKind) { return BracketCountsOfKind(gameKind).gamesToWin; }

uint16_t TournamentSideWeight(TournamentSideStrength strength) {
    const size_t level = std::min<size_t>(strength.level, kBracketLevelWeight.size() - 1);
    const size_t handicap = std::min<size_t>(strength.handicap, kBracketHandicapWeight.size() - 1);
    return static_cast<uint16_t>(kBracketLevelWeight[level] * kBracketHandicapWeight[handicap]);
}

// --- Building -------------------------------------------------------------------------------

void TournamentBracket::Begin(uint8_t entrantTotal, uint8_t coms, bool withThirdPlace) {
    entrantCount = std::clamp<uint8_t>(entrantTotal, kTournamentMinEntrants, kTournamentSlotCount);
    comCount = std::min(coms, entrantCount);
    thirdPlaceEnabled = withThirdPlace ? 1 : 0;
    thirdPlaceActive = 0;
    thirdPlaceDone = 0;
    thirdPlace = BracketMatch{};
    currentRound = kBracketFirstRound;
    currentIndex = 0;
    placedCount = 0;
    cursorSlot = 0;
    over_ = false;
    for (uint8_t i = 0; i < kTournamentSlotCount; ++i) {
        const int comNumber = comCount + 1 + i - entrantCount;
        entrants[i].comNumber = static_cast<uint8_t>(std::max(0, comNumber));
        entrants[i].absent = i >= entrantCount ? 1 : 0;
        slots[i] = BracketSlot{0, 0, static_cast<uint8_t>(i >= entrantCount ? 1 : 0)};
    }
    BuildBracket();
}

BracketMatch* TournamentBracket::TakeFreeRecord() {
    for (auto& record : records) {
        if (record.kind == BracketMatch::kFree) return &record;
    }
    return nullptr;
}

void TournamentBracket::BuildBracket() {
    for (auto& record : records) record = BracketMatch{};
    for (uint8_t i = 0; i < kTournamentSlotCount; ++i) {
        records[i].kind = i < entrantCount ? BracketMatch::kLeaf : BracketMatch::kEmpty;
        records[i].round = kBracketLeafRound;
        records[i].index = i;
    }
    const uint8_t firstRoundMatches = PairRound(kBracketLeafRound);
    finalRound = firstRoundMatches < 2 ? kBracketFirstRound : BuildUpperRounds(kBracketFirstRound);
}

uint8_t TournamentBracket::PairRound(uint8_t round) {
    uint8_t made = 0;
    for (uint8_t start = 0; start < kTournamentSlotCount; start += 2) {
        BracketMatch* first = FindRecord(round, start);
        BracketMatch* second = FindRecord(round, static_cast<uint8_t>(start + 1));
        if (first == nullptr || second == nullptr) break;
        BracketMatch* match = TakeFreeRecord();
        if (match == nullptr) break;
        match->kind = BracketMatch::kMatch;
        match->round = static_cast<uint8_t>(round + 1);
        match->index = made;
        match->childCount = 2;
        match->emptyChildren = static_cast<uint8_t>((first->kind == BracketMatch::kEmpty ? 1 : 0) +
                                                    (second->kind == BracketMatch::kEmpty ? 1 : 0));
        match->children[0] = start;
        match->children[1] = static_cast<uint8_t>(start + 1);
        first->parentIndex = made;
        second->parentIndex = made;
        if (match->emptyChildren == match->childCount) match->kind = BracketMatch::kEmpty;
        ++made;
    }
    return made;
}

uint8_t TournamentBracket::BuildUpperRounds(uint8_t round) {
    // Three rounds at most: the loop cannot outrun the sixteen records.
    for (; round < kBracketRoundCount + 1; ++round) {
        if (PairRound(round) <= 1) return static_cast<uint8_t>(round + 1);
    }
    return round;
}

void TournamentBracket::ResolveLeaves() {
    for (uint8_t i = 0; i < kTournamentSlotCount; ++i) {
        BracketMatch* leaf = FindRecord(kBracketLeafRound, i);
        if (leaf == nullptr) continue;
        if (i < entrantCount && slots[i].placed) {
            leaf->kind = BracketMatch::kResolvedLeaf;
            leaf->children[0] = slots[i].entrant;
        } else {
            leaf->kind = BracketMatch::kEmpty;
        }
    }
}

// --- Looking up -----------------------------------------------------------------------------

BracketMatch* TournamentBracket::FindRecord(uint8_t round, uint8_t index) {
    for (auto& record : records) {
        if (record.kind != BracketMatch::kFree && record.round == round && record.index == index) return &record;
    }
    return nullptr;
}

const BracketMatch* TournamentBracket::FindRecord(uint8_t round, uint8_t index) const {
    return const_cast<TournamentBracket*>(this)->FindRecord(round, index);
}

BracketMatch* TournamentBracket::CurrentMatch() { return FindRecord(currentRound, currentIndex); }

BracketMatch* TournamentBracket::MatchInPlay() { return thirdPlaceActive ? &thirdPlace : CurrentMatch(); }

const BracketMatch* TournamentBracket::FindDecidedLeaf(const BracketMatch* node) const {
    // A winner side that is neither 0 nor 1 (a simulation that found no winner, a damaged
    // header) leads nowhere rather than past the children.
    for (uint8_t depth = 0; node != nullptr && depth <= kBracketRoundCount; ++depth) {
        if (node->kind == BracketMatch::kResolvedLeaf) return node;
        if (node->kind != BracketMatch::kMatch || node->round == kBracketLeafRound || node->winnerSide > 1) {
            return nullptr;
        }
        node = FindRecord(static_cast<uint8_t>(node->round - 1), node->children[node->winnerSide]);
    }
    return nullptr;
}

uint8_t TournamentBracket::CollectMatchSides(const BracketMatch& match, uint8_t outSlots[2]) const {
    if (match.round == kBracketLeafRound) return 0;
    uint8_t found = 0;
    for (uint8_t side = 0; side < 2; ++side) {
        const BracketMatch* leaf = FindDecidedLeaf(FindRecord(static_cast<uint8_t>(match.round - 1), match.children[side]));
        if (leaf != nullptr) outSlots[found++] = leaf->index;
    }
    return found;
}

bool TournamentBracket::IsBeforeCurrent(const BracketMatch& record) const {
    return record.round < currentRound || (record.round == currentRound && record.index < currentIndex);
}

uint8_t TournamentBracket::CollectRoundSurvivors(uint8_t round, uint8_t outSlots[kTournamentSlotCount]) const {
    uint8_t count = 0;
    for (uint8_t index = 0; index < kTournamentSlotCount && count < kTournamentSlotCount; ++index) {
        const BracketMatch* record = FindRecord(round, index);
        if (record == nullptr || !IsBeforeCurrent(*record)) continue;
        const BracketMatch* parent = FindRecord(static_cast<uint8_t>(round + 1), record->parentIndex);
        if (parent != nullptr && IsBeforeCurrent(*parent) && parent->winnerSide <= 1 &&
            parent->children[parent->winnerSide] == record->index) {
            continue;
        }
        const BracketMatch* leaf = nullptr;
        if (record->kind == BracketMatch::kResolvedLeaf) {
            leaf = record;
        } else if (record->kind == BracketMatch::kMatch) {
            leaf = FindDecidedLeaf(record);
        }
        if (leaf != nullptr) outSlots[count++] = leaf->index;
    }
    return count;
}

uint8_t TournamentBracket::CountRemainingMatches() const {
    uint8_t count = 0;
    for (const auto& record : records) {
        if (record.IsReal() && IsAtOrAfterCurrent(record)) ++count;
    }
    return count;
}

uint8_t TournamentBracket::ChampionSlot() const {
    if (!over_) return kTournamentNone;
    const BracketMatch* leaf = FindDecidedLeaf(FindRecord(finalRound, 0));
    return leaf != nullptr ? leaf->index : kTournamentNone;
}

// --- Order of play --------------------------------------------------------------------------

void TournamentBracket::StepToNextRecord() {
    for (;;) {
        ++currentIndex;
        if (FindRecord(currentRound, currentIndex) == nullptr) {
            ++currentRound;
            currentIndex = 0;
            if (currentRound > kBracketRoundCount || FindRecord(currentRound, 0) == nullptr) {
                over_ = true;
                return;
            }
        }
        if (CurrentMatch()->kind != BracketMatch::kEmpty) return;
    }
}

void TournamentBracket::SetUpThirdPlaceWhenDue() {
    if (!thirdPlaceEnabled || thirdPlaceDone || CountRemainingMatches() != 1) return;
    uint8_t finalists[kTournamentSlotCount];
    uint8_t losers[kTournamentSlotCount];
    int round = finalRound;
    uint8_t a = 0;
    for (; round >= kBracketFirstRound; --round) {
        a = CollectRoundSurvivors(static_cast<uint8_t>(round), finalists);
        if (a > 0) break;
    }
    uint8_t b = 0;
    for (--round; round >= kBracketLeafRound; --round) {
        b = CollectRoundSurvivors(static_cast<uint8_t>(round), losers);
        if (b > 0) break;
    }
    if (a != 2 || b != 2) return;
    thirdPlace = BracketMatch{};
    thirdPlace.kind = BracketMatch::kMatch;
    thirdPlace.childCount = 2;
    thirdPlace.children[0] = losers[0];
    thirdPlace.children[1] = losers[1];
    thirdPlaceActive = 1;
}

void TournamentBracket::AdvanceToNextMatch() {
    if (thirdPlaceActive) {
        // The position still points at the final, which is announced next.
        thirdPlaceActive = 0;
        thirdPlaceDone = 1;
        return;
    }
    if (over_) return;
    StepToNextRecord();
    if (!over_) SetUpThirdPlaceWhenDue();
}

// --- Placement ------------------------------------------------------------------------------

uint8_t TournamentBracket::FreeSlotCount() const {
    uint8_t count = 0;
    for (const auto& slot : slots) {
        if (!slot.placed && !slot.blocked) ++count;
    }
    return count;
}

void TournamentBracket::MoveCursorToFreeSlot(uint8_t ordinal) {
    for (uint8_t i = 0; i < kTournamentSlotCount; ++i) {
        if (slots[i].placed || slots[i].blocked) continue;
        if (ordinal == 0) {
            cursorSlot = i;
            return;
        }
        --ordinal;
    }
}

void TournamentBracket::PlaceEntrant() {
    if (placedCount >= entrantCount || cursorSlot >= kTournamentSlotCount) return;
    BracketSlot& slot = slots[cursorSlot];
    if (slot.placed || slot.blocked) return;
    slot.entrant = placedCount;
    slot.placed = 1;
    ++placedCount;
    if (placedCount < entrantCount) MoveCursorToFreeSlot(0);
}

void TournamentBracket::PlaceEntrantAtRandom() {
    const uint8_t freeSlots = FreeSlotCount();
    if (freeSlots == 0 || placedCount >= entrantCount) return;
    const uint8_t ordinal = freeSlots >= 2 ? static_cast<uint8_t>(GlobalQuickRandom(freeSlots)) : 0;
    MoveCursorToFreeSlot(ordinal);
    PlaceEntrant();
}

bool TournamentBracket::UndoLastPlacement() {
    if (placedCount == 0) return false;
    --placedCount;
    for (uint8_t i = 0; i < kTournamentSlotCount; ++i) {
        BracketSlot& slot = slots[i];
        if (slot.placed && !slot.blocked && slot.entrant == placedCount) {
            slot.placed = 0;
            cursorSlot = i;
            return true;
        }
    }
    return true;
}

// --- Computer entrants ----------------------------------------------------------------------

uint8_t TournamentBracket::PickComTeamSetup(uint8_t entrant, const TournamentComTeams& teams) const {
    std::array<uint8_t, kTeamSetupCount> unused{};
    uint8_t count = 0;
    for (uint8_t setup = 0; setup < kTeamSetupCount; ++setup) {
        bool taken = false;
        for (uint8_t other = 0; other < entrant && other < kTournamentSlotCount; ++other) {
            if (teams.TeamSetupOf(other) == setup) taken = true;
        }
        if (!taken) unused[count++] = setup;
    }
    if (count == 0) return 0;
    return unused[static_cast<size_t>(GlobalQuickRandom(count))];
}

uint8_t TournamentBracket::PickComCharacter(uint8_t entrant) const {
    const uint32_t selectable = CharacterInfo::CountSelectableCharacters();
    if (selectable <= entrant) return 0;
    auto ordinal = static_cast<uint32_t>(GlobalQuickRandom(static_cast<uint16_t>(selectable - entrant)));
    for (uint8_t id = 0; id < kCharacterIdCount; ++id) {
        if (!CharacterInfo::IsCharacterSelectable(id)) continue;
        bool taken = false;
        for (uint8_t other = 0; other < entrant; ++other) {
            if (entrants[other].character == id) taken = true;
        }
        if (taken) continue;
        if (ordinal == 0) return id;
        --ordinal;
    }
    return 0;
}

void TournamentBracket::CreateComEntrants(int32_t gameKind, TournamentComTeams* teams) {
    for (uint8_t e = PeopleCount(); e < entrantCount && e < kTournamentSlotCount; ++e) {
        if (gameKind == kSkillBattleKind && teams != nullptr) {
            const TournamentEntrant looks = teams->ApplyTeamSetup(e, PickComTeamSetup(e, *teams));
            entrants[e].character = looks.character;
            entrants[e].variant = looks.variant;
            entrants[e].style = looks.style;
        } else {
            entrants[e].character = PickComCharacter(e);
            entrants[e].style = BracketComStyle(gameKind);
        }
        PlaceEntrant();
    }
}

// --- Deciding a match between computers -----------------------------------------------------

void TournamentBracket::StoreCounts(BracketMatch* match, const uint8_t wins[2], const uint8_t sets[2]) const {
    for (int side = 0; side < 2; ++side) {
        match->wins[side] = wins[side];
        match->sets[side] = sets[side];
        match->shown[side] = rules_.setsToWin >= 2 ? sets[side] : wins[side];
    }
}

void TournamentBracket::SimulateComMatch(BracketMatch* match, const TournamentSideStrength strengths[2]) const {
    if (match == nullptr) return;
    const uint16_t weight0 = TournamentSideWeight(strengths[0]);
    const uint16_t weight1 = TournamentSideWeight(strengths[1]);
    uint8_t wins[2] = {match->wins[0], match->wins[1]};
    uint8_t sets[2] = {match->sets[0], match->sets[1]};
    // Counts below the targets always rise to them: the loop ends after at most
    // setsToWin x (2 x gamesToWin) games.
    for (;;) {
        if (sets[0] >= rules_.setsToWin || sets[1] >= rules_.setsToWin) break;
        const int setWinner = wins[0] >= rules_.gamesToWin ? 0 : (wins[1] >= rules_.gamesToWin ? 1 : -1);
        if (setWinner >= 0) {
            ++sets[setWinner];
            if (sets[setWinner] >= rules_.setsToWin) break;
            wins[0] = 0;
            wins[1] = 0;
            continue;
        }
        const auto total = static_cast<uint16_t>(weight0 + weight1);
        const auto r = static_cast<uint16_t>(GlobalQuickRandom(total));
        int gameWinner = 0;
        if (r > weight0 && static_cast<uint16_t>(r - weight0) <= weight1) gameWinner = 1;
        ++wins[gameWinner];
    }
    match->winnerSide = sets[0] >= rules_.setsToWin ? 0 : (sets[1] >= rules_.setsToWin ? 1 : kTournamentNoSide);
    StoreCounts(match, wins, sets);
}

}  // namespace app::ui
