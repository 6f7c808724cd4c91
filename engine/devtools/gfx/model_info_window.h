#pragma once
#include <cstdint>

#include "engine/devtools/panekol/control.h"

namespace rk::gfnd {
class ResModel;
}

namespace rk::gfx {

class ModelMaterialListView;
class ModelNodeTreeView;

// The developer model information window: the node tree on the left, the material list in
// the rest, both showing the inspected model.
class ModelInfoWindow final : public panekol::Panel {
public:
    static constexpr int32_t kTreeWidth = 240;

    ModelInfoWindow();

    // Null empties both views.
    void SetModel(gfnd::ResModel* model);

    [[nodiscard]] ModelNodeTreeView& GetNodeTree() { return *tree_; }
    [[nodiscard]] ModelMaterialListView& GetMaterialList() { return *materials_; }

private:
    ModelNodeTreeView* tree_;
    ModelMaterialListView* materials_;
};

}  // namespace rk::gfx
