#include "src/overlay/internet_menu/ranking_boards.h"

#include <algorithm>

#include "src/game/mode/endless_records.h"
#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"
#include "src/network/league/league_records.h"
#include "src/network/league/league_save.h"
#include "src/overlay/internet_menu/online_text_keys.h"
#include "src/overlay/internet_menu/rate_list_data.h"
#include "src/system/app_string.h"

namespace app::ui {
namespace {

constexpr uint32_t kBoardsVariantBit = 18;
constexpr size_t kBoardsOptionWord = 8;
constexpr size_t kBoardsIconBytes = 3;
constexpr uint32_t kBoardsLineRaceLines = 40;

uint32_t BoardsU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

void FillBoardUser(const app::net::NetworkRankingManager::List& list, int32_t resultIndex, int32_t listIndex,
                   int32_t board, RateListData* data, const RankingOwnLook& ownLook, bool scoreBoard) {
    const bool own = resultIndex == list.ownRow;
    data->SetHighlighted(board, listIndex, own ? 1 : 0);
    FillRateUserData(list.rows[static_cast<size_t>(resultIndex)], data->GetUser(board, listIndex), own, ownLook,
                    scoreBoard);
}

uint32_t BestOfHandicaps(const Gumo::GameMode::EndlessResult* table) {
    uint32_t best = 0;
    for (uint32_t i = 0; i < Gumo::GameMode::EndlessRecordBlock::kHandicaps; ++i) best = std::max(best, table[i].a);
    return best;
}

}  // namespace

RankingOwnLook ReadRankingOwnLook() {
    RankingOwnLook look;
    const SaveMainBlock* main = GetPrimarySaveMain();
    if (main == nullptr) return look;
    look.character = main->options[0];
    look.characterVariant = static_cast<uint8_t>((BoardsU32(main->options + kBoardsOptionWord) >> kBoardsVariantBit) & 1);
    for (size_t i = 0; i < kBoardsIconBytes; ++i) look.iconBytes[i] = main->options[3 + i];
    return look;
}

RankingLocalPlayer ReadRankingLocalPlayer(uint32_t league) {
    RankingLocalPlayer local;
    const app::net::LeagueBlock block = app::net::ReadSavedLeagueBlock();
    const app::net::LeagueRecord& record = block.records[league < static_cast<uint32_t>(app::net::kLeagueRuleCount) ? league : 0];
    local.leagueByte = record.bytes[app::net::league::kLeagueByte];
    local.rating = record.Rating();
    local.leagueClass = record.bytes[app::net::league::kClass];
    local.leagueComplete = record.bytes[app::net::league::kTopClass] != 0 ? 1 : 0;
    local.leagueCompleteKind = record.bytes[app::net::league::kBestTier];
    local.region = app::net::IsValidRegionCode(static_cast<int8_t>(block.regionCode)) ? block.regionCode : 0;
    local.overseasRegion = block.countryCode;
    if (const SaveNetworkBlock* network = GetPrimarySaveSecond()) {
        local.spectators = std::min(network->spectatorCount, ranking_numbers::kMaxPopularity);
        local.matchesWithoutSpectators = static_cast<uint8_t>(std::min<uint32_t>(network->zeroSpectatorMatches, 255));
    }
    const RankingOwnLook own = ReadRankingOwnLook();
    local.character = own.character;
    local.characterVariant = own.characterVariant;
    local.iconBytes = own.iconBytes;
    return local;
}

uint8_t LocalPlayerDegree(const RankingLocalPlayer& local) {
    return GetDegreeId(std::min(local.spectators, ranking_numbers::kMaxPopularity), local.matchesWithoutSpectators);
}

void SetRankingLocalName(RankingLocalPlayer* local, const app::net::Ranking_Win* signedIn, const char16_t* fallback) {
    if (local == nullptr) return;
    local->name.fill(u'\0');
    const char16_t* name = signedIn != nullptr && signedIn->GetLocalName()[0] != u'\0' ? signedIn->GetLocalName().data() : fallback;
    if (name == nullptr) return;
    // The last unit stays the terminator.
    for (size_t i = 0; i + 1 < local->name.size() && name[i] != u'\0'; ++i) local->name[i] = name[i];
}

void FillRateUserData(const app::net::RankingRow& entry, RateUserData* user, bool own, const RankingOwnLook& ownLook,
                     bool scoreBoard) {
    if (user == nullptr) return;
    char16_t name[RateUserData::kNameLength] = {};
    (void)WStrCopyEllipsis(entry.name, RateUserData::kNameLength, name);
    user->SetName(name, RateUserData::kNameLength);
    app::net::LeagueByteFields fields;
    app::net::DecodeLeagueByte(fields, entry.leagueByte);
    user->levelPercent = static_cast<uint8_t>(app::net::GetLevelPercent(fields.level));
    user->leagueTierBits = entry.leagueByte >> 6;
    if (own) {
        user->SetCharacter(static_cast<int8_t>(ownLook.character));
        user->SetCharacterVariant(ownLook.characterVariant != 0);
        user->iconBytes = ownLook.iconBytes;
    } else {
        user->SetCharacter(static_cast<int8_t>(entry.profileByte110));
        user->SetCharacterVariant(entry.localFlag != 0);
        // The board keeps the parts as icon, frame, background.
        user->iconBytes = {entry.profileBytes111to113[0], entry.profileBytes111to113[2], entry.profileBytes111to113[1]};
    }
    user->SetRate(entry.score);
    user->rateCopy = scoreBoard ? entry.rating : entry.score;
    user->SetWorldRank(entry.globalRank);
    user->SetWorldRankCopy(entry.globalRank);
    user->SetRegion(entry.place);
    user->leagueClass = entry.leagueRecordByte6;
    user->gradeCode = entry.rateClass;
    user->SetLeagueComplete(entry.leagueRecordByte16 != 0);
    user->leagueCompleteKind = entry.leagueRecordByte13;
    user->recordFlag = entry.localFlag != 0 ? 1 : 0;
    user->titleCode = entry.spectatorClass;
    user->popularity = entry.spectators;
    user->ownEntry = own ? 1 : 0;
}

LoadedBoard LoadRankingBoard(const app::net::NetworkRankingManager::List& list, int32_t board, int32_t rows,
                             int32_t aboveOwn, RateListData* data, const RankingOwnLook& ownLook, bool scoreBoard,
                             uint32_t* total) {
    LoadedBoard loaded;
    const auto available = static_cast<int32_t>(std::min<uint32_t>(list.count, app::net::NetworkRankingManager::kRowsPerList));
    if (board == 0) {
        data->SetCount(0, available);
        loaded.count = std::min(available, data->GetCount(0));
        for (int32_t i = 0; i < loaded.count; ++i) FillBoardUser(list, i, i, 0, data, ownLook, scoreBoard);
        if (total != nullptr) *total = list.total;
    } else if (list.ownRow >= 0 && list.ownRow < available) {
        loaded.origin = std::max(list.ownRow - aboveOwn, 0);
        for (int32_t i = loaded.origin; i < available && loaded.count < rows; ++i, ++loaded.count) {
            FillBoardUser(list, i, i - loaded.origin, 1, data, ownLook, scoreBoard);
        }
    }
    if (board != 0) data->SetCount(1, loaded.count);
    data->SetTotal(board, total != nullptr ? *total : 0);
    return loaded;
}

namespace score_modes {
namespace {

struct ScoreModeTexts {
    const char* note;
};
constexpr ScoreModeTexts kScoreModeTexts[kLast - kFirst + 1] = {
    {"ranking_MSG_tinygumo"}, {"ranking_MSG_gumo"},     {"ranking_MSG_Fever"},
    {"ranking_MSG_marathon"}, {"ranking_MSG_40LINES"}, {"ranking_MSG_ultra"},
};

}  // namespace

const char* NoteKey(int32_t mode) { return IsScoreMode(mode) ? kScoreModeTexts[mode - kFirst].note : "ranking_MSG_gumo"; }
const char* ColumnTitleKey(int32_t mode) { return mode == kLineRace ? "ranking_TIME_BEST" : "ranking_score_BEST"; }
const char* EmptyBoardKey(int32_t mode) {
    return mode == kLineRace ? "information_no_ranking_TIME" : "information_no_ranking_SCORE";
}

uint32_t SavedBest(int32_t mode) {
    const Gumo::GameMode::EndlessRecordBlock* block = Gumo::GameMode::GetEndlessRecordBlock();
    if (block == nullptr) return 0;
    switch (mode) {
        case 4: return BestOfHandicaps(block->small);
        case 5: return BestOfHandicaps(block->normal);
        case 6: return BestOfHandicaps(block->fever);
        case 7: return block->marathon.a;
        // Only a race that cleared all forty lines has a time.
        case kLineRace: return block->lineRace.c >= kBoardsLineRaceLines ? block->lineRace.b : 0;
        case 9: return block->timeAttack.a;
        default: return 0;
    }
}

uint32_t UploadValue(int32_t mode) {
    const uint32_t best = SavedBest(mode);
    if (best == 0) return 0;
    return mode == kLineRace ? ~best : best;
}

}  // namespace score_modes

}  // namespace app::ui
