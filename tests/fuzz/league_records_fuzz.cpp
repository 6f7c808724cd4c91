// Fuzz target of the league records in the save: the input is the network save block as read
// from the save file (cut or padded with zeros to its size); its league block is read as the
// online layer reads it and every record goes through the rating rules: the best record,
// the next match's kind, a rated result of each kind and the penalty of an interrupted match.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"
#include "src/network/league/league_rating.h"
#include "src/network/league/league_records.h"
#include "src/network/league/league_save.h"

namespace {

using namespace app::net;

void RateEveryWay(const LeagueBlock& saved, int rule) {
    for (const LeagueMatchKind kind : {LeagueMatchKind::Normal, LeagueMatchKind::ClassUp, LeagueMatchKind::ClassDown}) {
        for (const bool won : {false, true}) {
            LeagueBlock block = saved;
            LeagueCounters counters;
            LeagueMatchOutcome outcome;
            outcome.won = won;
            outcome.kind = kind;
            outcome.opponentKnown = won;
            outcome.opponentRating = saved.records[(rule + 1) % kLeagueRuleCount].Rating();
            outcome.movesStyleLevel = true;
            ApplyLeagueResult(block, rule, outcome, counters);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SaveNetworkBlock* saved = GetPrimarySaveSecond();
    std::memset(saved, 0, sizeof(SaveNetworkBlock));
    std::memcpy(saved, data, size < sizeof(SaveNetworkBlock) ? size : sizeof(SaveNetworkBlock));
    const LeagueBlock block = ReadSavedLeagueBlock();
    int32_t best = -1;
    (void)FindBestLeagueRecord(block, &best);
    (void)GetFirstNonZeroByte(block);
    (void)IsValidRegionCode(static_cast<int8_t>(block.regionCode));
    for (int rule = 0; rule < kLeagueRuleCount; ++rule) {
        app::net::LeagueRecord record = block.records[rule];
        (void)IsInDangerZone(record);
        (void)GetNextMatchKind(record, 0);
        (void)GetNextMatchKind(record, 1);
        (void)GetTopClassTier(record.Rating());
        LeagueByteFields fields;
        DecodeLeagueByte(fields, record.bytes[league::kLeagueByte]);
        (void)EncodeLeagueByte(fields);
        (void)ApplyInterruptedMatchPenalty(record);
        RateEveryWay(block, rule);
    }
    return 0;
}
