#include "engine/anim/blend/blend_tree_builder.h"

#include "engine/anim/resource/res_animator.h"

namespace rk::anim {

namespace {

BlendSpaceShape ShapeOf(const AsmBlendSpace& space) {
    BlendSpaceShape shape;
    shape.xVariable = space.xVariable;
    shape.yVariable = space.yVariable;
    shape.pointCount = space.pointCount;
    shape.triangleCount = space.triangleCount;
    shape.points = reinterpret_cast<const float*>(space.points);
    shape.triangles = reinterpret_cast<const int16_t*>(space.triangles);
    return shape;
}

AnimationNode* MakeCombiningNode(const BlendTreeBuild& build, const AsmBlendNode& record) {
    qel::fnd::IAllocator* allocator = build.allocator;
    AnimationNode* node = nullptr;
    switch (record.type) {
        case AnimationNode::kAdditive:
            node = new (allocator) AdditiveNode(allocator);
            if (node != nullptr) node->SetParameter(1.0f, 0);
            break;
        case AnimationNode::kOverride:
            node = new (allocator) OverrideNode(allocator);
            break;
        case AnimationNode::kLayer:
            node = build.host->GetLayerNode(record.firstChild);
            break;
        default:
            return nullptr;
    }
    if (node != nullptr) node->AddRef();
    return node;
}

AnimationNode* MakeNode(const BlendTreeBuild& build, const AsmBlendNode& record) {
    if (build.combinesLayers) return MakeCombiningNode(build, record);
    qel::fnd::IAllocator* allocator = build.allocator;
    AnimationNode* node = nullptr;
    VariableBinding* binding = nullptr;
    switch (record.type) {
        case AnimationNode::kLerp: {
            auto* lerp = new (allocator) LerpNode(allocator, build.boneCount);
            if (lerp != nullptr) binding = lerp->GetBinding();
            node = lerp;
            break;
        }
        case AnimationNode::kAdditive: {
            auto* additive = new (allocator) AdditiveNode(allocator);
            if (additive != nullptr) binding = additive->GetBinding();
            node = additive;
            break;
        }
        case AnimationNode::kOverride: {
            auto* over = new (allocator) OverrideNode(allocator);
            if (over != nullptr) binding = over->GetBinding();
            node = over;
            break;
        }
        case AnimationNode::kClip:
            return build.host->MakeClipNode(record.firstChild);
        case AnimationNode::kBlendSpace: {
            const AsmfHeader* header = build.animator->GetHeader();
            if (header->blendSpaces == 0) return nullptr;
            const AsmBlendSpace& space = reinterpret_cast<const AsmBlendSpace*>(header->blendSpaces)[record.blendSpace];
            node = new (allocator) BlendSpaceNode(allocator, ShapeOf(space), build.boneCount);
            break;
        }
        default:
            return nullptr;
    }
    if (node == nullptr) return nullptr;
    node->AddRef();
    if (binding != nullptr) binding->SetVariable(record.variable);
    return node;
}

}  // namespace

AnimationNode* BuildBlendTree(const BlendTreeBuild& build, int32_t index) {
    const AsmBlendNode* record = build.animator->GetBlendNode(index);
    if (record == nullptr) return nullptr;
    AnimationNode* node = MakeNode(build, *record);
    if (node == nullptr) return nullptr;
    node->SetAxisPosition(record->axisPosition);
    const bool ownsChildren = record->type != AnimationNode::kClip && record->type != AnimationNode::kLayer;
    if (!ownsChildren) return node;
    if (build.bindings != nullptr) node->CollectVariableBindings(build.bindings);
    for (int32_t k = 0; k < record->childCount; ++k) {
        AnimationNode* child = BuildBlendTree(build, record->firstChild + k);
        if (child == nullptr) continue;
        node->AddChild(child);
        child->Release();
    }
    return node;
}

}  // namespace rk::anim
