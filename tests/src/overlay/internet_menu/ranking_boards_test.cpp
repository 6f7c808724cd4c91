#include "src/overlay/internet_menu/ranking_boards.h"

#include <gtest/gtest.h>

#include <memory>

#include "src/game/mode/endless_records.h"
#include "src/game/state/game_state.h"
#include "src/overlay/internet_menu/rate_list_data.h"

namespace app::ui {
namespace {

using List = app::net::NetworkRankingManager::List;

// A downloaded list of `count` entries ranked from `firstRank`, the own entry at `own`.
std::unique_ptr<List> MakeList(uint32_t count, uint32_t firstRank, int32_t own) {
    auto list = std::make_unique<List>();
    list->count = count;
    list->total = 5000;
    list->ownRow = own;
    for (uint32_t i = 0; i < count; ++i) {
        app::net::RankingRow& row = list->rows[i];
        row.name[0] = static_cast<char16_t>(u'A' + i);
        row.globalRank = firstRank + i;
        row.score = 10000 - i;
        row.rating = 1500 + i;
        row.profileByte110 = 3;
        row.profileBytes111to113[0] = 10;
        row.profileBytes111to113[1] = 11;
        row.profileBytes111to113[2] = 12;
        row.leagueByte = static_cast<uint8_t>((2 << 6) | 40);
        row.leagueRecordByte16 = i == 1 ? 1 : 0;
        row.spectators = 300;
        row.spectatorClass = 9;
    }
    return list;
}

TEST(RankingBoardsTest, BoardZeroTakesTheTopAndMarksTheOwnEntryWithTheSavedLook) {
    GameState::Reset();
    const std::unique_ptr<List> list = MakeList(20, 1, 2);
    RankingOwnLook own;
    own.character = 7;
    own.iconBytes = {1, 2, 3};
    RateListData data;
    uint32_t total = 0;
    const LoadedBoard loaded = LoadRankingBoard(*list, 0, 7, 3, &data, own, true, &total);
    EXPECT_EQ(loaded.count, 20);
    EXPECT_EQ(loaded.origin, 0);
    EXPECT_EQ(total, 5000u);
    EXPECT_EQ(data.GetTotal(0), 5000u);
    EXPECT_EQ(data.IsHighlighted(0, 2), 1);
    EXPECT_EQ(data.IsHighlighted(0, 1), 0);
    const RateUserData* mine = data.GetUser(0, 2);
    EXPECT_EQ(mine->GetCharacter(), 7);
    EXPECT_EQ(mine->iconBytes, (std::array<uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(mine->ownEntry, 1);
    const RateUserData* other = data.GetUser(0, 1);
    EXPECT_EQ(other->GetCharacter(), 3);
    EXPECT_EQ(other->iconBytes, (std::array<uint8_t, 3>{10, 12, 11})) << "first, third, second";
    EXPECT_EQ(other->GetRate(), 9999u);
    EXPECT_EQ(other->rateCopy, 1501u) << "a score board's rate line is the rating";
    EXPECT_EQ(other->GetWorldRank(), 2u);
    EXPECT_EQ(other->levelPercent, 100);
    EXPECT_EQ(other->leagueTierBits, 2u);
    EXPECT_TRUE(other->IsLeagueComplete());
    EXPECT_EQ(other->titleCode, 9u);
    EXPECT_EQ(other->popularity, 300u);

    // On a rating board the value is the rating itself.
    RateListData rates;
    (void)LoadRankingBoard(*list, 0, 5, 2, &rates, own, false, &total);
    EXPECT_EQ(rates.GetUser(0, 1)->rateCopy, 9999u);
}

TEST(RankingBoardsTest, BoardOneStartsAboveTheOwnEntryAndIsEmptyWithoutOne) {
    struct Case {
        int32_t own;
        int32_t rows;
        int32_t above;
        int32_t origin;
        int32_t count;
    };
    const Case cases[] = {
        {5, 7, 3, 2, 7},   // the score ranking: three above
        {3, 7, 3, 0, 7},   // near the top it starts at 0
        {0, 7, 3, 0, 7},
        {4, 5, 2, 2, 3},   // the rate ranking: two above, only what exists below
        {-1, 7, 3, 0, 0},  // not ranked yet
    };
    for (const Case& c : cases) {
        const std::unique_ptr<List> list = MakeList(c.own == 4 ? 5 : 12, 40, c.own);
        RateListData data;
        uint32_t total = 77;
        const LoadedBoard loaded = LoadRankingBoard(*list, 1, c.rows, c.above, &data, RankingOwnLook{}, true, &total);
        EXPECT_EQ(loaded.origin, c.origin) << c.own;
        EXPECT_EQ(loaded.count, c.count) << c.own;
        EXPECT_EQ(data.GetCount(1), c.count);
        EXPECT_EQ(total, 77u) << "board 1 leaves the registered count alone";
        if (c.own >= 0) {
            EXPECT_EQ(data.IsHighlighted(1, c.own - c.origin), 1) << c.own;
        }
    }
}

TEST(RankingBoardsTest, ALongNameEndsInAnEllipsis) {
    std::unique_ptr<List> list = MakeList(1, 1, -1);
    const char16_t name[] = u"ABCDEFGHIJKLMNOPQ";
    std::copy(std::begin(name), std::end(name), list->rows[0].name);
    RateListData data;
    (void)LoadRankingBoard(*list, 0, 7, 3, &data, RankingOwnLook{}, true, nullptr);
    EXPECT_EQ(std::u16string(data.GetUser(0, 0)->GetName()), u"ABCDEFGHIJKLMNOP\u2026");
}

TEST(RankingBoardsTest, ScoreModesUploadTheSavedBestAndTheLineRaceTimeComplemented) {
    GameState::Reset();
    Gumo::GameMode::EndlessRecordBlock* block = Gumo::GameMode::GetEndlessRecordBlock();
    *block = {};
    for (int32_t mode = score_modes::kFirst; mode <= score_modes::kLast; ++mode) {
        EXPECT_EQ(score_modes::UploadValue(mode), 0u) << "never played: nothing to upload, mode " << mode;
    }
    block->normal[2].a = 4000;
    block->normal[0].a = 3000;
    block->lineRace = {0, 3600, 40, 0, 0, 0, {}};
    block->timeAttack.a = 12345678;
    EXPECT_EQ(score_modes::UploadValue(5), 4000u) << "the best of the handicaps";
    EXPECT_EQ(score_modes::UploadValue(8), ~3600u);
    EXPECT_EQ(score_modes::UploadValue(9), 12345678u);
    EXPECT_EQ(score_modes::UploadValue(3), 0u);
    block->lineRace.c = 39;
    EXPECT_EQ(score_modes::UploadValue(8), 0u) << "a race that did not clear forty lines has no time";

    EXPECT_STREQ(score_modes::NoteKey(4), "ranking_MSG_tinygumo");
    EXPECT_STREQ(score_modes::NoteKey(8), "ranking_MSG_40LINES");
    EXPECT_STREQ(score_modes::NoteKey(12), "ranking_MSG_gumo");
    EXPECT_STREQ(score_modes::ColumnTitleKey(8), "ranking_TIME_BEST");
    EXPECT_STREQ(score_modes::ColumnTitleKey(6), "ranking_score_BEST");
    EXPECT_STREQ(score_modes::EmptyBoardKey(8), "information_no_ranking_TIME");
    EXPECT_STREQ(score_modes::EmptyBoardKey(9), "information_no_ranking_SCORE");
    *block = {};
}

}  // namespace
}  // namespace app::ui
