#include "engine/devtools/gfx/model_node_tree_view.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/gfx/resource/res_model.h"
#include "engine/render/resource/mesh_resource.h"

namespace rk::gfx {

namespace {

// Marks the nodes that lie on a loop of the parent table: hanging one of them under its
// parent would leave the loop owned by itself, out of the tree. Each node is walked once.
std::vector<bool> NodesOnParentLoops(const vadrel::MeshResource& model, uint32_t count) {
    enum : uint8_t { kUnseen, kOnPath, kDone };
    std::vector<uint8_t> state(count, kUnseen);
    std::vector<bool> onLoop(count, false);
    std::vector<uint32_t> path;
    for (uint32_t start = 0; start < count; ++start) {
        uint32_t node = start;
        while (node < count && state[node] == kUnseen) {
            state[node] = kOnPath;
            path.push_back(node);
            node = model.GetNodeParent(node);
        }
        if (node < count && state[node] == kOnPath) {
            for (auto it = path.rbegin(); it != path.rend(); ++it) {
                onLoop[*it] = true;
                if (*it == node) break;
            }
        }
        for (uint32_t walked : path) state[walked] = kDone;
        path.clear();
    }
    return onLoop;
}

}  // namespace

void ModelNodeTreeView::SetModel(gfnd::ResModel* model) {
    ClearNodes();
    if (model == nullptr) return;
    vadrel::MeshResource* data = model->GetModelData();
    const uint32_t count = data != nullptr ? data->GetNodeCount() : 0;
    if (count != 0) {
        std::vector<std::unique_ptr<panekol::TreeNode>> made;
        std::vector<panekol::TreeNode*> nodes;
        made.reserve(count);
        nodes.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            const vadrel::NameSymbolEntry* name = data->GetNodeNameEntry(i);
            const char* text = name != nullptr ? name->GetText() : nullptr;
            made.push_back(std::make_unique<panekol::TreeNode>(text != nullptr ? text : ""));
            nodes.push_back(made.back().get());
        }
        const std::vector<bool> onLoop = NodesOnParentLoops(*data, count);
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t parent = data->GetNodeParent(i);
            panekol::TreeNode* under = parent >= count || onLoop[i] ? GetRoot() : nodes[parent];
            under->AppendChild(std::move(made[i]));
        }
    }
    GetRoot()->Expand();
    PerformLayout();
}

}  // namespace rk::gfx
