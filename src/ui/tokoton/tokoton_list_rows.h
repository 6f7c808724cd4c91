#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "src/ui/tokoton/tokoton_item_values.h"

// What the endless lists show per game kind: their rows (item, casts, pulse step) and the
// step counters that tell when a row's value has passed another step.
namespace app::ui::tokoton {

inline constexpr uint32_t kMostRows = 10;

struct ListRow {
    uint32_t item = kEmptyItem;
    const char* label = nullptr;   // the label cast (one-player list) or the row's name (two players)
    const char* number = nullptr;  // the number cast; none for goal rows
    uint32_t step = 0;             // 0: no pulse
    bool addRow = false;           // shown only while the bonus is counted
};

// The rows of the one-player and the two-player list of a game kind, in the order they show.
[[nodiscard]] std::span<const ListRow> OnePlayerRows(int32_t gameKind);
[[nodiscard]] std::span<const ListRow> TwoPlayerRows(int32_t gameKind);
// The one-player list's rows in a story stage played in an endless kind: what the stage
// counts and a goal row (the marathon keeps its own rows).
[[nodiscard]] std::span<const ListRow> OnePlayerRows(int32_t gameKind, bool storyStage);
// A row of the four-player list: the item, the prefix of its cells (a column's cell is the
// prefix and "1p" to "4p"), the label's text key and the pulse step.
struct FourPlayerRow {
    uint32_t item = kEmptyItem;
    const char* prefix = nullptr;
    const char* labelKey = nullptr;
    uint32_t step = 0;
};
// The four-player list's rows of a game kind: two for the four-block kinds, none for the
// blob kinds, whose four-player list shows the ranks alone.
[[nodiscard]] std::span<const FourPlayerRow> FourPlayerRows(int32_t gameKind);
// The four-player list's layer of a game kind.
[[nodiscard]] const char* GetFourPlayerListLayerName(int32_t gameKind);

// The row of an item in the rows (null when the item has none).
[[nodiscard]] const ListRow* FindRow(std::span<const ListRow> rows, uint32_t item);
// The label text key of an item (null for the goal items).
[[nodiscard]] const char* ItemLabelKey(uint32_t item);
// The items whose number takes the danger look when little time is left.
[[nodiscard]] bool IsSafeItem(uint32_t item);
// The list layer of a game kind (every kind not listed: "DUMMY"), and the header's text.
[[nodiscard]] const char* GetListLayerName(int32_t gameKind);
[[nodiscard]] const char* HeaderTextKey(int32_t gameKind);
// The one-player list's layer in a story stage (the marathon and the kinds not listed keep
// theirs).
[[nodiscard]] const char* GetListLayerName(int32_t gameKind, bool storyStage);
// The text of a story stage's goal row: its key and the variable the key shows the goal's
// number in (both null for items without a goal).
struct GoalText {
    const char* key = nullptr;
    const char* variable = nullptr;
};
[[nodiscard]] GoalText GetGoalText(uint32_t item);
// The rows of a stored record (best score, high score, best time): written once in a story
// stage, hidden while a replay is watched.
[[nodiscard]] bool IsRecordItem(uint32_t item);
// The header of a one-player list, outside or inside a story stage (the marathon's and the
// kinds not listed are the same in both; of the blob endless kinds only normal has its own).
[[nodiscard]] const char* HeaderTextKey(int32_t gameKind, bool storyStage);

// The step counters of one player's rows. A row counts up (the value over the step) but the
// ultra time and the 40-line lines, which count down (rounded up).
class StepCounters {
public:
    // The counters as a game starts: the level rows from the value they start at, the
    // 40-line lines at 4, the ultra time from its full time, every other row 0.
    void Reset(int32_t gameKind, std::span<const ListRow> rows, uint32_t (*valueOf)(int32_t, uint32_t, uint32_t),
               uint32_t player);
    // True when the item's value has passed another step (the counter moves with it).
    bool UpdateStep(int32_t gameKind, std::span<const ListRow> rows, uint32_t item, uint32_t value);
    [[nodiscard]] uint32_t Get(uint32_t item) const { return item < kItemCount ? counters_[item] : 0; }

private:
    std::array<uint32_t, kItemCount> counters_{};
};

}  // namespace app::ui::tokoton
