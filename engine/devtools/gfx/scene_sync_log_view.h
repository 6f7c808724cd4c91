#pragma once
#include <cstdint>
#include <span>

#include "engine/devtools/panekol/control.h"
#include "engine/devtools/panekol/list_view.h"

namespace rk::gfx {

// The scene-sync window's log panel: one row per entry (level, source, message), the
// newest last and scrolled into view. The oldest rows go once the list is full.
class SceneSyncLogView final : public panekol::Panel {
public:
    // Rows kept before an entry first drops the oldest one; the list holds one more.
    static constexpr uint64_t kRowLimit = 1000;

    SceneSyncLogView();

    // The texts of the levels, indexed by level; an empty table, or a level outside it,
    // leaves the first cell empty.
    void SetLevelNames(std::span<const char* const> names) { levelNames_ = names; }

    void AddEntry(int32_t level, const char* source, const char* message);

    [[nodiscard]] panekol::ListView& GetEntryList() { return *entries_; }

private:
    [[nodiscard]] const char* LevelText(int32_t level) const;

    panekol::ListView* entries_;
    std::span<const char* const> levelNames_;
};

}  // namespace rk::gfx
