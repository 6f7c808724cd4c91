#pragma once
#include <memory>

namespace app::ui {

// The menu background's texture set that a screen keeps alive while it runs, so that the
// menus behind it come back without loading it again. The player-data screens make the set;
// a program without them gets an empty one.
struct PersistentMenuBg {
    virtual ~PersistentMenuBg() = default;
};

// Makes the set through the maker the current out-game context holds.
[[nodiscard]] std::unique_ptr<PersistentMenuBg> CreatePersistentMenuBg();

}  // namespace app::ui
