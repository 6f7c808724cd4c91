#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/object/referenced_object.h"

namespace rk::anim {

class AnimationNode;
class AsmVariable;
class ClipLayer;
class ClipNode;

// What a tree pass needs besides the tree: the bone count and the full-weight array of the
// binding, whether root-motion weights scale like pose weights, and whether weights are
// applied at all (a pass that only selects the active inputs leaves the clips alone).
struct BlendPassContext {
    int32_t boneCount = 0;
    const uint8_t* fullWeights = nullptr;
    bool absoluteRootWeights = false;
    bool applyWeights = true;
};

// Walks a tree depth first: Enter/Leave around every blending node, Leaf for every clip.
class AnimationNodeVisitor {
public:
    virtual ~AnimationNodeVisitor() = default;
    virtual bool Enter(AnimationNode* node) = 0;
    virtual bool Leave(AnimationNode* node) = 0;
    virtual bool Leaf(ClipNode* node) = 0;
};

// Hands a variable's value to one parameter of one node. Linked bindings hear every new
// value of their variable; a frozen target ignores them.
class VariableBinding {
public:
    static constexpr uint16_t kNoVariable = 0xFFFF;

    VariableBinding(AnimationNode* target, uint16_t parameter) : target_(target), parameter_(parameter) {}
    virtual ~VariableBinding();
    VariableBinding(const VariableBinding&) = delete;
    VariableBinding& operator=(const VariableBinding&) = delete;

    virtual void Receive(float value);
    void SetVariable(int32_t index) { variable_ = index < 0 ? kNoVariable : static_cast<uint16_t>(index); }
    [[nodiscard]] int32_t GetVariable() const { return variable_ == kNoVariable ? -1 : variable_; }
    [[nodiscard]] AsmVariable* GetOwner() const { return owner_; }
    [[nodiscard]] AnimationNode* GetTarget() const { return target_; }

private:
    friend class AsmVariable;
    AsmVariable* owner_ = nullptr;
    AnimationNode* target_;
    uint16_t variable_ = kNoVariable;
    uint16_t parameter_;
};

// One value of a state-machine instance and the bindings that listen to it.
class AsmVariable {
public:
    AsmVariable() = default;
    ~AsmVariable();
    AsmVariable(const AsmVariable&) = delete;
    AsmVariable& operator=(const AsmVariable&) = delete;
    AsmVariable(AsmVariable&& other) noexcept;
    AsmVariable& operator=(AsmVariable&&) = delete;

    // The binding hears the current value at once.
    void Link(VariableBinding* binding);
    void Unlink(VariableBinding* binding);
    void Set(float value);
    [[nodiscard]] float Get() const { return value_; }
    [[nodiscard]] size_t GetBindingCount() const { return bindings_.size(); }

private:
    float value_ = 0.0f;
    std::vector<VariableBinding*> bindings_;
};

struct VariableBindingEntry {
    int32_t variable;
    VariableBinding* binding;
};

// One input of a node as the state duration sees it.
struct NodeInput {
    bool counts = false;
    float weight = 0.0f;
    AnimationNode* input = nullptr;
};

struct AnimationNodeClass {
    const AnimationNodeClass* base;
    const char* name;
};

// A node of a blend tree. A tree decides, once per change of its parameters, how much every
// clip leaf contributes (a scalar weight, a root-motion weight and, where bone masks are
// involved, one weight byte per bone, 255 being full) and hands that to the clip's layer;
// the layer mixer samples and blends the layers later.
class AnimationNode : public fnd::ReferencedObject {
public:
    enum Type : uint8_t {
        kLerp = 0,
        kAdditive = 1,
        kClip = 2,
        kOverride = 3,
        kLayer = 4,
        kMul = 5,
        kBlendSpace = 6,
        kTwoParamLerp = 7,
    };
    static constexpr int32_t kTypeCount = 8;

    enum Flag : uint16_t {
        kBoneWeightsStale = 0x0001,
        kHasRootTrack = 0x0002,
        kStructureChanged = 0x0004,
        kBonePassDone = 0x0010,
        kScalarPassDone = 0x0020,
        kBoneModeWasActive = 0x0080,
        kSubtreeRootTrack = 0x0100,
        kSubtreeBoneWeights = 0x0200,
        kDeactivationDone = 0x0400,
        kDeactivated = 0x0800,
        kFrozen = 0x1000,
        kSelectionDone = 0x2000,
    };
    static constexpr uint16_t kParameterDirty = kScalarPassDone | kBonePassDone | kSelectionDone;

