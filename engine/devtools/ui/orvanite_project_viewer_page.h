#pragma once
#include "engine/devtools/panekol/list_view.h"
#include "engine/devtools/panekol/tree_list_view.h"
#include "engine/devtools/resource/resource_page.h"

namespace rk::ui {

// The resource viewer's page of a layout project: its scenes, layers and casts by name and
// kind, and the textures its texture lists name. It reads the resource through a
// temporary instance, so no sprite is needed.
// A tree of rows under "Name" and "Type".
class NameTypeListView final : public panekol::TreeListView {
public:
    NameTypeListView() { SetColumnTitles({"Name", "Type"}); }
};

class OrvaniteProjectViewerPage final : public rk::dev::ResourcePage {
public:
    static constexpr const char* kDisplayName = "OrvaniteProject";
    static constexpr int32_t kSplitterDistance = 370;

    OrvaniteProjectViewerPage();

    void ShowResource(fnd::ManagedResource* resource) override;

    [[nodiscard]] NameTypeListView& GetTree() { return *tree_; }
    [[nodiscard]] panekol::ListView& GetFiles() { return *files_; }

private:
    NameTypeListView* tree_;
    panekol::ListView* files_;
};

}  // namespace rk::ui
