#pragma once

#include "engine/devtools/panekol/tree_view.h"

namespace rk::gfnd {
class ResModel;
}

namespace rk::gfx {

// The model information window's node tree: one tree node per node of the model, placed
// under its parent node, siblings in node order, the nodes without a parent at the top.
class ModelNodeTreeView final : public panekol::TreeView {
public:
    ModelNodeTreeView() = default;

    // Rebuilds the tree from the model's nodes; null leaves only the root. A node whose
    // parents lead back to itself (a damaged parent table) is shown at the top level.
    void SetModel(gfnd::ResModel* model);
};

}  // namespace rk::gfx
