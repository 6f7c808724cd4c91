#include "src/ui/tokoton/tokoton_list_rows.h"

#include "src/game/rules/game_kind.h"

namespace app::ui::tokoton {
namespace {

constexpr ListRow kGumoRows[] = {
    {kItemLevel, "list_01", "num_01", 5},           {kItemBlobTime, "list_02", "num_02", 1200},
    {kItemErased, "list_03", "num_03", 10},         {kItemAllClears, "list_04", "num_04", 1},
    {kItemBestChain, "list_05", "num_05", 1},       {kItemScore, "list_06", "num_06", 1000},
    {kItemTotalScore, "list_07", "num_07", 100000}, {kItemBestScore, "list_08", "num_08", 0},
    {kItemAllClearBonus, "list_add_01", "num_add_01", 0, true},
    {kItemChainBonus, "list_add_02", "num_add_02", 0, true},
};
constexpr ListRow kFeverRows[] = {
    {kItemLevel, "list_01", "num_01", 5},         {kItemBoards, "list_02", "num_02", 1},
    {kItemAllClears, "list_03", "num_03", 1},     {kItemBestChain, "list_04", "num_04", 1},
    {kItemScore, "list_05", "num_05", 1000},      {kItemTotalScore, "list_06", "num_06", 100000},
    {kItemBestScore, "list07", "num_07", 0},
    {kItemAllClearBonus, "list_add_01", "num_add_01", 0, true},
    {kItemChainBonus, "list_add_02", "num_add_02", 0, true},
};
constexpr ListRow kMarathonRows[] = {
    {kItemLines, "list_01", "num_01", 10},
    {kItemFourBlockLevel, "list_02", "num_02", 1},
    {kItemFourBlockTime, "list_03", "num_03", 1200},
    {kItemFourBlockScoreBig, "list_04", "num_04", 1000},
    {kItemHighScore, "list05", "num_05", 0},
};
constexpr ListRow kLineRaceRows[] = {
    {kItemLines, "list_01", "num_01", 10},
    {kItemFourBlockScore, "list_02", "num_02", 1000},
    {kItemFourBlockTimeSmall, "list_03", "num_03", 1200},
    {kItemBestTime, "list_04", "num_04", 0},
};
constexpr ListRow kUltraRows[] = {
    {kItemLines, "list01", "num_01", 10},
    {kItemFourBlockTime, "list02", "num_02", 1200},
    {kItemFourBlockScoreBig, "list03", "num_03", 1000},
    {kItemHighScore, "list04", "num_04", 0},
};

// A story stage's rows: what the stage counts and the goal row, none of them pulsing.
constexpr ListRow kStoryFeverRows[] = {
    {kItemLevel, "list_01", "num_01"},      {kItemScore, "list_05", "num_05"},
    {kItemTotalScore, "list_06", "num_06"}, {kItemBestScore, "list07", "num_07"},
    {kItemGoalTotalScore, "list_ADV", nullptr},
};
constexpr ListRow kStorySmallRows[] = {
    {kItemLevelShort, "list_07", "num_07"},
    {kItemBlobTime, "list_02", "num_02"},
    {kItemBestLevel, "list_08", "num_08"},
    {kItemGoalLevels, "list_ADV", nullptr},
};
constexpr ListRow kStoryGumoRows[] = {
    {kItemLevel, "list_01", "num_01"},      {kItemScore, "list_06", "num_06"},
    {kItemTotalScore, "list_07", "num_07"}, {kItemBestScore, "list_08", "num_08"},
    {kItemGoalLevels, "list_ADV", nullptr},
};
constexpr ListRow kStoryLineRaceRows[] = {
    {kItemLines, "list_01", "num_01"},
    {kItemFourBlockScore, "list_02", "num_02"},
    {kItemFourBlockTimeSmall, "list_03", "num_03"},
    {kItemBestTime, "list_04", "num_04"},
    {kItemGoalTime, "list_ADV", nullptr},
};
constexpr ListRow kStoryUltraRows[] = {
    {kItemLines, "list01", "num_01"},
    {kItemFourBlockTime, "list02", "num_02"},
    {kItemFourBlockScoreBig, "list03", "num_03"},
    {kItemHighScore, "list04", "num_04"},
    {kItemGoalScore, "list_ADV", nullptr},
};

constexpr ListRow kFever2pRows[] = {
    {kItemLevel, "level", nullptr, 5},      {kItemBoards, "delete", nullptr, 1}, {kItemAllClears, "alldelete", nullptr, 1},
    {kItemBestChain, "chain", nullptr, 1},  {kItemScore, "score", nullptr, 1000},
    {kItemTotalScore, "totalscore", nullptr, 100000},
};
constexpr ListRow kMarathon2pRows[] = {
    {kItemLines, "line", nullptr, 10},
    {kItemFourBlockLevel, "level", nullptr, 1},
    {kItemFourBlockTimeSmall, "time", nullptr, 1200},
    {kItemFourBlockScore, "score", nullptr, 1000},
};
constexpr ListRow kLineRace2pRows[] = {
    {kItemLines, "line", nullptr, 10},
    {kItemFourBlockScore, "score", nullptr, 1000},
    {kItemFourBlockTimeSmall, "time", nullptr, 1200},
};
constexpr ListRow kUltra2pRows[] = {
    {kItemLines, "line", nullptr, 10},
    {kItemFourBlockScore, "score", nullptr, 1000},
};
constexpr ListRow kGumo2pRows[] = {
    {kItemErased, "delete", nullptr, 10},  {kItemAllClears, "alldelete", nullptr, 1}, {kItemBestChain, "chain", nullptr, 1},
    {kItemScore, "score", nullptr, 1000},  {kItemTotalScore, "totalscore", nullptr, 100000},
};

constexpr const char* kItemLabels[kItemCount] = {
    "gumo_level",     "gumo_level",     "gumo_boards",     "gumo_time",       "gumo_delete",          "gumo_alldelete",
    "gumo_rensa",     "gumo_score",     "gumo_bestscore",  "gumo_bestlv",     "gumo_totalscore",      "gumo_alldelete_bonus",
    "gumo_rensa_bonus", "klot_lines",   "klot_level",      "klot_time",       "klot_score",           "klot_score",
    "klot_score",     "klot_time",      "klot_highscore",  "klot_besttime",   nullptr,                nullptr,
    nullptr,          nullptr,          nullptr,
};

// The rows that count down: the ultra time and the lines a 40-line game still misses.
bool ListRowsCountsDown(int32_t gameKind, uint32_t item) {
    return (gameKind == Gumo::kKindTimeAttack && item == kItemFourBlockTime) ||
           (gameKind == Gumo::kKindLineRace && item == kItemLines);
}

constexpr uint32_t kLineRaceStartCounter = 4;

}  // namespace

std::span<const ListRow> OnePlayerRows(int32_t gameKind) {
    switch (gameKind) {
        case Gumo::kKindFever: return kFeverRows;
        case Gumo::kKindMarathon: return kMarathonRows;
        case Gumo::kKindLineRace: return kLineRaceRows;
        case Gumo::kKindTimeAttack: return kUltraRows;
        default: return kGumoRows;
    }
}

std::span<const ListRow> OnePlayerRows(int32_t gameKind, bool storyStage) {
    if (!storyStage) return OnePlayerRows(gameKind);
    switch (gameKind) {
        case Gumo::kKindFever: return kStoryFeverRows;
        case Gumo::kKindSmall: return kStorySmallRows;
        case Gumo::kKindMarathon: return kMarathonRows;
        case Gumo::kKindLineRace: return kStoryLineRaceRows;
        case Gumo::kKindTimeAttack: return kStoryUltraRows;
        default: return kStoryGumoRows;
    }
}

std::span<const ListRow> TwoPlayerRows(int32_t gameKind) {
    switch (gameKind) {
        case Gumo::kKindFever: return kFever2pRows;
        case Gumo::kKindMarathon: return kMarathon2pRows;
        case Gumo::kKindLineRace: return kLineRace2pRows;
        case Gumo::kKindTimeAttack: return kUltra2pRows;
        default: return kGumo2pRows;
    }
}

namespace {

constexpr FourPlayerRow kMarathon4pRows[] = {
    {kItemLines, "marathon_line_", "ingame_tokoton_line", 10},
    {kItemFourBlockTimeSmall, "marathon_time_", "ingame_tokoton_klotime", 1200},
};
constexpr FourPlayerRow kLineRace4pRows[] = {
    {kItemLines, "40line_line_", "ingame_tokoton_line", 10},
    {kItemFourBlockTimeSmall, "40line_time_", "ingame_tokoton_klotime", 1200},
};
constexpr FourPlayerRow kUltra4pRows[] = {
    {kItemLines, "ultra_line_", "ingame_tokoton_line", 10},
    {kItemFourBlockScore, "ultra_score_", "ingame_tokoton_kloscore", 1000},
};

}  // namespace

std::span<const FourPlayerRow> FourPlayerRows(int32_t gameKind) {
    switch (gameKind) {
        case Gumo::kKindMarathon: return kMarathon4pRows;
        case Gumo::kKindLineRace: return kLineRace4pRows;
        case Gumo::kKindTimeAttack: return kUltra4pRows;
        default: return {};
    }
}

const char* GetFourPlayerListLayerName(int32_t gameKind) {
    switch (gameKind) {
        case Gumo::kKindFever: return "lay_tokofeve";
        case Gumo::kKindMarathon: return "lay_marathon";
        case Gumo::kKindLineRace: return "lay_40line";
        case Gumo::kKindTimeAttack: return "lay_ultra";
        default: return "lay_tokogumo";
    }
}

const ListRow* FindRow(std::span<const ListRow> rows, uint32_t item) {
    for (const ListRow& row : rows) {
        if (row.item == item) return &row;
    }
    return nullptr;
}

const char* ItemLabelKey(uint32_t item) { return item < kItemCount ? kItemLabels[item] : nullptr; }

bool IsSafeItem(uint32_t item) { return item == kItemBlobTime || item == kItemFourBlockTime; }

const char* GetListLayerName(int32_t gameKind) {
    switch (gameKind) {
        case Gumo::kKindFever: return "lay_tokofever";
        case Gumo::kKindSmall:
        case Gumo::kKindNormal: return "lay_tokogumo";
        case Gumo::kKindMarathon: return "lay_marathon";
        case Gumo::kKindLineRace: return "lay_40";
        case Gumo::kKindTimeAttack: return "lay_ultra";
        default: return "DUMMY";
    }
}

const char* GetListLayerName(int32_t gameKind, bool storyStage) {
    if (!storyStage) return GetListLayerName(gameKind);
    switch (gameKind) {
        case Gumo::kKindFever: return "lay_ADV_tokofever";
        case Gumo::kKindSmall: return "lay_ADV_chibigumo";
        case Gumo::kKindNormal: return "lay_ADV_tokogumo";
        case Gumo::kKindLineRace: return "lay_ADV_40";
        case Gumo::kKindTimeAttack: return "lay_ADV_ultra";
        default: return GetListLayerName(gameKind);
    }
}

GoalText GetGoalText(uint32_t item) {
    switch (item) {
        case kItemGoalLevels: return {"ADV_INGAME_NORMA_LEVEL", "ingame_NORMA_LEVEL"};
        case kItemGoalTotalScore:
        case kItemGoalScore: return {"ADV_INGAME_NORMA_SCORE", "ingame_NORMA_SCORE"};
        case kItemGoalTime: return {"ADV_INGAME_NORMA_TIME", "ingame_NORMA_TIME"};
        default: return {};
    }
}

bool IsRecordItem(uint32_t item) { return item == kItemBestScore || item == kItemHighScore || item == kItemBestTime; }

const char* HeaderTextKey(int32_t gameKind) {
    switch (gameKind) {
        case Gumo::kKindFever: return "menu_endless_fever";
        case Gumo::kKindSmall: return "menu_endless_small";
        case Gumo::kKindMarathon: return "menu_endless_marathon";
        case Gumo::kKindLineRace: return "menu_endless_line";
        case Gumo::kKindTimeAttack: return "menu_endless_ultra";
        default: return "menu_endless_blob";
    }
}

const char* HeaderTextKey(int32_t gameKind, bool storyStage) {
    if (!storyStage) return HeaderTextKey(gameKind);
    switch (gameKind) {
        case Gumo::kKindFever: return "ingame_tokoton_adv_fever";
        case Gumo::kKindSmall: return "ingame_tokoton_adv_small";
        case Gumo::kKindNormal: return "ingame_tokoton_adv_blob";
        case Gumo::kKindLineRace: return "ingame_tokoton_adv_line";
        case Gumo::kKindTimeAttack: return "ingame_tokoton_adv_ultra";
        default: return HeaderTextKey(gameKind);
    }
}

void StepCounters::Reset(int32_t gameKind, std::span<const ListRow> rows, uint32_t (*valueOf)(int32_t, uint32_t, uint32_t),
                         uint32_t player) {
    counters_.fill(0);
    for (const ListRow& row : rows) {
        if (row.item >= kItemCount || row.step == 0) continue;
        const uint32_t value = valueOf != nullptr ? valueOf(gameKind, row.item, player) : 0;
        if (row.item == kItemLines) {
            counters_[row.item] = gameKind == Gumo::kKindLineRace ? kLineRaceStartCounter : 0;
        } else if (row.item == kItemFourBlockTime) {
            counters_[row.item] = gameKind == Gumo::kKindTimeAttack ? value / row.step : 0;
        } else if (row.item == kItemLevel || row.item == kItemFourBlockLevel) {
            counters_[row.item] = value / row.step;
        }
    }
}

bool StepCounters::UpdateStep(int32_t gameKind, std::span<const ListRow> rows, uint32_t item, uint32_t value) {
    if (item >= kItemCount) return false;
    const ListRow* row = FindRow(rows, item);
    if (row == nullptr || row->step == 0) return false;
    uint32_t& counter = counters_[item];
    if (ListRowsCountsDown(gameKind, item)) {
        const uint32_t steps = static_cast<uint32_t>((static_cast<uint64_t>(value) + row->step - 1) / row->step);
        if (steps >= counter) return false;
        counter = steps;
        return true;
    }
    const uint32_t steps = value / row->step;
    if (steps <= counter) return false;
    counter = steps;
    return true;
}

}  // namespace app::ui::tokoton
