#pragma once
#include <cstdint>
#include <vector>

#include "engine/anim/blend/animation_node.h"

namespace rk::anim {

class ResAnimator;

// What a tree needs from the state machine that builds it: clip nodes with their layers
// (and whatever the machine keeps per clip), and the layer nodes of the tree that combines
// the layers.
class BlendTreeHost {
public:
    virtual ~BlendTreeHost() = default;
    // A new clip node with one reference for the caller; null when the clip cannot play.
    virtual ClipNode* MakeClipNode(int32_t clip) = 0;
    // The instance's node for a layer; null where layers are not combined.
    virtual LayerNode* GetLayerNode(int32_t layer) = 0;
};

struct BlendTreeBuild {
    qel::fnd::IAllocator* allocator = nullptr;
    const ResAnimator* animator = nullptr;
    int32_t boneCount = 0;
    BlendTreeHost* host = nullptr;
    // The variable bindings of every node made, in the order they were made.
    std::vector<VariableBindingEntry>* bindings = nullptr;
    // The tree that combines a state machine's layers: it holds layer nodes, additive nodes
    // at full weight and override nodes, none of them bound to a variable.
    bool combinesLayers = false;
};

// Builds the tree below blend-node record `node`, children in record order; the caller owns
// one reference. Null for a record of a type that makes no node (and for a clip that cannot
// play); a child that makes nothing is left out.
[[nodiscard]] AnimationNode* BuildBlendTree(const BlendTreeBuild& build, int32_t node);

}  // namespace rk::anim
