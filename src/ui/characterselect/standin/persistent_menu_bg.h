#pragma once
#include <memory>

namespace app::ui {

// The menu background texture set a screen keeps alive while it runs, so that the menus
// behind it come back without loading it again. The set itself is not made yet: the record
// only marks who holds it.
struct PersistentMenuBg {};

[[nodiscard]] inline std::unique_ptr<PersistentMenuBg> CreatePersistentMenuBg() { return std::make_unique<PersistentMenuBg>(); }

}  // namespace app::ui
