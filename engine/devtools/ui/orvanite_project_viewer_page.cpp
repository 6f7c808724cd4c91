#include "engine/devtools/ui/orvanite_project_viewer_page.h"

#include <memory>
#include <string>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/layout_format.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/sprite/res_orvanite_project.h"

namespace rk::ui {
namespace {

constexpr int32_t kFileColumnWidth = 200;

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

OrvaniteProjectViewerPage::OrvaniteProjectViewerPage() {
    tree_ = static_cast<NameTypeListView*>(AddChild(std::make_unique<NameTypeListView>()));
    files_ = static_cast<panekol::ListView*>(AddChild(std::make_unique<panekol::ListView>()));
    files_->SetDock(panekol::Dock::kFill);
    files_->AddColumn("Name", kFileColumnWidth);
    files_->AddColumn("FileName", kFileColumnWidth);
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
    panekol::TreeListViewItem* root = tree_->AddItemToRoot(std::make_unique<LayoutRow>(instance->GetName(), "Project"));
    for (const auto& scene : instance->GetScenes()) {
        panekol::TreeListViewItem* sceneRow = tree_->AddItem(root, std::make_unique<LayoutRow>(scene->GetName(), "Scene"));
        for (const auto& layer : scene->GetLayers()) {
            panekol::TreeListViewItem* layerRow = tree_->AddItem(sceneRow, std::make_unique<LayoutRow>(layer->GetName(), "Layer"));
            for (const Orvanite::Cast* cast : layer->GetRootCasts()) AddCast(*tree_, layerRow, *cast);
        }
    }
    for (const Orvanite::TextureList& list : instance->GetTextureLists()) {
        for (uint32_t t = 0; t < list.GetCount(); ++t) {
            const Orvanite::TextureRecord* texture = list.GetTexture(t);
            panekol::ListViewItem* row = files_->AddText(std::string(texture != nullptr ? data->Name(texture->label) : ""));
            row->SetText(1, std::string(list.GetTextureName(t)));
        }
    }
}

}  // namespace rk::ui