    static const AnimationNodeClass kClass;

    AnimationNode(qel::fnd::IAllocator* allocator, Type type);
    ~AnimationNode() override;

    [[nodiscard]] virtual const AnimationNodeClass* GetClass() const { return &kClass; }
    virtual bool Accept(AnimationNodeVisitor& visitor);
    [[nodiscard]] virtual bool HasOwnBoneWeights() const { return false; }
    virtual void Select(const BlendPassContext& context);
    virtual void ApplyWeights(const BlendPassContext& context, float weight, float rootWeight);
    virtual void ApplyBoneWeights(const BlendPassContext& context, const uint8_t* weights, float rootWeight);
    virtual void ComputeBoneWeights() {}
    virtual void ResetBoneWeights(const uint8_t* weights);
    virtual bool CollectVariableBindings(std::vector<VariableBindingEntry>* list);
    virtual void ListInputs(std::vector<NodeInput>* list);
    virtual void SetParameter(float value, int32_t index);
    virtual void Deactivate() {}

    // The node's per-bone weights, recomputed first when a parameter changed since.
    const uint8_t* GetBoneWeights();
    [[nodiscard]] bool IsKindOf(const AnimationNodeClass* type) const;

    // Takes a reference to the child.
    void AddChild(AnimationNode* child);
    void RemoveChild(AnimationNode* child);
    void RemoveAllChildren();
    [[nodiscard]] int32_t GetChildCount() const { return static_cast<int32_t>(children_.size()); }
    [[nodiscard]] AnimationNode* GetChild(int32_t index) const { return children_[index]; }
    [[nodiscard]] AnimationNode* GetParent() const { return parent_; }
    [[nodiscard]] AnimationNode* GetRoot() const { return root_; }
    [[nodiscard]] Type GetType() const { return static_cast<Type>(type_); }
    [[nodiscard]] uint16_t GetFlags() const { return flags_; }
    [[nodiscard]] bool HasFlag(uint16_t flag) const { return (flags_ & flag) != 0; }
    void SetFlag(uint16_t flag) { flags_ = static_cast<uint16_t>(flags_ | flag); }
    void ClearFlag(uint16_t flag) { flags_ = static_cast<uint16_t>(flags_ & ~flag); }
    void SetAxisPosition(float position) { axisPosition_ = position; }
    [[nodiscard]] float GetAxisPosition() const { return axisPosition_; }

    // Marks the node's own weights stale up to the root and asks for a new per-bone pass.
    void MarkBoneWeightsStale();
    // Marks `child` and every ancestor as left behind, so the next pass zeroes its clips.
    void MarkDeactivated(AnimationNode* child);

    static void SetFrozen(AnimationNode* subtree, bool on);
    static void SetParameterIfActive(AnimationNode* node, float value, int32_t index);
    // Once per change of the tree: structure aggregates, selection, deactivation and the
    // weight pass, each only when something asks for it again.
    static void UpdateTree(AnimationNode* root, const BlendPassContext& context);

protected:
    // The node's array (or what stands for it) without the staleness check.
    virtual const uint8_t* OwnBoneWeights() { return nullptr; }
    void ForwardSelect(const BlendPassContext& context, int32_t first, int32_t count);
    // Scratch bytes of the bone count, for arrays handed down to one child at a time.
    uint8_t* Scratch(int32_t boneCount);

private:
    void SetRootThrough(AnimationNode* root);
    void TouchRootStructure();
    static void AggregateSubtree(AnimationNode* node);
    static void DeactivationWalk(AnimationNode* node, bool deactivate);

    uint8_t type_;
    uint16_t flags_ = kBoneWeightsStale;
    float axisPosition_ = 0.0f;
    AnimationNode* parent_ = nullptr;
    AnimationNode* root_;
    std::vector<AnimationNode*> children_;
    std::vector<uint8_t> scratch_;
};

// Base of the nodes that blend inputs.
class BlendNode : public AnimationNode {
public:
    static const AnimationNodeClass kClass;
    BlendNode(qel::fnd::IAllocator* allocator, Type type) : AnimationNode(allocator, type) {}
    [[nodiscard]] const AnimationNodeClass* GetClass() const override { return &kClass; }
};

// A leaf: one clip's animation layer.
class ClipNode final : public AnimationNode {
public:
    static const AnimationNodeClass kClass;

