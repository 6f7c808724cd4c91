#pragma once
#include <array>
#include <cstdint>

// The cursor rules of the settings screen's pages, apart from what the pages show.
namespace app::ui::PreGameSetting {

// Out-of-game button masks.
struct PageButtons {
    static constexpr uint32_t kDecide = 0x1;
    static constexpr uint32_t kCancel = 0x2;
    static constexpr uint32_t kStart = 0x8;
    static constexpr uint32_t kRight = 0x10;
    static constexpr uint32_t kLeft = 0x20;
    static constexpr uint32_t kUp = 0x40;
    static constexpr uint32_t kDown = 0x80;
    static constexpr uint32_t kPointer = 0x2000;
    uint32_t newlyPressed = 0;
    uint32_t pressedOrRepeated = 0;

    [[nodiscard]] bool Pressed(uint32_t mask) const { return (newlyPressed & mask) != 0; }
    [[nodiscard]] bool Repeated(uint32_t mask) const { return (pressedOrRepeated & mask) != 0; }
};

// Main page buttons and the choices they lead to.
enum MainButton : uint8_t { kButtonStart = 0, kButtonHandicap = 1, kButtonRules = 2, kButtonOptions = 3 };
inline constexpr uint32_t kMainButtonCount = 4;
enum MainChoice : uint32_t {
    kChoiceNone = 0,
    kChoiceRules = 2,
    kChoiceHandicap = 3,
    kChoiceOptions = 4,
    kChoiceReady = 6,
    kChoiceStart = 7,
    kChoiceBack = 8,
};
using ButtonVisibility = std::array<bool, kMainButtonCount>;

// The next visible button to the left or right, wrapping; the cursor itself when no other
// button is visible.
[[nodiscard]] uint8_t StepMainButton(uint8_t cursor, const ButtonVisibility& visible, bool right);
// The choice a decided button makes; the start button only marks readiness online.
[[nodiscard]] MainChoice ChoiceOfButton(uint8_t button, bool online);

// A page of rows with a reset and a confirm button after them: rows 0..rowCount-1, then
// reset (rowCount) and confirm (rowCount + 1). Unused rows are passed over.
struct RowPage {
    uint32_t rowCount = 0;
    std::array<bool, 9> used{};

    [[nodiscard]] uint32_t Reset() const { return rowCount; }
    [[nodiscard]] uint32_t Confirm() const { return rowCount + 1; }
    [[nodiscard]] bool IsButton(uint32_t cursor) const { return cursor >= rowCount; }
};
// Up, down, left and right on a page: up from a button reaches the last used row, down the
// first; past either end of the rows lies the confirm button; left and right on a button
// switch between reset and confirm. Rows take left and right themselves.
[[nodiscard]] uint32_t MoveRowCursor(const RowPage& page, uint32_t cursor, const PageButtons& buttons);

}  // namespace app::ui::PreGameSetting

namespace app::ui::PreGameSetting {

// Story stages (chapter and stage from 1) that bring a new rule and show its badge.
[[nodiscard]] bool IsNewRuleStage(uint32_t chapter, uint32_t stage);

// The one-point tutorial a game kind's first visit opens: a bit of the profile's word 3 and
// the tutorial's id; kinds without one answer false.
struct OnePointTutorial {
    uint32_t profileBit = 0;
    uint32_t tutorialId = 0;
};
[[nodiscard]] bool FindOnePointTutorial(int32_t gameKind, OnePointTutorial* out);
// Marks the kind's tutorial as seen in the 64-byte profile; true only the first time, when
// the tutorial is to open.
bool TakeFirstVisit(int32_t gameKind, uint8_t* profile, uint32_t* tutorialId);

}  // namespace app::ui::PreGameSetting
