#include "engine/devtools/ui/orvanite_project_viewer_page.h"

#include <memory>
#include <string>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/layout_format.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/sprite/res_orvanite_project.h"

namespace rk::dbg {
namespace {

// A row with the kind of layout object it stands for.
class LayoutRow final : public panekol::TreeListViewItem {
public:
    LayoutRow(std::string_view name, const char* type) : TreeListViewItem(std::string(name)), type_(type) {}
    [[nodiscard]] const char* GetTypeName() const override { return type_; }

private:
    const char* type_;
};

const char* CastTypeName(const Orvanite::Cast& cast) {
    switch (cast.GetKind()) {
        case Orvanite::kCastKindImage: return "Image";
        case Orvanite::kCastKindSlice: return "Slice";
        case Orvanite::kCastKindReference: return "Reference";
        default: return "Null";
    }
}

void AddCast(panekol::TreeListView& tree, panekol::TreeListViewItem* parent, const Orvanite::Cast& cast) {
    panekol::TreeListViewItem* row = tree.AddItem(parent, std::make_unique<LayoutRow>(cast.GetName(), CastTypeName(cast)));
    for (const Orvanite::Cast* child : cast.GetChildren()) AddCast(tree, row, *child);
}

}  // namespace

void NameTypeListView::SetProject(const Orvanite::Project& project) {
    ClearItems();
    panekol::TreeListViewItem* root = AddItemToRoot(std::make_unique<LayoutRow>(project.GetName(), "Project"));
    for (const auto& scene : project.GetScenes()) {
        panekol::TreeListViewItem* sceneRow = AddItem(root, std::make_unique<LayoutRow>(scene->GetName(), "Scene"));
        for (const auto& layer : scene->GetLayers()) {
            panekol::TreeListViewItem* layerRow = AddItem(sceneRow, std::make_unique<LayoutRow>(layer->GetName(), "Layer"));
            for (const Orvanite::Cast* cast : layer->GetRootCasts()) AddCast(*this, layerRow, *cast);
        }
    }
}

void NameFileListView::SetProject(const Orvanite::Project& project) {
    Clear();
    for (const Orvanite::TextureList& list : project.GetTextureLists()) {
        for (uint32_t t = 0; t < list.GetCount(); ++t) {
            const Orvanite::TextureRecord* texture = list.GetTexture(t);
            panekol::ListViewItem* row = AddText(std::string(texture != nullptr ? project.Data().Name(texture->label) : ""));
            row->SetText(1, std::string(list.GetTextureName(t)));
        }
    }
}

}  // namespace rk::dbg

namespace rk::ui {

OrvaniteProjectViewerPage::OrvaniteProjectViewerPage() {
    tree_ = static_cast<dbg::NameTypeListView*>(AddChild(std::make_unique<dbg::NameTypeListView>()));
    files_ = static_cast<dbg::NameFileListView*>(AddChild(std::make_unique<dbg::NameFileListView>()));
    files_->SetDock(panekol::Dock::kFill);
}

void OrvaniteProjectViewerPage::ShowResource(fnd::ManagedResource* resource) {
    tree_->ClearItems();
    files_->Clear();
    const auto* project = dynamic_cast<const ResOrvaniteProject*>(resource);
    const Orvanite::LayoutData* data = project != nullptr ? project->GetLayoutData() : nullptr;
    if (data == nullptr) return;
    // A temporary instance: read, listed, and let go before the page returns.
    const std::unique_ptr<Orvanite::Project> instance = Orvanite::Project::CreateFromData(*data);
    if (instance == nullptr) return;
    tree_->SetProject(*instance);
    files_->SetProject(*instance);
}

}  // namespace rk::ui
