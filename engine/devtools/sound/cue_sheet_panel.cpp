#include "engine/devtools/sound/cue_sheet_panel.h"

#include <memory>
#include <string>

#include "engine/sound/res_cue_sheet.h"

namespace rk::dbg {

void CueListView::SetCueSheet(const snd::ResCueSheet* sheet) {
    Clear();
    if (sheet == nullptr) return;
    const int32_t count = sheet->GetCueCount();
    for (int32_t id = 0; id < count; ++id) {
        platform::audio::CueInfo info;
        if (!sheet->GetCueInfoById(id, &info) || info.name == nullptr) continue;
        panekol::ListViewItem* row = AddText(info.name);
        row->SetText(1, info.lengthMs < 0 ? "loop" : std::to_string(info.lengthMs));
    }
}

panekol::Control* CueSheetPanel::Create() { return new CueSheetPanel(); }

CueSheetPanel::CueSheetPanel() {
    auto list = std::make_unique<CueListView>();
    list->SetDock(panekol::Dock::kFill);
    cues_ = static_cast<CueListView*>(AddChild(std::move(list)));
}

void CueSheetPanel::ShowResource(fnd::ManagedResource* resource) {
    const bool isCueSheet = resource != nullptr && resource->GetTypeInfo() == snd::ResCueSheet::GetTypeInfo();
    cues_->SetCueSheet(isCueSheet ? static_cast<const snd::ResCueSheet*>(resource) : nullptr);
}

panekol::Control* CreateCueSheetToolList() { return new ToolListView(); }

}  // namespace rk::dbg
