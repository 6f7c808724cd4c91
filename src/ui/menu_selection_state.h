#pragma once
#include <cstdint>

// The selection the menus remember, kept in the program's out-game context.
struct MenuSelection {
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

// Where the player was when a match was started from a menu, kept across scenes so that the
// next menu session reopens the right screen, and the menus' remembered cursors; read from and
// written into the current out-game context.
class MenuSelectionState {
public:
    // The mode and the two option bytes are written together with their saved copies.
    static void SetMode(uint32_t mode);
    static void SetOptionA(uint8_t value);
    static void SetOptionB(uint8_t value);
    [[nodiscard]] static uint32_t GetMode();
    [[nodiscard]] static uint8_t GetOptionA();
    [[nodiscard]] static uint8_t GetOptionB();

    // The first value places the cursor of the solo, together and endless menus, the second
    // that of the main menu.
    static void SetFirstValue(uint32_t value);
    static void SetSecondValue(uint32_t value);
    [[nodiscard]] static uint32_t GetFirstValue();
    [[nodiscard]] static uint32_t GetSecondValue();
    static void SetMenuFlag(uint8_t value);
    [[nodiscard]] static uint8_t GetMenuFlag();
    static void SetReturnedFromError(uint8_t value);
    [[nodiscard]] static uint8_t GetReturnedFromError();

    // Clears everything but the main menu's remembered value.
    static void Reset();
};

// The cursor index a remembered menu value stands for (0 when it stands for none).
[[nodiscard]] uint32_t RuleToCursorIndex(uint32_t value);
