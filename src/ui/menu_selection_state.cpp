#include "src/ui/menu_selection_state.h"

#include "src/ui/outgame_context.h"

namespace {

MenuSelection& CurrentSelection() { return app::ui::OutgameContext::Current().menuSelection; }

}  // namespace

void MenuSelectionState::SetMode(uint32_t mode) {
    MenuSelection& selection = CurrentSelection();
    selection.mode = selection.savedMode = mode;
}
void MenuSelectionState::SetOptionA(uint8_t value) {
    MenuSelection& selection = CurrentSelection();
    selection.optionA = selection.savedOptionA = value;
}
void MenuSelectionState::SetOptionB(uint8_t value) {
    MenuSelection& selection = CurrentSelection();
    selection.optionB = selection.savedOptionB = value;
}
uint32_t MenuSelectionState::GetMode() { return CurrentSelection().mode; }
uint8_t MenuSelectionState::GetOptionA() { return CurrentSelection().optionA; }
uint8_t MenuSelectionState::GetOptionB() { return CurrentSelection().optionB; }
void MenuSelectionState::SetFirstValue(uint32_t value) { CurrentSelection().firstValue = value; }
void MenuSelectionState::SetSecondValue(uint32_t value) { CurrentSelection().secondValue = value; }
uint32_t MenuSelectionState::GetFirstValue() { return CurrentSelection().firstValue; }
uint32_t MenuSelectionState::GetSecondValue() { return CurrentSelection().secondValue; }
void MenuSelectionState::SetMenuFlag(uint8_t value) { CurrentSelection().menuFlag = value; }
uint8_t MenuSelectionState::GetMenuFlag() { return CurrentSelection().menuFlag; }
void MenuSelectionState::SetReturnedFromError(uint8_t value) { CurrentSelection().returnedFromError = value; }
uint8_t MenuSelectionState::GetReturnedFromError() { return CurrentSelection().returnedFromError; }

void MenuSelectionState::Reset() {
    MenuSelection& selection = CurrentSelection();
    const uint32_t kept = selection.secondValue;
    selection = MenuSelection{};
    selection.secondValue = kept;
}

uint32_t RuleToCursorIndex(uint32_t value) {
    switch (value) {
        case 1: case 8: case 15: case 22: return 1;
        case 2: case 9: case 16: case 23: return 2;
        case 3: case 10: case 17: case 24: return 3;
        case 4: case 6: case 11: case 18: case 25: return 4;
        case 5: case 12: case 19: case 26: return 5;
        case 13: case 20: return 6;
        default: return 0;
    }
}