    // Takes a reference to `layer` (may be null: the node then only remembers its weights).
    // `mask`, when given, is the clip's bone mask; both arrays hold `boneCount` bytes.
    ClipNode(qel::fnd::IAllocator* allocator, ClipLayer* layer, uint16_t clip, const uint8_t* mask,
             const uint8_t* fullWeights, int32_t boneCount);
    ~ClipNode() override;

    [[nodiscard]] const AnimationNodeClass* GetClass() const override { return &kClass; }
    bool Accept(AnimationNodeVisitor& visitor) override;
    [[nodiscard]] bool HasOwnBoneWeights() const override { return hasOwnWeights_; }
    void ApplyWeights(const BlendPassContext& context, float weight, float rootWeight) override;
    void ApplyBoneWeights(const BlendPassContext& context, const uint8_t* weights, float rootWeight) override;
    void ResetBoneWeights(const uint8_t* weights) override;
    void Deactivate() override;

    [[nodiscard]] ClipLayer* GetLayer() const { return layer_; }
    [[nodiscard]] uint16_t GetClipIndex() const { return clip_; }
    [[nodiscard]] float GetLastWeight() const { return lastWeight_; }
    [[nodiscard]] float GetLastRootWeight() const { return lastRootWeight_; }
    // What the last per-bone pass handed to the layer (empty before one).
    [[nodiscard]] const std::vector<uint8_t>& GetLastBoneWeights() const { return lastBoneWeights_; }

protected:
    const uint8_t* OwnBoneWeights() override { return ownWeights_; }

private:
    void HandBoneWeights(const uint8_t* weights, int32_t boneCount);

    ClipLayer* layer_;
    uint16_t clip_;
    bool hasOwnWeights_;
    const uint8_t* ownWeights_;
    int32_t boneCount_;
    float lastWeight_ = 0.0f;
    float lastRootWeight_ = 0.0f;
    std::vector<uint8_t> lastBoneWeights_;
};

// The current tree of one state-machine layer, under the layer's bone mask.
class LayerNode final : public AnimationNode {
public:
    static const AnimationNodeClass kClass;

    // `mask` may be null; `zeroWeights` must hold `boneCount` zero bytes.
    LayerNode(qel::fnd::IAllocator* allocator, uint16_t layer, const uint8_t* mask, const uint8_t* zeroWeights,
              int32_t boneCount);

    [[nodiscard]] const AnimationNodeClass* GetClass() const override { return &kClass; }
    bool Accept(AnimationNodeVisitor& visitor) override;
    [[nodiscard]] bool HasOwnBoneWeights() const override { return child_ != nullptr && mask_ != nullptr; }
    void ApplyWeights(const BlendPassContext& context, float weight, float rootWeight) override;
    void ApplyBoneWeights(const BlendPassContext& context, const uint8_t* weights, float rootWeight) override;
    void ComputeBoneWeights() override;

    // Replaces the layer's tree (null: the layer plays nothing).
    void SetChild(AnimationNode* child);
    [[nodiscard]] AnimationNode* GetLayerChild() const { return child_; }
    [[nodiscard]] uint16_t GetLayerIndex() const { return layer_; }

protected:
    const uint8_t* OwnBoneWeights() override;

private:
    uint16_t layer_;
    AnimationNode* child_ = nullptr;
    const uint8_t* mask_;
    const uint8_t* zeroWeights_;
    std::vector<uint8_t> weights_;
};

// Children on one axis; the axis value picks the two neighbours around it.
class LerpNode final : public BlendNode {
public:
    static const AnimationNodeClass kClass;
    LerpNode(qel::fnd::IAllocator* allocator, int32_t boneCount);

