#include "engine/devtools/anim/animator_debug_view.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "engine/anim/asm/animator_binding.h"
#include "engine/anim/asm/asm_instance.h"
#include "engine/anim/blend/animation_node.h"
#include "engine/anim/mixer/clip_layer.h"
#include "engine/anim/resource/res_animation_pxd.h"
#include "engine/anim/resource/res_animator.h"

namespace rk::anim {

namespace {

using panekol::FloatVariable;
using panekol::Int32Variable;
using panekol::TreeListViewItem;
using panekol::Variable;

constexpr float kLimit = AnimatorDebugView::kRowLimit;
constexpr float kStep = 1.0f;
constexpr int32_t kCurveNames = 8;
constexpr int32_t kTransitionTypeNames = 10;

FloatVariable* AddFloat(TreeListViewItem* parent, const char* name, float low) {
    return static_cast<FloatVariable*>(parent->AddChild(std::make_unique<FloatVariable>(name, 0.0f, low, kLimit, kStep)));
}

Int32Variable* AddCount(TreeListViewItem* parent, const char* name) {
    return static_cast<Int32Variable*>(parent->AddChild(
        std::make_unique<Int32Variable>(name, 0, 0, std::numeric_limits<int32_t>::max(), 1)));
}

TreeListViewItem* AddRow(TreeListViewItem* parent, std::string name, std::string text = {}) {
    TreeListViewItem* row = parent->AddChild(std::make_unique<Variable>(std::move(name)));
    row->SetText(std::move(text));
    return row;
}

std::string Formatted(const char* format, int32_t value) {
    char text[64];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

const char* VocabularyOr(int32_t index, const char* fallback) {
    const char* word = GetAnimatorVocabulary(index);
    return word != nullptr ? word : fallback;
}

const ResAnimator* AnimatorOf(const AsmInstance* instance) {
    return instance->GetBinding() != nullptr ? instance->GetBinding()->GetAnimator() : nullptr;
}

}  // namespace

float GetWeightFromParent(AnimationNode* node) {
    AnimationNode* parent = node->GetParent();
    if (parent == nullptr) return 1.0f;
    if (parent->GetType() == AnimationNode::kMul) return static_cast<MulNode*>(parent)->GetFactor();
    std::vector<NodeInput> inputs;
    parent->ListInputs(&inputs);
    float weight = 0.0f;
    for (const NodeInput& input : inputs) {
        if (input.input == node) weight += input.weight;
    }
    return weight;
}

// Walks a state's tree and hangs one row per node under the row of its parent node.
class AnimatorDebugView::TreeRowBuilder final : public AnimationNodeVisitor {
public:
    TreeRowBuilder(const ResAnimator* animator, TreeListViewItem* blend, std::vector<NodeRows>* rows)
        : animator_(animator), rows_(rows) {
        parents_.push_back(blend);
    }

    bool Enter(AnimationNode* node) override {
        parents_.push_back(AddNode(node));
        return true;
    }
    bool Leave(AnimationNode* node) override {
        (void)node;
        parents_.pop_back();
        return true;
    }
    bool Leaf(ClipNode* node) override {
        TreeListViewItem* row = AddNode(node);
        NodeRows& rows = rows_->back();
        rows.localTime = AddFloat(row, "local time", 0.0f);
        rows.startTime = AddFloat(row, "start time", 0.0f);
        rows.endTime = AddFloat(row, "end time", 0.0f);
        rows.clipSpeed = AddFloat(row, "speed", -kLimit);
        rows.clipDuration = AddFloat(row, "duration", 0.0f);
        rows.controlWeight = AddFloat(row, "ctrl weight", -kLimit);
        return true;
    }

private:
    TreeListViewItem* AddNode(AnimationNode* node) {
        TreeListViewItem* row = AddRow(parents_.back(), VocabularyOr(node->GetType(), "node"));
        NodeRows rows;
        rows.node = node;
        rows.position = AddFloat(row, "position", -kLimit);
        rows.weight = AddFloat(row, "weight", -kLimit);
        std::vector<VariableBindingEntry> bindings;
        node->CollectVariableBindings(&bindings);
        for (const VariableBindingEntry& binding : bindings) {
            const char* name = animator_ != nullptr ? animator_->GetVariableName(binding.variable) : nullptr;
            rows.variables.emplace_back(binding.variable,
                                        AddFloat(row, ("var[" + std::string(name != nullptr ? name : "") + "]").c_str(),
                                                 -kLimit));
        }
        rows_->push_back(std::move(rows));
        return row;
    }

