#pragma once
#include "engine/devtools/panekol/list_view.h"
#include "engine/devtools/panekol/tree_list_view.h"
#include "engine/devtools/tool/tool_panel.h"

namespace Orvanite {
class Project;
}

namespace rk::dbg {

// A tree of a project's scenes, layers and casts under "Name" and "Type".
class NameTypeListView final : public panekol::TreeListView {
public:
    NameTypeListView() { SetColumnTitles({"Name", "Type"}); }
    // Lists the project in place of what the tree showed.
    void SetProject(const Orvanite::Project& project);
};

// The textures a project's texture lists name: the label under "Name", the file under
// "FileName".
class NameFileListView final : public panekol::ListView {
public:
    static constexpr int32_t kColumnWidth = 200;

    NameFileListView() {
        AddColumn("Name", kColumnWidth);
        AddColumn("FileName", kColumnWidth);
    }
    // Lists the project in place of what the list showed.
    void SetProject(const Orvanite::Project& project);
};

}  // namespace rk::dbg

namespace rk::ui {

// The resource viewer's page of a layout project: its scenes, layers and casts by name and
// kind, and the textures its texture lists name. It reads the resource through a
// temporary instance, so no sprite is needed.
class OrvaniteProjectViewerPage final : public rk::dbg::ToolPanel {
public:
    static constexpr const char* kDisplayName = "OrvaniteProject";
    static constexpr int32_t kSplitterDistance = 370;

    OrvaniteProjectViewerPage();

    void ShowResource(fnd::ManagedResource* resource) override;

    [[nodiscard]] dbg::NameTypeListView& GetTree() { return *tree_; }
    [[nodiscard]] dbg::NameFileListView& GetFiles() { return *files_; }

private:
    dbg::NameTypeListView* tree_;
    dbg::NameFileListView* files_;
};

}  // namespace rk::ui