    [[nodiscard]] const AnimationNodeClass* GetClass() const override { return &kClass; }
    void Select(const BlendPassContext& context) override;
    void ApplyWeights(const BlendPassContext& context, float weight, float rootWeight) override;
    void ApplyBoneWeights(const BlendPassContext& context, const uint8_t* weights, float rootWeight) override;
    void ComputeBoneWeights() override;
    bool CollectVariableBindings(std::vector<VariableBindingEntry>* list) override;
    void ListInputs(std::vector<NodeInput>* list) override;
    void SetParameter(float value, int32_t index) override;

    [[nodiscard]] VariableBinding* GetBinding() { return &binding_; }
    [[nodiscard]] int32_t GetActiveSegment() const { return segment_; }
    [[nodiscard]] float GetFraction() const { return fraction_; }
    [[nodiscard]] float GetAxisValue() const { return value_; }

protected:
    const uint8_t* OwnBoneWeights() override { return weights_.data(); }

private:
    [[nodiscard]] int32_t ListedSegment() const;

    std::vector<uint8_t> weights_;
    VariableBinding binding_;
    float value_ = 0.0f;
    int32_t segment_ = -1;
    float fraction_ = 0.0f;
};

// A base input (child 0) with a second input (child 1) and one weight parameter.
class WeightedPairNode : public BlendNode {
public:
    WeightedPairNode(qel::fnd::IAllocator* allocator, Type type);

    bool CollectVariableBindings(std::vector<VariableBindingEntry>* list) override;
    // The base counts for the state duration, the second input does not.
    void ListInputs(std::vector<NodeInput>* list) override;
    void SetParameter(float value, int32_t index) override;

    [[nodiscard]] VariableBinding* GetBinding() { return &binding_; }
    [[nodiscard]] float GetWeight() const { return weight_; }

protected:
    const uint8_t* OwnBoneWeights() override;
    [[nodiscard]] bool HasInputs() const { return GetChildCount() >= 2; }

private:
    VariableBinding binding_;
    float weight_ = 0.0f;
};

// The second input is added on top of the base at the node's weight.
class AdditiveNode final : public WeightedPairNode {
public:
    static const AnimationNodeClass kClass;
    explicit AdditiveNode(qel::fnd::IAllocator* allocator) : WeightedPairNode(allocator, kAdditive) {}

    [[nodiscard]] const AnimationNodeClass* GetClass() const override { return &kClass; }
    void ApplyWeights(const BlendPassContext& context, float weight, float rootWeight) override;
    void ApplyBoneWeights(const BlendPassContext& context, const uint8_t* weights, float rootWeight) override;
};

// The second input replaces the base on its bones; it never carries root motion. The weight
// parameter is kept for viewers and durations but does not enter the passes.
class OverrideNode final : public WeightedPairNode {
public:
    static const AnimationNodeClass kClass;
    explicit OverrideNode(qel::fnd::IAllocator* allocator) : WeightedPairNode(allocator, kOverride) {}

    [[nodiscard]] const AnimationNodeClass* GetClass() const override { return &kClass; }
    void ApplyWeights(const BlendPassContext& context, float weight, float rootWeight) override;
    void ApplyBoneWeights(const BlendPassContext& context, const uint8_t* weights, float rootWeight) override;
};

// One input scaled by a factor (or by one minus it).
class MulNode final : public AnimationNode {
public:
    static const AnimationNodeClass kClass;
    MulNode(qel::fnd::IAllocator* allocator, bool invert, int32_t boneCount);

    [[nodiscard]] const AnimationNodeClass* GetClass() const override { return &kClass; }
    void ApplyWeights(const BlendPassContext& context, float weight, float rootWeight) override;
    void ApplyBoneWeights(const BlendPassContext& context, const uint8_t* weights, float rootWeight) override;
    void ComputeBoneWeights() override;
    void SetParameter(float value, int32_t index) override;

    [[nodiscard]] float GetFactor() const { return factor_; }

protected:
    const uint8_t* OwnBoneWeights() override { return weights_.data(); }

private:
    [[nodiscard]] float Effective() const { return invert_ ? 1.0f - factor_ : factor_; }

    bool invert_;
    std::vector<uint8_t> weights_;
    float factor_ = 0.0f;
};

// Points in a plane, triangulated; the sample point's triangle blends its three corners.
struct BlendSpaceShape {
    int32_t xVariable = -1;
    int32_t yVariable = -1;
    int32_t pointCount = 0;
    int32_t triangleCount = 0;
    const float* points = nullptr;       // x, y per point
    const int16_t* triangles = nullptr;  // four per triangle, the first three are point indices
};

class BlendSpaceNode final : public BlendNode {
public:
    static const AnimationNodeClass kClass;
    BlendSpaceNode(qel::fnd::IAllocator* allocator, const BlendSpaceShape& shape, int32_t boneCount);

