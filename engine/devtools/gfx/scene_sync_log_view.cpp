#include "engine/devtools/gfx/scene_sync_log_view.h"

#include <memory>

namespace rk::gfx {

SceneSyncLogView::SceneSyncLogView() {
    auto list = std::make_unique<panekol::ListView>();
    list->SetDock(panekol::Dock::kFill);
    entries_ = static_cast<panekol::ListView*>(AddChild(std::move(list)));
}

const char* SceneSyncLogView::LevelText(int32_t level) const {
    if (level < 0 || static_cast<uint64_t>(level) >= levelNames_.size()) return "";
    const char* text = levelNames_[static_cast<uint64_t>(level)];
    return text != nullptr ? text : "";
}

void SceneSyncLogView::AddEntry(int32_t level, const char* source, const char* message) {
    if (entries_->GetItemCount() > kRowLimit) entries_->RemoveAt(0);
    auto row = std::make_unique<panekol::ListViewItem>(LevelText(level));
    row->AddSubItem(source != nullptr ? source : "");
    row->AddSubItem(message != nullptr ? message : "");
    entries_->Add(std::move(row));
    entries_->EnsureVisible(entries_->GetItemCount() - 1);
}

}  // namespace rk::gfx
