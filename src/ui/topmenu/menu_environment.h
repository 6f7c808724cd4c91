#pragma once
#include <cstdint>

namespace app::ui {

// What the menus ask of the machine they run on: how many people can play here and whether
// the online services answer. Screens take the program's answers unless given others.
struct MenuEnvironment {
    uint32_t (*localPlayerCount)() = nullptr;
    bool (*online)() = nullptr;

    [[nodiscard]] uint32_t LocalPlayers() const;
    [[nodiscard]] bool IsOnline() const;
};

}  // namespace app::ui
