#include "src/overlay/tournament/tournament_header.h"

#include <cstring>

#include "src/game/blob_rules/gumo_chara_table.h"

namespace app::ui {
namespace {

constexpr uint8_t kHeaderLastRound = 3;
constexpr uint8_t kHeaderRoundWidth = 4;
constexpr uint8_t kHeaderTraitLevelShift = 3;
constexpr uint8_t kHeaderTraitLevelMask = 0x0F;
constexpr uint16_t kHeaderBlobLevelShift = 2;
constexpr uint16_t kHeaderBlobLevelKeep = 0x0003;
constexpr uint16_t kHeaderFourBlockLevelMask = 0x3FFF;
constexpr uint8_t kHeaderCharacterCount = 40;
// The seven-bit field near the end of a setup that follows its entrant into the match.
constexpr uint8_t kHeaderVoiceMask = GameState::PlayerSetup::kVoiceMask;

uint8_t HeaderTraitLevel(uint8_t traits) {
    return static_cast<uint8_t>((traits >> kHeaderTraitLevelShift) & kHeaderTraitLevelMask);
}

void HeaderLooksFromSetup(const GameState::PlayerSetup& setup, TournamentEntrant* entrant) {
    entrant->character = setup.characterId < kHeaderCharacterCount ? setup.characterId : 0;
    entrant->style = (setup.klotLevel & kTournamentStyleBit) != 0 ? 1 : 0;
    entrant->variant = (setup.klotLevel & kTournamentVariantBit) != 0 ? 1 : 0;
}

void HeaderLooksToSetup(const TournamentEntrant& entrant, GameState::PlayerSetup* setup) {
    setup->characterId = entrant.character;
    uint16_t flags = setup->klotLevel & static_cast<uint16_t>(~(kTournamentStyleBit | kTournamentVariantBit));
    if (entrant.style != 0) flags |= kTournamentStyleBit;
    if (entrant.variant != 0) flags |= kTournamentVariantBit;
    setup->klotLevel = flags;
}

bool HeaderDescribesTournament(const TournamentHeader& header) {
    if (header.entrantCount < kTournamentMinEntrants || header.entrantCount > kTournamentSlotCount) return false;
    if (header.comCount > header.entrantCount) return false;
    if (header.currentRound < 1 || header.currentRound > kHeaderLastRound || header.currentIndex >= kHeaderRoundWidth) {
        return false;
    }
    bool seen[kTournamentSlotCount] = {};
    for (uint8_t slot = 0; slot < header.entrantCount; ++slot) {
        const uint8_t entrant = header.slotEntrants[slot];
        if (entrant >= header.entrantCount || seen[entrant]) return false;
        seen[entrant] = true;
    }
    return header.thirdPlaceSlots[0] < kTournamentSlotCount && header.thirdPlaceSlots[1] < kTournamentSlotCount;
}

// The side the match marked its winner. A match can leave the mark on both seats (one whose
// wins to reach were none marks every seat): then the counts decide, and equal counts name
// no winner.
uint8_t MarkedWinnerSide(const GameState::PlayerSetup setups[2], const uint8_t counts[2]) {
    const bool marked[2] = {(setups[0].control & kTournamentWinnerBit) != 0,
                            (setups[1].control & kTournamentWinnerBit) != 0};
    if (marked[0] != marked[1]) return marked[0] ? 0 : 1;
    if (!marked[0] || counts[0] == counts[1]) return kTournamentNone;
    return counts[0] > counts[1] ? 0 : 1;
}

}  // namespace

TournamentHeader ReadTournamentHeader(const GameState::GameSetting8P& block) {
    TournamentHeader header;
    std::memcpy(&header, &block, sizeof header);
    return header;
}

void WriteTournamentHeaderBytes(const TournamentHeader& header, GameState::GameSetting8P* block) {
    std::memcpy(block, &header, sizeof header);
}

uint8_t TournamentResultEntryOf(const BracketMatch& match) {
    static constexpr uint8_t kFirstEntryOfRound[kHeaderLastRound + 1] = {kTournamentNone, 0, 4, 6};
    if (match.round == 0 || match.round > kHeaderLastRound) return kTournamentNone;
    const unsigned entry = kFirstEntryOfRound[match.round] + match.index;
    return entry < TournamentHeader::kResultEntries ? static_cast<uint8_t>(entry) : kTournamentNone;
}

void BeginTournamentFromBlock(const GameState::GameSetting8P& block, TournamentBracket* bracket) {
    const TournamentHeader header = ReadTournamentHeader(block);
    bracket->Begin(header.entrantCount, header.comCount, header.thirdPlaceEnabled != 0);
    for (uint8_t i = 0; i < kTournamentSlotCount; ++i) HeaderLooksFromSetup(block.setups[i], &bracket->entrants[i]);
}

void SaveTournamentBlock(const TournamentBracket& bracket, GameState::GameSetting8P* block) {
    TournamentHeader header = ReadTournamentHeader(*block);
    for (uint8_t slot = 0; slot < kTournamentSlotCount; ++slot) header.slotEntrants[slot] = bracket.slots[slot].entrant;
    header.currentRound = bracket.currentRound;
    header.currentIndex = bracket.currentIndex;
    header.entrantCount = bracket.entrantCount;
    header.comCount = bracket.comCount;
    header.remainingMatches = bracket.CountRemainingMatches();
    header.thirdPlaceEnabled = bracket.thirdPlaceEnabled;
    header.thirdPlaceActive = bracket.thirdPlaceActive;
    header.thirdPlaceDone = bracket.thirdPlaceDone;
    header.thirdPlaceSlots[0] = bracket.thirdPlace.children[0];
    header.thirdPlaceSlots[1] = bracket.thirdPlace.children[1];
    for (const BracketMatch& record : bracket.records) {
        if (record.kind != BracketMatch::kMatch) continue;
        const uint8_t entry = TournamentResultEntryOf(record);
        if (entry == kTournamentNone) continue;
        header.results[entry] = {record.winnerSide, {record.shown[0], record.shown[1]}};
    }
    header.thirdPlaceResult = {bracket.thirdPlace.winnerSide, {bracket.thirdPlace.shown[0], bracket.thirdPlace.shown[1]}};
    WriteTournamentHeaderBytes(header, block);
    for (uint8_t i = 0; i < kTournamentSlotCount; ++i) HeaderLooksToSetup(bracket.entrants[i], &block->setups[i]);
    for (uint8_t side = 0; side < 2; ++side) {
        const uint8_t slot = bracket.sideSlots[side];
        block->resultBytes[side] = slot < kTournamentSlotCount ? bracket.slots[slot].entrant : kTournamentNone;
    }
}

bool RestoreTournamentBlock(const GameState::GameSetting8P& block, TournamentBracket* bracket) {
    const TournamentHeader header = ReadTournamentHeader(block);
    if (!HeaderDescribesTournament(header)) return false;
    TournamentBracket restored;
    restored.SetRuleCounts(bracket->RuleCounts());
    restored.Begin(header.entrantCount, header.comCount, header.thirdPlaceEnabled != 0);
    for (uint8_t slot = 0; slot < kTournamentSlotCount; ++slot) {
        restored.slots[slot].entrant = header.slotEntrants[slot];
        restored.slots[slot].placed = 1;
        HeaderLooksFromSetup(block.setups[slot], &restored.entrants[slot]);
    }
    restored.placedCount = restored.entrantCount;
    restored.ResolveLeaves();
    for (BracketMatch& record : restored.records) {
        if (record.kind != BracketMatch::kMatch) continue;
        const uint8_t entry = TournamentResultEntryOf(record);
        if (entry == kTournamentNone) continue;
        record.winnerSide = header.results[entry].winnerSide;
        record.shown[0] = header.results[entry].shown[0];
        record.shown[1] = header.results[entry].shown[1];
    }
    restored.currentRound = header.currentRound;
    restored.currentIndex = header.currentIndex;
    if (restored.CurrentMatch() == nullptr) return false;
    restored.thirdPlaceActive = header.thirdPlaceActive != 0 ? 1 : 0;
    restored.thirdPlaceDone = header.thirdPlaceDone != 0 ? 1 : 0;
    BracketMatch& third = restored.thirdPlace;
    third.kind = BracketMatch::kMatch;
    third.childCount = 2;
    third.children[0] = header.thirdPlaceSlots[0];
    third.children[1] = header.thirdPlaceSlots[1];
    third.winnerSide = header.thirdPlaceResult.winnerSide;
    third.shown[0] = header.thirdPlaceResult.shown[0];
    third.shown[1] = header.thirdPlaceResult.shown[1];
    for (uint8_t side = 0; side < 2; ++side) {
        const uint8_t entrant = block.resultBytes[side];
        restored.sideSlots[side] = kTournamentNone;
        for (uint8_t slot = 0; slot < restored.entrantCount; ++slot) {
            if (restored.slots[slot].entrant == entrant) restored.sideSlots[side] = slot;
        }
    }
    *bracket = restored;
    return true;
}

GameState::PlayerSetup MakeTournamentMatchSetup(const TournamentBracket& bracket, const GameState::GameSetting8P& block,
                                                const GameState::PlayerSetup& current, uint8_t side) {
    GameState::PlayerSetup setup = current;
    const uint8_t slot = side < 2 ? bracket.sideSlots[side] : kTournamentNone;
    if (slot >= kTournamentSlotCount) return setup;
    const uint8_t entrantIndex = bracket.slots[slot].entrant;
    if (entrantIndex >= kTournamentSlotCount) return setup;
    const GameState::PlayerSetup& source = block.setups[entrantIndex];
    const TournamentEntrant& entrant = bracket.entrants[entrantIndex];
    std::memcpy(setup.name, source.name, sizeof setup.name);
    std::memcpy(setup.secondName, source.secondName, sizeof setup.secondName);
    setup.teamVoice = static_cast<uint8_t>((setup.teamVoice & ~kHeaderVoiceMask) | (source.teamVoice & kHeaderVoiceMask));
    setup.characterId = entrant.character;
    const auto character = static_cast<int8_t>(entrant.character);
    setup.control = static_cast<uint16_t>(
        (setup.control & ~(kTournamentHandicapMask | (kTournamentComMask << kTournamentComShift) | kTournamentWinnerBit)) |
        (source.control & kTournamentHandicapMask) | ((entrant.comNumber & kTournamentComMask) << kTournamentComShift));
    setup.gumoLevel = static_cast<uint16_t>((setup.gumoLevel & kHeaderBlobLevelKeep) |
                                            (HeaderTraitLevel(*Gumo::GetCharaGumoTraits(character)) << kHeaderBlobLevelShift));
    setup.klotLevel = static_cast<uint16_t>((setup.klotLevel & ~kHeaderFourBlockLevelMask) |
                                            HeaderTraitLevel(*Gumo::GetCharaKlotanTraits(character)));
    HeaderLooksToSetup(entrant, &setup);
    setup.padIndex = bracket.sideController[side];
    setup.gamesWon = 0;
    setup.setsWon = 0;
    return setup;
}

void ReadTournamentMatchResult(TournamentBracket* bracket, const GameState::PlayerSetup setups[2],
                               const TournamentSideStrength strengths[2]) {
    BracketMatch* match = bracket->MatchInPlay();
    if (match == nullptr) return;
    uint8_t wins[2];
    uint8_t sets[2];
    for (uint8_t side = 0; side < 2; ++side) {
        wins[side] = static_cast<uint8_t>(setups[side].gamesWon);
        sets[side] = static_cast<uint8_t>(setups[side].setsWon);
    }
    const TournamentRuleCounts rules = bracket->RuleCounts();
    const bool bySets = rules.setsToWin >= 2;
    const uint8_t* counts = bySets ? sets : wins;
    const uint8_t winner = MarkedWinnerSide(setups, counts);
    if (winner < 2) match->winnerSide = winner;
    bracket->StoreCounts(match, wins, sets);
    uint8_t sides[2] = {kTournamentNone, kTournamentNone};
    if (bracket->thirdPlaceActive) {
        sides[0] = match->children[0];
        sides[1] = match->children[1];
    } else if (bracket->CollectMatchSides(*match, sides) != 2) {
        return;
    }
    bool bothComputers = true;
    for (uint8_t slot : sides) {
        if (slot >= kTournamentSlotCount || bracket->entrants[bracket->slots[slot].entrant].comNumber == 0) {
            bothComputers = false;
        }
    }
    const uint8_t target = bySets ? rules.setsToWin : rules.gamesToWin;
    const bool finished = counts[0] >= target || counts[1] >= target;
    if (bothComputers && !finished) bracket->SimulateComMatch(match, strengths);
}

}  // namespace app::ui
