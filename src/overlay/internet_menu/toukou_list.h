#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace app::ui {

// The posting screen's list of the player's own saved replays: the newest recording first,
// seven rows at a time over it, and the cursor on one of them. It holds no layout; the screen
// reads what each row and the number panels show from it.
class ToukouList {
public:
    static constexpr int32_t kRows = 7;
    static constexpr uint32_t kMaxEntries = 100;
    static constexpr uint32_t kShownLimit = 999;

    // One local replay as the replay channel lists it: its header and whether it was seen.
    struct Source {
        const uint8_t* header = nullptr;
        uint32_t flags = 0;
    };
    struct Entry {
        const uint8_t* header = nullptr;
        uint32_t entryIndex = 0;  // the channel's index of the replay
        bool unseen = false;
    };
    // One digit cast of a number panel.
    struct Digit {
        std::string text;
        bool shown = false;
    };

    // Lists the sources (at most 100), newest recording first; replays recorded in the same
    // minute keep the channel's order. The cursor and the top row go back to the first entry.
    void Fill(std::span<const Source> sources);
    // Moves the cursor by `delta` within the list, scrolling the rows to keep it shown; false
    // (nothing moves) when the new place is outside the list.
    bool MoveCursor(int32_t delta);
    // Puts the cursor and the top row back where a former visit left them, kept inside the list.
    void Restore(int32_t top, int32_t cursor);
    void MarkSeen(int32_t position);

    [[nodiscard]] int32_t GetCount() const { return static_cast<int32_t>(entries_.size()); }
    [[nodiscard]] int32_t GetVisibleRows() const { return GetCount() < kRows ? GetCount() : kRows; }
    [[nodiscard]] int32_t GetTop() const { return top_; }
    [[nodiscard]] int32_t GetCursor() const { return cursor_; }
    // The entry at a list position; null past the list.
    [[nodiscard]] const Entry* At(int32_t position) const;
    [[nodiscard]] const Entry* AtRow(int32_t row) const { return row >= 0 && row < kRows ? At(top_ + row) : nullptr; }
    [[nodiscard]] bool IsUpArrowShown() const { return top_ > 0; }
    [[nodiscard]] bool IsDownArrowShown() const { return top_ + kRows < GetCount(); }

    // The recorded date of a header as one number, minute by minute (the year as stored).
    [[nodiscard]] static uint32_t RecordedKey(const uint8_t* header);
    // The total panel: the digits from the first non-zero one (the units always), left-packed
    // into the three casts; the casts left over are hidden. Clamped to 999.
    [[nodiscard]] static std::array<Digit, 3> TotalDigits(int32_t n);
    // The list number panel: hundreds, tens and units in place, each shown from the first
    // non-zero digit on (the units always). Clamped to 999.
    [[nodiscard]] static std::array<Digit, 3> PositionDigits(int32_t n);

private:
    std::vector<Entry> entries_;
    int32_t top_ = 0;
    int32_t cursor_ = 0;
};

}  // namespace app::ui
