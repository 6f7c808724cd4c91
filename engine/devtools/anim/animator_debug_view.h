#pragma once
#include <cstdint>
#include <vector>

#include "engine/devtools/panekol/tree_list_view.h"

namespace rk::anim {

class AnimationNode;
class AsmInstance;
class ClipNode;

// Shows one running state machine as a property list: its speed, and per layer the current
// and previous state (times, cycles, the rows of the state's blend tree, its tags) and the
// transition between them. Rows are rebuilt when a layer changes state and refreshed in
// between.
class AnimatorDebugView : public panekol::PropertyListView {
public:
    static constexpr float kRowLimit = 1000.0f;

    AnimatorDebugView();

    // Every layer of the instance's state-machine file anew.
    void Show(AsmInstance* instance);
    void RebuildLayer(AsmInstance* instance, int32_t layer);
    void RefreshLayer(AsmInstance* instance, int32_t layer);
    // The "speed" row and both states of the layer, without rebuilding.
    void RefreshState(AsmInstance* instance, int32_t layer);
    // Only the "speed" row stays.
    void RemoveLayerSections();

    [[nodiscard]] panekol::FloatVariable* GetSpeedRow() const { return speed_; }
    [[nodiscard]] int32_t GetLayerSectionCount() const { return static_cast<int32_t>(layers_.size()); }
    [[nodiscard]] panekol::TreeListViewItem* GetLayerRow(int32_t layer) const { return layers_[layer].row; }

private:
    struct NodeRows {
        AnimationNode* node = nullptr;
        panekol::FloatVariable* position = nullptr;
        panekol::FloatVariable* weight = nullptr;
        std::vector<std::pair<int32_t, panekol::FloatVariable*>> variables;
        panekol::FloatVariable* localTime = nullptr;
        panekol::FloatVariable* startTime = nullptr;
        panekol::FloatVariable* endTime = nullptr;
        panekol::FloatVariable* clipSpeed = nullptr;
        panekol::FloatVariable* clipDuration = nullptr;
        panekol::FloatVariable* controlWeight = nullptr;
    };
    struct StateSection {
        panekol::TreeListViewItem* row = nullptr;
        panekol::FloatVariable* time = nullptr;
        panekol::FloatVariable* speed = nullptr;
        panekol::FloatVariable* duration = nullptr;
        panekol::Int32Variable* loopCount = nullptr;
        panekol::Int32Variable* maxCycles = nullptr;
        AnimationNode* tree = nullptr;  // the tree the node rows were built from
        std::vector<NodeRows> nodes;
    };
    struct LayerSection {
        panekol::TreeListViewItem* row = nullptr;
        StateSection current;
        StateSection previous;
        panekol::TreeListViewItem* transition = nullptr;
        panekol::TreeListViewItem* curve = nullptr;
        panekol::FloatVariable* transitionTime = nullptr;
        panekol::FloatVariable* transitionDuration = nullptr;
    };
    class TreeRowBuilder;

    void BuildState(AsmInstance* instance, int32_t layer, bool previous, StateSection* section);
    void BuildTransition(AsmInstance* instance, int32_t layer, LayerSection* section);
    static void RefreshStateRows(AsmInstance* instance, int32_t layer, bool previous, StateSection* section);
    static void RefreshNodeRows(AsmInstance* instance, AnimationNode* tree, NodeRows* rows);

    panekol::FloatVariable* speed_ = nullptr;
    std::vector<LayerSection> layers_;
};

// The weight the node's parent gives it now: 1 for a node without a parent.
[[nodiscard]] float GetWeightFromParent(AnimationNode* node);

}  // namespace rk::anim
