#include "src/overlay/main_menu/menu_selection_state.h"

namespace {

struct Selection {
    uint32_t mode = 0;
    uint8_t optionA = 0;
    uint8_t optionB = 0;
    uint32_t savedMode = 0;
    uint8_t savedOptionA = 0;
    uint8_t savedOptionB = 0;
    uint32_t firstValue = 0;
    uint32_t secondValue = 0;
    uint8_t menuFlag = 0;
    uint8_t returnedFromError = 0;
};

Selection g_selection;

}  // namespace

void MenuSelectionState::SetMode(uint32_t mode) { g_selection.mode = g_selection.savedMode = mode; }
void MenuSelectionState::SetOptionA(uint8_t value) { g_selection.optionA = g_selection.savedOptionA = value; }
void MenuSelectionState::SetOptionB(uint8_t value) { g_selection.optionB = g_selection.savedOptionB = value; }
uint32_t MenuSelectionState::GetMode() { return g_selection.mode; }
uint8_t MenuSelectionState::GetOptionA() { return g_selection.optionA; }
uint8_t MenuSelectionState::GetOptionB() { return g_selection.optionB; }
void MenuSelectionState::SetFirstValue(uint32_t value) { g_selection.firstValue = value; }
void MenuSelectionState::SetSecondValue(uint32_t value) { g_selection.secondValue = value; }
uint32_t MenuSelectionState::GetFirstValue() { return g_selection.firstValue; }
uint32_t MenuSelectionState::GetSecondValue() { return g_selection.secondValue; }
void MenuSelectionState::SetMenuFlag(uint8_t value) { g_selection.menuFlag = value; }
uint8_t MenuSelectionState::GetMenuFlag() { return g_selection.menuFlag; }
void MenuSelectionState::SetReturnedFromError(uint8_t value) { g_selection.returnedFromError = value; }
uint8_t MenuSelectionState::GetReturnedFromError() { return g_selection.returnedFromError; }

void MenuSelectionState::Reset() {
    const uint32_t kept = g_selection.secondValue;
    g_selection = Selection{};
    g_selection.secondValue = kept;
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
