#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "src/network/league/data_store_win.h"

namespace app::ui {

// The broadcast replay list's four lists and their seven rows: the sort mode chooses the
// channel's list (ranking, newest, tagged, friends), each mode keeps its own scroll and cursor
// row for the visit, and each row knows the contributor's name, the caption it carries (the
// world rank or the friend mark), whether the replay is new and whether it is the player's own.
// It holds no layout; the screen draws the rows from it.
class GumogumoBSList {
public:
    static constexpr int32_t kRows = 7;
    static constexpr int32_t kSortModes = 4;
    static constexpr uint32_t kRankLimit = 9999;

    enum class Caption : uint8_t { kWorldRank = 0, kFriend = 1, kNone = 2, kTagged = 3, kEmpty = 4 };

    struct Row {
        std::u16string name;
        uint32_t rank = 0;
        bool marked = false;
        bool fresh = false;
        Caption caption = Caption::kEmpty;
    };

    // The channel's list kind, the sort panel's text key and the row caption of a mode.
    [[nodiscard]] static uint32_t ListKindOf(int32_t mode);
    [[nodiscard]] static const char* SortKeyOf(int32_t mode);
    [[nodiscard]] static Caption CaptionOf(int32_t mode);
    // The mode to the left or the right, wrapping round.
    [[nodiscard]] static int32_t NextMode(int32_t mode, bool right) {
        return (mode + (right ? 1 : kSortModes - 1)) % kSortModes;
    }
    // The contributor's name of a posted replay header (17 UTF-16 units at byte 320, or fewer
    // before a terminator).
    [[nodiscard]] static std::u16string ContributorName(const uint8_t* header);
    // The world rank of a ranking list entry (byte 312), clamped for showing.
    [[nodiscard]] static uint32_t RankOf(const uint8_t* header);

    // Switches to the mode's list of `entries`, keeping the place the mode had on this visit
    // inside the list, and fills the rows; `localUser` marks the player's own posts.
    void ApplySort(int32_t mode, std::span<const app::net::ReplayListEntry> entries, uint64_t localUser);
    // Moves the cursor one entry up or down (false at an end), scrolling the rows.
    bool MoveCursor(int32_t delta);

    [[nodiscard]] int32_t GetMode() const { return mode_; }
    [[nodiscard]] int32_t GetCount() const { return static_cast<int32_t>(entries_.size()); }
    [[nodiscard]] int32_t GetScroll() const { return scroll_[static_cast<size_t>(mode_)]; }
    [[nodiscard]] int32_t GetCursorRow() const { return cursorRow_[static_cast<size_t>(mode_)]; }
    // The list position under the cursor; -1 for an empty list.
    [[nodiscard]] int32_t GetPosition() const { return GetCount() == 0 ? -1 : GetScroll() + GetCursorRow(); }
    [[nodiscard]] const app::net::ReplayListEntry* At(int32_t position) const;
    [[nodiscard]] const Row& GetRow(int32_t row) const { return rows_[static_cast<size_t>(row)]; }
    // The place a mode had (restored from the online menu state by the screen).
    void SetPlace(int32_t mode, int32_t scroll, int32_t cursorRow);

private:
    void KeepPlaceInside();
    void FillRows();

    int32_t mode_ = 0;
    std::span<const app::net::ReplayListEntry> entries_;
    uint64_t localUser_ = 0;
    std::array<int32_t, kSortModes> scroll_{};
    std::array<int32_t, kSortModes> cursorRow_{};
    std::array<Row, kRows> rows_{};
};

}  // namespace app::ui