    const ResAnimator* animator_;
    std::vector<NodeRows>* rows_;
    std::vector<TreeListViewItem*> parents_;
};

AnimatorDebugView::AnimatorDebugView() {
    SetSize(100, 100);
    SetViewMode(kViewList);
    speed_ = static_cast<FloatVariable*>(AddItemToRoot(std::make_unique<FloatVariable>("speed", 0.0f, -kLimit, kLimit, kStep)));
}

void AnimatorDebugView::RemoveLayerSections() {
    for (LayerSection& section : layers_) section.row->RemoveFromOwner();
    layers_.clear();
}

void AnimatorDebugView::Show(AsmInstance* instance) {
    RemoveLayerSections();
    speed_->SetValue(instance->GetSpeed());
    const ResAnimator* animator = AnimatorOf(instance);
    const int32_t count = animator != nullptr ? animator->GetLayerCount() : 0;
    layers_.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        LayerSection& section = layers_[static_cast<size_t>(i)];
        const char* name = animator->GetLayerName(i);
        section.row = AddItemToRoot(std::make_unique<Variable>(Formatted("layer [%d]", i)));
        section.row->SetText(name != nullptr ? name : "");
        section.current.row = AddRow(section.row, "curr state");
        section.previous.row = AddRow(section.row, "prev state");
        section.transition = AddRow(section.row, "transition");
        RebuildLayer(instance, i);
    }
}

void AnimatorDebugView::RebuildLayer(AsmInstance* instance, int32_t layer) {
    if (layer < 0 || layer >= GetLayerSectionCount() || layer >= instance->GetLayerCount()) return;
    LayerSection& section = layers_[static_cast<size_t>(layer)];
    BuildState(instance, layer, false, &section.current);
    BuildState(instance, layer, true, &section.previous);
    BuildTransition(instance, layer, &section);
    RefreshLayer(instance, layer);
}

void AnimatorDebugView::BuildState(AsmInstance* instance, int32_t layer, bool previous, StateSection* section) {
    TreeListViewItem* row = section->row;
    row->RemoveAllChildren();
    *section = StateSection{};
    section->row = row;
    const ResAnimator* animator = AnimatorOf(instance);
    const int32_t index = previous ? instance->GetPreviousState(layer) : instance->GetCurrentState(layer);
    const AsmState* record = animator != nullptr ? animator->GetState(index) : nullptr;
    const char* name = record != nullptr ? animator->GetName(record->name) : nullptr;
    row->SetText(name != nullptr ? name : "");
    if (record == nullptr) return;
    section->time = AddFloat(row, "time", -kLimit);
    section->speed = AddFloat(row, "speed", -kLimit);
    section->duration = AddFloat(row, "duration", -kLimit);
    section->loopCount = AddCount(row, "loopCount");
    section->maxCycles = AddCount(row, "maxCycles");
    TreeListViewItem* blend = AddRow(row, "blend");
    if (AnimationNode* tree = previous ? instance->GetPreviousTree(layer) : instance->GetCurrentTree(layer)) {
        section->tree = tree;
        TreeRowBuilder builder(animator, blend, &section->nodes);
        tree->Accept(builder);
    }
    std::vector<const char*> tags;
    animator->GetStateTags(name != nullptr ? name : "", &tags);
    if (tags.empty()) return;
    TreeListViewItem* flags = AddRow(row, "flags");
    for (const char* tag : tags) flags->AddChild(std::make_unique<panekol::StringVariable>(tag != nullptr ? tag : ""));
}

void AnimatorDebugView::BuildTransition(AsmInstance* instance, int32_t layer, LayerSection* section) {
    section->transition->RemoveAllChildren();
    const AsmTransition& transition = instance->GetLastTransition(layer);
    section->transition->SetText(VocabularyOr(kTransitionTypeNames + transition.type, ""));
    section->curve = section->transition->AddChild(std::make_unique<panekol::StringVariable>("curve"));
    section->curve->SetText(VocabularyOr(kCurveNames + transition.curve, ""));
    section->transitionTime = AddFloat(section->transition, "time", 0.0f);
    section->transitionDuration = AddFloat(section->transition, "duration", 0.0f);
}

void AnimatorDebugView::RefreshLayer(AsmInstance* instance, int32_t layer) {
    if (layer < 0 || layer >= GetLayerSectionCount() || layer >= instance->GetLayerCount()) return;
    RefreshState(instance, layer);
    LayerSection& section = layers_[static_cast<size_t>(layer)];
    const float duration = instance->GetTransitionDuration(layer);
    section.transitionTime->SetValue(instance->GetTransitionProgress(layer) * duration);
    section.transitionDuration->SetValue(duration);
}

void AnimatorDebugView::RefreshState(AsmInstance* instance, int32_t layer) {
    speed_->SetValue(instance->GetSpeed());
    if (layer < 0 || layer >= GetLayerSectionCount() || layer >= instance->GetLayerCount()) return;
    LayerSection& section = layers_[static_cast<size_t>(layer)];
    RefreshStateRows(instance, layer, false, &section.current);
    RefreshStateRows(instance, layer, true, &section.previous);
}

void AnimatorDebugView::RefreshStateRows(AsmInstance* instance, int32_t layer, bool previous, StateSection* section) {
    const StateTime* time = previous ? instance->GetPreviousTime(layer) : instance->GetCurrentTime(layer);
    if (time == nullptr || section->time == nullptr) return;
    section->time->SetValue(time->localTime);
    section->speed->SetValue(time->speed);
    section->duration->SetValue(time->duration);
    section->loopCount->SetValue(time->loopCount);
    section->maxCycles->SetValue(time->maxCycles);
    // Rows of a tree the layer no longer plays wait for the rebuild of its state change.
    AnimationNode* tree = previous ? instance->GetPreviousTree(layer) : instance->GetCurrentTree(layer);
    if (tree != section->tree) return;
    for (NodeRows& rows : section->nodes) RefreshNodeRows(instance, tree, &rows);
}

void AnimatorDebugView::RefreshNodeRows(AsmInstance* instance, AnimationNode* tree, NodeRows* rows) {
    AnimationNode* node = rows->node;
    rows->position->SetValue(node->GetAxisPosition());
    // The state's tree hangs below the layer's nodes; its root counts as whole.
    rows->weight->SetValue(node == tree ? 1.0f : GetWeightFromParent(node));
    for (const auto& [variable, row] : rows->variables) row->SetValue(instance->GetVariable(variable));
    if (rows->localTime == nullptr) return;
    const ClipLayer* clip = static_cast<ClipNode*>(node)->GetLayer();
    if (clip == nullptr) return;
    rows->localTime->SetValue(clip->GetTime());
    rows->startTime->SetValue(clip->GetStartTime());
    rows->endTime->SetValue(clip->GetEndTime());
    rows->clipSpeed->SetValue(clip->GetSpeed());
    rows->clipDuration->SetValue(clip->GetAnimation() != nullptr ? clip->GetAnimation()->GetDuration() : 0.0f);
    rows->controlWeight->SetValue(clip->GetWeight());
}

}  // namespace rk::anim
