#include "engine/devtools/gfx/model_info_window.h"

#include <memory>

#include "engine/devtools/gfx/model_material_list_view.h"
#include "engine/devtools/gfx/model_node_tree_view.h"

namespace rk::gfx {

ModelInfoWindow::ModelInfoWindow() {
    auto tree = std::make_unique<ModelNodeTreeView>();
    tree->SetSize(kTreeWidth, 0);
    tree->SetDock(panekol::Dock::kLeft);
    tree_ = static_cast<ModelNodeTreeView*>(AddChild(std::move(tree)));
    auto materials = std::make_unique<ModelMaterialListView>();
    materials->SetDock(panekol::Dock::kFill);
    materials_ = static_cast<ModelMaterialListView*>(AddChild(std::move(materials)));
}

void ModelInfoWindow::SetModel(gfnd::ResModel* model) {
    tree_->SetModel(model);
    materials_->SetModel(model);
}

}  // namespace rk::gfx