    [[nodiscard]] const AnimationNodeClass* GetClass() const override { return &kClass; }
    void Select(const BlendPassContext& context) override;
    void ApplyWeights(const BlendPassContext& context, float weight, float rootWeight) override;
    void ApplyBoneWeights(const BlendPassContext& context, const uint8_t* weights, float rootWeight) override;
    void ComputeBoneWeights() override;
    bool CollectVariableBindings(std::vector<VariableBindingEntry>* list) override;
    void ListInputs(std::vector<NodeInput>* list) override;
    void SetParameter(float value, int32_t index) override;

    // The first triangle holding the point after it is clamped to the points' bounds; -1.
    [[nodiscard]] int32_t FindTriangle(float* x, float* y) const;
    [[nodiscard]] int32_t GetTriangle() const { return triangle_; }
    [[nodiscard]] float GetBarycentric(int32_t corner) const { return lambda_[corner]; }
    [[nodiscard]] float GetSampleX() const { return sampleX_; }
    [[nodiscard]] float GetSampleY() const { return sampleY_; }

protected:
    const uint8_t* OwnBoneWeights() override { return weights_.data(); }

private:
    [[nodiscard]] int32_t Corner(int32_t triangle, int32_t k) const { return shape_.triangles[triangle * 4 + k]; }
    [[nodiscard]] float PointX(int32_t point) const { return shape_.points[point * 2]; }
    [[nodiscard]] float PointY(int32_t point) const { return shape_.points[point * 2 + 1]; }
    [[nodiscard]] bool HasCorner(int32_t child) const;
    void ComputeBarycentric();

    BlendSpaceShape shape_;
    std::vector<uint8_t> weights_;
    VariableBinding bindingX_;
    VariableBinding bindingY_;
    float x_ = 0.0f;
    float y_ = 0.0f;
    bool selected_ = false;
    int32_t triangle_ = -1;
    float sampleX_ = 0.0f;
    float sampleY_ = 0.0f;
    float lambda_[3] = {};
};

// Two inputs with separate pose and root-motion weights: the node a blended state change
// puts between the state it leaves and the state it enters.
class TwoParamLerpNode final : public BlendNode {
public:
    static const AnimationNodeClass kClass;
    TwoParamLerpNode(qel::fnd::IAllocator* allocator, int32_t boneCount);

    [[nodiscard]] const AnimationNodeClass* GetClass() const override { return &kClass; }
    void ApplyWeights(const BlendPassContext& context, float weight, float rootWeight) override;
    void ApplyBoneWeights(const BlendPassContext& context, const uint8_t* weights, float rootWeight) override;
    void ComputeBoneWeights() override;
    void ListInputs(std::vector<NodeInput>* list) override;
    void SetParameter(float value, int32_t index) override;

    [[nodiscard]] float GetPoseWeight() const { return t_; }
    [[nodiscard]] float GetRootWeight() const { return s_; }

protected:
    const uint8_t* OwnBoneWeights() override { return weights_.data(); }

private:
    std::vector<uint8_t> weights_;
    float t_ = 0.0f;
    float s_ = 1.0f;
};

// The vocabulary shared by viewers: node types 0 to 7, transition curves, transition types
// and the user entries, in that order.
[[nodiscard]] const char* GetAnimatorVocabulary(int32_t index);
[[nodiscard]] int32_t GetAnimatorVocabularySize();

// Byte weight arithmetic: 255 is full, products truncate.
void MultiplyBoneWeights(const uint8_t* a, const uint8_t* b, int32_t count, uint8_t* out);
void MultiplyBoneWeights(const uint8_t* a, const uint8_t* b, float factor, int32_t count, uint8_t* out);
void ScaleBoneWeights(const uint8_t* a, float factor, int32_t count, uint8_t* out);
void BlendBoneWeights(const uint8_t* a, const uint8_t* b, float t, int32_t count, uint8_t* out);

}  // namespace rk::anim
