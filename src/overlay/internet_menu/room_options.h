#pragma once
#include <array>
#include <cstdint>

namespace app::ui {

struct RoomMakingSettings;

// The options a new room is asked for before its rules are edited: whether it has a key, the
// host's game style, the least connection asked of guests and whether it takes spectators.
// Which rows show depends on the network mode and the room rule; the OK row always shows.
// Each value steps with left and right and wraps round; the values are written into the room
// settings when the options close, whether by OK or by cancel.
class RoomOptions {
public:
    enum Row : int32_t { kRowKey = 0, kRowStyle = 1, kRowConnection = 2, kRowSpectators = 3, kRowOk = 4 };
    static constexpr int32_t kOptionRows = 4;
    static constexpr int32_t kRowCount = 5;
    enum class Network : uint8_t { kNone, kLan, kInternet };
    // The layout variant of the window for the mode and the room rule.
    [[nodiscard]] static const char* LayoutVariant(Network network, int32_t roomRule);

    RoomOptions(Network network, int32_t roomRule);

    [[nodiscard]] bool IsOptionShown(int32_t row) const;
    [[nodiscard]] int32_t GetValue(int32_t row) const;
    [[nodiscard]] static int32_t GetHighest(int32_t row);
    // The text key of a row's value; null for the connection row, which shows a picture.
    [[nodiscard]] static const char* GetOptionLabelKey(int32_t row, int32_t value);
    // Steps the cursor row's value one either way; false on the OK row or a hidden one.
    bool StepOption(bool forward);
    // Up (-1) or down (+1) to the next shown row, round past either end.
    void MoveCursor(int32_t step);
    void SetCursor(int32_t row);
    [[nodiscard]] int32_t GetCursor() const { return cursor_; }
    // The n-th shown row from the top (its place in the window).
    [[nodiscard]] int32_t ShownPlace(int32_t row) const;
    void Apply(RoomMakingSettings* settings) const;

private:
    [[nodiscard]] static bool IsRow(int32_t row) { return row >= 0 && row < kRowCount; }

    Network network_;
    int32_t roomRule_;
    int32_t cursor_ = 0;
    std::array<int32_t, kOptionRows> values_{};
};

}  // namespace app::ui
