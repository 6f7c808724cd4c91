#include "src/ui/gamesetting/setting_pages.h"

namespace app::ui::PreGameSetting {
namespace {

// The used row after (or before) `row`, or the confirm button past the end.
uint32_t NextUsedRow(const RowPage& page, int32_t row, int32_t direction) {
    const int32_t count = static_cast<int32_t>(page.rowCount);
    for (int32_t r = row + direction; r >= 0 && r < count; r += direction) {
        if (page.used[static_cast<uint32_t>(r)]) return static_cast<uint32_t>(r);
    }
    return page.Confirm();
}

}  // namespace

uint8_t StepMainButton(uint8_t cursor, const ButtonVisibility& visible, bool right) {
    for (uint32_t step = 1; step < kMainButtonCount; ++step) {
        const uint32_t offset = right ? step : kMainButtonCount - step;
        const uint32_t button = (cursor + offset) % kMainButtonCount;
        if (visible[button]) return static_cast<uint8_t>(button);
    }
    return cursor;
}

MainChoice ChoiceOfButton(uint8_t button, bool online) {
    switch (button) {
        case kButtonStart: return online ? kChoiceReady : kChoiceStart;
        case kButtonHandicap: return kChoiceHandicap;
        case kButtonRules: return kChoiceRules;
        case kButtonOptions: return kChoiceOptions;
        default: return kChoiceNone;
    }
}

uint32_t MoveRowCursor(const RowPage& page, uint32_t cursor, const PageButtons& buttons) {
    const int32_t count = static_cast<int32_t>(page.rowCount);
    if (buttons.Repeated(PageButtons::kUp)) {
        const int32_t from = page.IsButton(cursor) ? count : static_cast<int32_t>(cursor);
        return NextUsedRow(page, from, -1);
    }
    if (buttons.Repeated(PageButtons::kDown)) {
        const int32_t from = page.IsButton(cursor) ? -1 : static_cast<int32_t>(cursor);
        return NextUsedRow(page, from, 1);
    }
    if (page.IsButton(cursor) && buttons.Repeated(PageButtons::kLeft | PageButtons::kRight)) {
        return cursor == page.Reset() ? page.Confirm() : page.Reset();
    }
    return cursor;
}

}  // namespace app::ui::PreGameSetting
