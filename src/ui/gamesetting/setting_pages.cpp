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

namespace app::ui::PreGameSetting {
namespace {

struct StagePair {
    uint32_t chapter;
    uint32_t stage;
};
constexpr StagePair kNewRuleStages[] = {{1, 1}, {1, 2}, {1, 4}, {1, 6}, {2, 4}, {2, 5},
                                        {2, 7}, {2, 8}, {3, 1}, {4, 1}, {7, 1}};

constexpr uint32_t kTutorialWordOffset = 12;

}  // namespace

bool IsNewRuleStage(uint32_t chapter, uint32_t stage) {
    for (const StagePair& pair : kNewRuleStages) {
        if (pair.chapter == chapter && pair.stage == stage) return true;
    }
    return false;
}

bool FindOnePointTutorial(int32_t gameKind, OnePointTutorial* out) {
    switch (gameKind) {
        case 1: *out = {0x400, 0}; return true;
        case 2: *out = {0x800, 1}; return true;
        case 3: *out = {0x2000, 3}; return true;
        case 4: *out = {0x4000, 4}; return true;
        case 5: *out = {0x8000, 5}; return true;
        case 7:
        case 8:
        case 9: *out = {0x1000, 2}; return true;
        default: return false;
    }
}

bool TakeFirstVisit(int32_t gameKind, uint8_t* profile, uint32_t* tutorialId) {
    OnePointTutorial tutorial;
    if (profile == nullptr || !FindOnePointTutorial(gameKind, &tutorial)) return false;
    uint8_t* word = profile + kTutorialWordOffset;
    const uint32_t value = static_cast<uint32_t>(word[0]) | (static_cast<uint32_t>(word[1]) << 8) |
                           (static_cast<uint32_t>(word[2]) << 16) | (static_cast<uint32_t>(word[3]) << 24);
    if ((value & tutorial.profileBit) != 0) return false;
    const uint32_t marked = value | tutorial.profileBit;
    for (uint32_t i = 0; i < 4; ++i) word[i] = static_cast<uint8_t>(marked >> (8 * i));
    *tutorialId = tutorial.tutorialId;
    return true;
}

}  // namespace app::ui::PreGameSetting
