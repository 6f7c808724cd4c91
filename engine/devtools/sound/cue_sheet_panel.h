#pragma once
#include "engine/devtools/tool/tool_list_view.h"
#include "engine/devtools/tool/tool_panel.h"

namespace rk::snd {
class ResCueSheet;
}

namespace rk::dbg {

// The sound viewer's list of a cue sheet's cues, one row per cue in the sheet's order with
// its length in milliseconds ("loop" for an endless cue).
class CueListView final : public ToolListView {
public:
    static constexpr int32_t kLengthWidth = 80;

    CueListView() { AddColumn("Length", kLengthWidth); }
    // Null empties the list.
    void SetCueSheet(const snd::ResCueSheet* sheet);
};

// The resource viewer's panel for a cue sheet: its cue list, filling the panel.
class CueSheetPanel final : public ToolPanel {
public:
    static constexpr const char* kDisplayName = "AtomCueSheet";

    [[nodiscard]] static panekol::Control* Create();

    // A cue sheet fills the list; any other resource, or none, empties it.
    void ShowResource(fnd::ManagedResource* resource) override;
    [[nodiscard]] const CueListView* GetCueList() const { return cues_; }

private:
    CueSheetPanel();

    CueListView* cues_ = nullptr;
};

// The list cue sheets are shown in: the plain tool list, no columns of their own.
[[nodiscard]] panekol::Control* CreateCueSheetToolList();

}  // namespace rk::dbg
