#include "engine/anim/blend/animation_node.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/anim/mixer/clip_layer.h"
#include "engine/anim/resource/res_animation_pxd.h"

namespace rk::anim {

namespace {

constexpr int32_t kFull = 255;
constexpr int32_t kFullSquared = kFull * kFull;
// A divisor this small is taken as 1: a transition at its very start or end would divide
// its root weight by (almost) zero.
constexpr float kSmallestDivisor = 1e-6f;

constexpr std::array<const char*, 21> kVocabulary = {
    "lerp",      "additive", "clip",        "override", "layer",   "mul",       "blendspace",
    "2p-lerp",   "linear",   "cubic",       "immediate", "frozen", "smooth",    "synchronize",
    "hold_to",   "hold_both", "wait_from",  "wait_from_hold_to",   "user_0",    "user_1",
    "user_2",
};

// Float weights become bytes by truncation; weights outside [0, 1] are held at its ends so
// the byte products stay bytes.
int32_t ToByteWeight(float weight) {
    const float scaled = weight * static_cast<float>(kFull);
    if (!(scaled > 0.0f)) return 0;
    return scaled >= static_cast<float>(kFull) ? kFull : static_cast<int32_t>(scaled);
}

uint8_t ClampByte(int32_t value) { return static_cast<uint8_t>(std::clamp(value, 0, kFull)); }

float Divisor(float value) { return std::fabs(value) <= kSmallestDivisor ? 1.0f : value; }

float Cross(float ux, float uy, float vx, float vy) { return ux * vy - uy * vx; }

// The arrays a node without its own stand for full weight.
const uint8_t* WeightsOf(AnimationNode* node, const BlendPassContext& context) {
    const uint8_t* weights = node->GetBoneWeights();
    return weights != nullptr ? weights : context.fullWeights;
}

}  // namespace

const char* GetAnimatorVocabulary(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(kVocabulary.size())) return nullptr;
    return kVocabulary[index];
}

int32_t GetAnimatorVocabularySize() { return static_cast<int32_t>(kVocabulary.size()); }

void MultiplyBoneWeights(const uint8_t* a, const uint8_t* b, int32_t count, uint8_t* out) {
    for (int32_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>((a[i] * b[i]) / kFull);
}

void MultiplyBoneWeights(const uint8_t* a, const uint8_t* b, float factor, int32_t count, uint8_t* out) {
    const int32_t w8 = ToByteWeight(factor);
    for (int32_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>((a[i] * b[i] * w8) / kFullSquared);
}

void ScaleBoneWeights(const uint8_t* a, float factor, int32_t count, uint8_t* out) {
    const int32_t w8 = ToByteWeight(factor);
    for (int32_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>((a[i] * w8) / kFull);
}

void BlendBoneWeights(const uint8_t* a, const uint8_t* b, float t, int32_t count, uint8_t* out) {
    const int32_t w8 = ToByteWeight(t);
    for (int32_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>((a[i] * (kFull - w8) + b[i] * w8) / kFull);
}

// ---- variables ----

VariableBinding::~VariableBinding() {
    if (owner_ != nullptr) owner_->Unlink(this);
}

void VariableBinding::Receive(float value) {
    if (target_->HasFlag(AnimationNode::kFrozen)) return;
    target_->SetParameter(value, parameter_);
    target_->GetRoot()->ClearFlag(AnimationNode::kParameterDirty);
}

AsmVariable::~AsmVariable() {
    for (VariableBinding* binding : bindings_) binding->owner_ = nullptr;
}

AsmVariable::AsmVariable(AsmVariable&& other) noexcept
    : value_(other.value_), bindings_(std::move(other.bindings_)) {
    for (VariableBinding* binding : bindings_) binding->owner_ = this;
    other.bindings_.clear();
}

void AsmVariable::Link(VariableBinding* binding) {
    if (binding->owner_ != nullptr) binding->owner_->Unlink(binding);
    binding->owner_ = this;
    bindings_.push_back(binding);
    binding->Receive(value_);
}

void AsmVariable::Unlink(VariableBinding* binding) {
    const auto found = std::find(bindings_.begin(), bindings_.end(), binding);
    if (found == bindings_.end()) return;
    bindings_.erase(found);
    binding->owner_ = nullptr;
}

void AsmVariable::Set(float value) {
    value_ = value;
    for (size_t i = 0; i < bindings_.size(); ++i) bindings_[i]->Receive(value);
}

// ---- the node base ----

const AnimationNodeClass AnimationNode::kClass = {nullptr, "AnimationNode"};
const AnimationNodeClass BlendNode::kClass = {&AnimationNode::kClass, "BlendNode"};
const AnimationNodeClass ClipNode::kClass = {&AnimationNode::kClass, "clip"};
const AnimationNodeClass LayerNode::kClass = {&AnimationNode::kClass, "layer"};
const AnimationNodeClass MulNode::kClass = {&AnimationNode::kClass, "mul"};
const AnimationNodeClass LerpNode::kClass = {&BlendNode::kClass, "lerp"};
const AnimationNodeClass AdditiveNode::kClass = {&BlendNode::kClass, "additive"};
const AnimationNodeClass OverrideNode::kClass = {&BlendNode::kClass, "override"};
const AnimationNodeClass BlendSpaceNode::kClass = {&BlendNode::kClass, "blendspace"};
const AnimationNodeClass TwoParamLerpNode::kClass = {&BlendNode::kClass, "2p-lerp"};

AnimationNode::AnimationNode(qel::fnd::IAllocator* allocator, Type type)
    : fnd::ReferencedObject(allocator), type_(type), root_(this) {}

AnimationNode::~AnimationNode() {
    for (AnimationNode* child : children_) {
        child->parent_ = nullptr;
        child->SetRootThrough(child);
        child->Release();
    }
}

bool AnimationNode::IsKindOf(const AnimationNodeClass* type) const {
    for (const AnimationNodeClass* c = GetClass(); c != nullptr; c = c->base) {
        if (c == type) return true;
    }
    return false;
}

bool AnimationNode::Accept(AnimationNodeVisitor& visitor) {
    if (visitor.Enter(this)) {
        for (AnimationNode* child : children_) {
            if (!child->Accept(visitor)) break;
        }
    }
    return visitor.Leave(this);
}

void AnimationNode::Select(const BlendPassContext& context) { ForwardSelect(context, 0, GetChildCount()); }

void AnimationNode::ForwardSelect(const BlendPassContext& context, int32_t first, int32_t count) {
    for (int32_t i = first; i < first + count && i < GetChildCount(); ++i) children_[i]->Select(context);
}

void AnimationNode::ApplyWeights(const BlendPassContext& context, float weight, float rootWeight) {
    for (AnimationNode* child : children_) child->ApplyWeights(context, weight, rootWeight);
}

void AnimationNode::ApplyBoneWeights(const BlendPassContext& context, const uint8_t* weights, float rootWeight) {
    for (AnimationNode* child : children_) child->ApplyBoneWeights(context, weights, rootWeight);
}

void AnimationNode::ResetBoneWeights(const uint8_t* weights) {
    for (AnimationNode* child : children_) child->ResetBoneWeights(weights);
}

bool AnimationNode::CollectVariableBindings(std::vector<VariableBindingEntry>* list) {
    (void)list;
    return false;
}

void AnimationNode::ListInputs(std::vector<NodeInput>* list) {
    list->clear();
    for (AnimationNode* child : children_) list->push_back({false, 0.0f, child});
}

void AnimationNode::SetParameter(float value, int32_t index) {
    (void)value;
    (void)index;
}

const uint8_t* AnimationNode::GetBoneWeights() {
    if (HasFlag(kBoneWeightsStale)) {
        ComputeBoneWeights();
        ClearFlag(kBoneWeightsStale);
    }
    return OwnBoneWeights();
}

uint8_t* AnimationNode::Scratch(int32_t boneCount) {
    if (scratch_.size() < static_cast<size_t>(boneCount)) scratch_.resize(static_cast<size_t>(boneCount));
    return scratch_.data();
}

void AnimationNode::SetRootThrough(AnimationNode* root) {
    root_ = root;
    for (AnimationNode* child : children_) child->SetRootThrough(root);
}

void AnimationNode::TouchRootStructure() {
    root_->ClearFlag(kParameterDirty);
    root_->SetFlag(kStructureChanged);
}

void AnimationNode::AddChild(AnimationNode* child) {
    child->AddRef();
    child->parent_ = this;
    child->SetRootThrough(root_);
    TouchRootStructure();
    children_.push_back(child);
}

void AnimationNode::RemoveChild(AnimationNode* child) {
    const auto found = std::find(children_.begin(), children_.end(), child);
    if (found == children_.end()) return;
    *found = children_.back();
    children_.pop_back();
    child->SetRootThrough(child);
    child->parent_ = nullptr;
    TouchRootStructure();
    child->Release();
}

void AnimationNode::RemoveAllChildren() {
    while (!children_.empty()) RemoveChild(children_.back());
}

void AnimationNode::MarkBoneWeightsStale() {
    for (AnimationNode* node = this; node != nullptr; node = node->parent_) node->SetFlag(kBoneWeightsStale);
    root_->ClearFlag(kBonePassDone);
}

void AnimationNode::MarkDeactivated(AnimationNode* child) {
    for (AnimationNode* node = child; node != nullptr; node = node->parent_) node->SetFlag(kDeactivated);
    root_->ClearFlag(kDeactivationDone);
}

void AnimationNode::SetFrozen(AnimationNode* subtree, bool on) {
    if (on) {
        subtree->SetFlag(kFrozen);
    } else {
        subtree->ClearFlag(kFrozen);
    }
    for (AnimationNode* child : subtree->children_) SetFrozen(child, on);
}

void AnimationNode::SetParameterIfActive(AnimationNode* node, float value, int32_t index) {
    if (node->HasFlag(kFrozen)) return;
    node->SetParameter(value, index);
    node->root_->ClearFlag(kParameterDirty);
}

void AnimationNode::AggregateSubtree(AnimationNode* node) {
    uint16_t aggregate = 0;
    if (node->HasOwnBoneWeights()) aggregate |= kSubtreeBoneWeights;
    if (node->HasFlag(kHasRootTrack)) aggregate |= kSubtreeRootTrack;
    for (AnimationNode* child : node->children_) {
        AggregateSubtree(child);
        aggregate |= child->flags_ & (kSubtreeBoneWeights | kSubtreeRootTrack);
    }
    node->ClearFlag(kSubtreeBoneWeights | kSubtreeRootTrack);
    node->SetFlag(aggregate);
}

void AnimationNode::DeactivationWalk(AnimationNode* node, bool deactivate) {
    if (deactivate) {
        node->Deactivate();
        for (AnimationNode* child : node->children_) DeactivationWalk(child, true);
    } else {
        for (AnimationNode* child : node->children_) DeactivationWalk(child, child->HasFlag(kDeactivated));
    }
    node->ClearFlag(kDeactivated);
}

void AnimationNode::UpdateTree(AnimationNode* root, const BlendPassContext& context) {
    if (root->HasFlag(kStructureChanged)) {
        root->ClearFlag(kStructureChanged);
        AggregateSubtree(root);
        // The last node with its own bone weights went: every clip starts from full weight.
        const bool boneMode = root->HasFlag(kSubtreeBoneWeights);
        if (root->HasFlag(kBoneModeWasActive) && !boneMode) root->ResetBoneWeights(context.fullWeights);
        if (boneMode) {
            root->SetFlag(kBoneModeWasActive);
        } else {
            root->ClearFlag(kBoneModeWasActive);
        }
    }
    if (!root->HasFlag(kSelectionDone)) {
        root->SetFlag(kSelectionDone);
        root->Select(context);
    }
    if (!context.applyWeights) return;
    if (!root->HasFlag(kDeactivationDone)) {
        root->SetFlag(kDeactivationDone);
        for (AnimationNode* child : root->children_) DeactivationWalk(child, child->HasFlag(kDeactivated));
        root->ClearFlag(kDeactivated);
    }
    if (!root->HasFlag(kSubtreeBoneWeights)) {
        if (!root->HasFlag(kScalarPassDone)) {
            root->SetFlag(kScalarPassDone);
            root->ApplyWeights(context, 1.0f, 1.0f);
        }
    } else if (!root->HasFlag(kBonePassDone)) {
        root->SetFlag(kBonePassDone);
        root->ApplyBoneWeights(context, context.fullWeights, 1.0f);
    }
}

// ---- clip ----

ClipNode::ClipNode(qel::fnd::IAllocator* allocator, ClipLayer* layer, uint16_t clip, const uint8_t* mask,
                   const uint8_t* fullWeights, int32_t boneCount)
    : AnimationNode(allocator, kClip),
      layer_(layer),
      clip_(clip),
      hasOwnWeights_(mask != nullptr),
      ownWeights_(mask != nullptr ? mask : fullWeights),
      boneCount_(boneCount) {
    if (layer_ != nullptr) {
        layer_->AddRef();
        if (layer_->HasRootMotion()) SetFlag(kHasRootTrack);
    }
}

ClipNode::~ClipNode() {
    if (layer_ != nullptr) layer_->Release();
}

bool ClipNode::Accept(AnimationNodeVisitor& visitor) { return visitor.Leaf(this); }

void ClipNode::ApplyWeights(const BlendPassContext& context, float weight, float rootWeight) {
    (void)context;
    lastWeight_ = weight;
    lastRootWeight_ = rootWeight;
    if (layer_ == nullptr) return;
    layer_->SetWeight(weight);
    layer_->SetRootMotionWeight(rootWeight);
}

void ClipNode::ApplyBoneWeights(const BlendPassContext& context, const uint8_t* weights, float rootWeight) {
    if (hasOwnWeights_) {
        uint8_t* product = Scratch(context.boneCount);
        MultiplyBoneWeights(ownWeights_, weights, context.boneCount, product);
        HandBoneWeights(product, context.boneCount);
    } else {
        HandBoneWeights(weights, context.boneCount);
    }
    lastWeight_ = 1.0f;
    lastRootWeight_ = rootWeight;
    if (layer_ == nullptr) return;
    layer_->SetWeight(1.0f);
    layer_->SetRootMotionWeight(rootWeight);
}

void ClipNode::ResetBoneWeights(const uint8_t* weights) {
    HandBoneWeights(weights, boneCount_);
}

void ClipNode::HandBoneWeights(const uint8_t* weights, int32_t boneCount) {
    lastBoneWeights_.assign(weights, weights + boneCount);
    if (layer_ == nullptr) return;
    // The layer keeps one byte per track of its clip; tracks past the skeleton stay full.
    const auto tracks = static_cast<size_t>(std::max(layer_->GetAnimation()->GetTrackCount(), 0));
    lastBoneWeights_.resize(std::max(tracks, lastBoneWeights_.size()), ClipLayer::kFullBoneWeight);
    layer_->SetBoneWeights(lastBoneWeights_.data());
    lastBoneWeights_.resize(static_cast<size_t>(boneCount));
}

void ClipNode::Deactivate() {
    lastWeight_ = 0.0f;
    lastRootWeight_ = 0.0f;
    if (layer_ == nullptr) return;
    layer_->SetWeight(0.0f);
    layer_->SetRootMotionWeight(0.0f);
}

// ---- layer ----

LayerNode::LayerNode(qel::fnd::IAllocator* allocator, uint16_t layer, const uint8_t* mask, const uint8_t* zeroWeights,
                     int32_t boneCount)
    : AnimationNode(allocator, kLayer),
      layer_(layer),
      mask_(mask),
      zeroWeights_(zeroWeights),
      weights_(static_cast<size_t>(boneCount), kFull) {}

bool LayerNode::Accept(AnimationNodeVisitor& visitor) {
    (void)visitor;
    return true;
}

void LayerNode::ApplyWeights(const BlendPassContext& context, float weight, float rootWeight) {
    if (child_ != nullptr) child_->ApplyWeights(context, weight, rootWeight);
}

void LayerNode::ApplyBoneWeights(const BlendPassContext& context, const uint8_t* weights, float rootWeight) {
    if (child_ == nullptr) return;
    if (mask_ == nullptr) {
        child_->ApplyBoneWeights(context, weights, rootWeight);
        return;
    }
    uint8_t* masked = Scratch(context.boneCount);
    MultiplyBoneWeights(mask_, weights, context.boneCount, masked);
    child_->ApplyBoneWeights(context, masked, rootWeight);
}

void LayerNode::ComputeBoneWeights() {
    if (child_ == nullptr || mask_ == nullptr) return;
    const uint8_t* childWeights = child_->GetBoneWeights();
    if (childWeights == nullptr) {
        std::copy(mask_, mask_ + weights_.size(), weights_.begin());
        return;
    }
    MultiplyBoneWeights(childWeights, mask_, static_cast<int32_t>(weights_.size()), weights_.data());
}

const uint8_t* LayerNode::OwnBoneWeights() {
    if (child_ == nullptr) return zeroWeights_;
    if (mask_ != nullptr) return weights_.data();
    return child_->GetBoneWeights();
}

void LayerNode::SetChild(AnimationNode* child) {
    RemoveAllChildren();
    child_ = child;
    if (child != nullptr) AddChild(child);
    MarkBoneWeightsStale();
}

// ---- lerp ----

LerpNode::LerpNode(qel::fnd::IAllocator* allocator, int32_t boneCount)
    : BlendNode(allocator, kLerp), weights_(static_cast<size_t>(boneCount), kFull), binding_(this, 0) {}

int32_t LerpNode::ListedSegment() const { return GetChildCount() == 2 ? 0 : std::max(segment_, 0); }

void LerpNode::Select(const BlendPassContext& context) {
    const int32_t count = GetChildCount();
    if (count < 2) {
        segment_ = 0;
        fraction_ = 0.0f;
        ForwardSelect(context, 0, count);
        return;
    }
    const float first = GetChild(0)->GetAxisPosition();
    const float last = GetChild(count - 1)->GetAxisPosition();
    const float x = value_ < first ? first : (value_ > last ? last : value_);
    int32_t segment = 0;
    if (count != 2) {
        segment = count - 2;
        while (segment > 0 && GetChild(segment)->GetAxisPosition() > x) --segment;
    }
    if (segment != segment_) {
        if (segment_ < 0) {
            for (int32_t i = 0; i < count; ++i) {
                if (i != segment && i != segment + 1) MarkDeactivated(GetChild(i));
            }
        } else {
            MarkDeactivated(GetChild(segment_));
            MarkDeactivated(GetChild(segment_ + 1));
        }
        segment_ = segment;
    }
    const float low = GetChild(segment)->GetAxisPosition();
    const float span = GetChild(segment + 1)->GetAxisPosition() - low;
    // Two children on one spot: the value is at one end or the other.
    fraction_ = span != 0.0f ? std::clamp((x - low) / span, 0.0f, 1.0f) : (x > low ? 1.0f : 0.0f);
    ForwardSelect(context, segment, 2);
}

void LerpNode::ApplyWeights(const BlendPassContext& context, float weight, float rootWeight) {
    if (GetChildCount() < 2) {
        AnimationNode::ApplyWeights(context, weight, rootWeight);
        return;
    }
    const int32_t i = ListedSegment();
    const float t = fraction_;
    const bool absolute = context.absoluteRootWeights;
    GetChild(i)->ApplyWeights(context, (1.0f - t) * weight, absolute ? (1.0f - t) * rootWeight : rootWeight);
    GetChild(i + 1)->ApplyWeights(context, t * weight, absolute ? t * rootWeight : rootWeight);
}

void LerpNode::ApplyBoneWeights(const BlendPassContext& context, const uint8_t* weights, float rootWeight) {
    if (GetChildCount() < 2) {
        AnimationNode::ApplyBoneWeights(context, weights, rootWeight);
        return;
    }
    const int32_t i = ListedSegment();
    const float t = fraction_;
    uint8_t* scaled = Scratch(context.boneCount);
    MultiplyBoneWeights(WeightsOf(GetChild(i), context), weights, 1.0f - t, context.boneCount, scaled);
    GetChild(i)->ApplyBoneWeights(context, scaled, (1.0f - t) * rootWeight);
    MultiplyBoneWeights(WeightsOf(GetChild(i + 1), context), weights, t, context.boneCount, scaled);
    GetChild(i + 1)->ApplyBoneWeights(context, scaled, t * rootWeight);
}

void LerpNode::ComputeBoneWeights() {
    if (GetChildCount() < 2) return;
    const int32_t i = ListedSegment();
    const uint8_t* a = GetChild(i)->GetBoneWeights();
    const uint8_t* b = GetChild(i + 1)->GetBoneWeights();
    const auto count = static_cast<int32_t>(weights_.size());
    const std::vector<uint8_t> full(a == nullptr || b == nullptr ? weights_.size() : 0, kFull);
    BlendBoneWeights(a != nullptr ? a : full.data(), b != nullptr ? b : full.data(), fraction_, count, weights_.data());
}

bool LerpNode::CollectVariableBindings(std::vector<VariableBindingEntry>* list) {
    if (binding_.GetVariable() >= 0) list->push_back({binding_.GetVariable(), &binding_});
    return true;
}

void LerpNode::ListInputs(std::vector<NodeInput>* list) {
    list->clear();
    if (GetChildCount() < 2) {
        AnimationNode::ListInputs(list);
        return;
    }
    const int32_t i = ListedSegment();
    list->push_back({true, 1.0f - fraction_, GetChild(i)});
    list->push_back({true, fraction_, GetChild(i + 1)});
}

void LerpNode::SetParameter(float value, int32_t index) {
    (void)index;
    value_ = value;
    MarkBoneWeightsStale();
}

// ---- additive and override ----

WeightedPairNode::WeightedPairNode(qel::fnd::IAllocator* allocator, Type type)
    : BlendNode(allocator, type), binding_(this, 0) {}

bool WeightedPairNode::CollectVariableBindings(std::vector<VariableBindingEntry>* list) {
    if (binding_.GetVariable() >= 0) list->push_back({binding_.GetVariable(), &binding_});
    return true;
}

void WeightedPairNode::ListInputs(std::vector<NodeInput>* list) {
    list->clear();
    if (!HasInputs()) {
        AnimationNode::ListInputs(list);
        return;
    }
    list->push_back({true, 1.0f, GetChild(0)});
    list->push_back({false, weight_, GetChild(1)});
}

void WeightedPairNode::SetParameter(float value, int32_t index) {
    (void)index;
    weight_ = value;
}

const uint8_t* WeightedPairNode::OwnBoneWeights() {
    return GetChildCount() > 0 ? GetChild(0)->GetBoneWeights() : nullptr;
}

void AdditiveNode::ApplyWeights(const BlendPassContext& context, float weight, float rootWeight) {
    if (!HasInputs()) {
        AnimationNode::ApplyWeights(context, weight, rootWeight);
        return;
    }
    GetChild(0)->ApplyWeights(context, weight, rootWeight);
    GetChild(1)->ApplyWeights(context, GetWeight() * weight, rootWeight);
}

void AdditiveNode::ApplyBoneWeights(const BlendPassContext& context, const uint8_t* weights, float rootWeight) {
    if (!HasInputs()) {
        AnimationNode::ApplyBoneWeights(context, weights, rootWeight);
        return;
    }
    const int32_t n = context.boneCount;
    uint8_t* scratch = Scratch(n);
    AnimationNode* base = GetChild(0);
    if (base->HasOwnBoneWeights()) {
        MultiplyBoneWeights(WeightsOf(base, context), weights, n, scratch);
        base->ApplyBoneWeights(context, scratch, rootWeight);
    } else {
        base->ApplyBoneWeights(context, weights, rootWeight);
    }
    AnimationNode* added = GetChild(1);
    if (added->HasOwnBoneWeights()) {
        MultiplyBoneWeights(WeightsOf(added, context), weights, GetWeight(), n, scratch);
    } else {
        ScaleBoneWeights(weights, GetWeight(), n, scratch);
    }
    added->ApplyBoneWeights(context, scratch, rootWeight);
}

void OverrideNode::ApplyWeights(const BlendPassContext& context, float weight, float rootWeight) {
    if (!HasInputs()) {
        AnimationNode::ApplyWeights(context, weight, rootWeight);
        return;
    }
    GetChild(0)->ApplyWeights(context, weight, rootWeight);
    GetChild(1)->ApplyWeights(context, weight, 0.0f);
}

void OverrideNode::ApplyBoneWeights(const BlendPassContext& context, const uint8_t* weights, float rootWeight) {
    if (!HasInputs()) {
        AnimationNode::ApplyBoneWeights(context, weights, rootWeight);
        return;
    }
    AnimationNode* over = GetChild(1);
    over->ApplyBoneWeights(context, weights, 0.0f);
    const uint8_t* covered = WeightsOf(over, context);
    uint8_t* rest = Scratch(context.boneCount);
    for (int32_t i = 0; i < context.boneCount; ++i) rest[i] = static_cast<uint8_t>(((kFull - covered[i]) * weights[i]) / kFull);
    GetChild(0)->ApplyBoneWeights(context, rest, rootWeight);
}

// ---- mul ----

MulNode::MulNode(qel::fnd::IAllocator* allocator, bool invert, int32_t boneCount)
    : AnimationNode(allocator, kMul), invert_(invert), weights_(static_cast<size_t>(boneCount), kFull) {}

void MulNode::ApplyWeights(const BlendPassContext& context, float weight, float rootWeight) {
    const float f = Effective();
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        GetChild(i)->ApplyWeights(context, f * weight, context.absoluteRootWeights ? f * rootWeight : rootWeight);
    }
}

void MulNode::ApplyBoneWeights(const BlendPassContext& context, const uint8_t* weights, float rootWeight) {
    const float f = Effective();
    uint8_t* scaled = Scratch(context.boneCount);
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        MultiplyBoneWeights(WeightsOf(GetChild(i), context), weights, f, context.boneCount, scaled);
        GetChild(i)->ApplyBoneWeights(context, scaled, f * rootWeight);
    }
}

void MulNode::ComputeBoneWeights() {
    if (GetChildCount() == 0) return;
    const uint8_t* input = GetChild(0)->GetBoneWeights();
    if (input == nullptr) {
        std::fill(weights_.begin(), weights_.end(), static_cast<uint8_t>(ToByteWeight(Effective())));
        return;
    }
    ScaleBoneWeights(input, Effective(), static_cast<int32_t>(weights_.size()), weights_.data());
}

void MulNode::SetParameter(float value, int32_t index) {
    if (index != 0) return;
    factor_ = value;
    MarkBoneWeightsStale();
}

// ---- blend space ----

BlendSpaceNode::BlendSpaceNode(qel::fnd::IAllocator* allocator, const BlendSpaceShape& shape, int32_t boneCount)
    : BlendNode(allocator, kBlendSpace),
      shape_(shape),
      weights_(static_cast<size_t>(boneCount), kFull),
      bindingX_(this, 0),
      bindingY_(this, 1) {
    bindingX_.SetVariable(shape.xVariable);
    bindingY_.SetVariable(shape.yVariable);
    if (shape_.triangleCount <= 0 || shape_.pointCount <= 0) return;
    float x = 0.0f;
    float y = 0.0f;
    triangle_ = FindTriangle(&x, &y);
    if (triangle_ >= 0) {
        sampleX_ = x;
        sampleY_ = y;
    } else {
        triangle_ = 0;
        sampleX_ = PointX(Corner(0, 0));
        sampleY_ = PointY(Corner(0, 0));
    }
}

int32_t BlendSpaceNode::FindTriangle(float* x, float* y) const {
    if (shape_.pointCount <= 0) return -1;
    float minX = PointX(0);
    float maxX = minX;
    float minY = PointY(0);
    float maxY = minY;
    for (int32_t p = 1; p < shape_.pointCount; ++p) {
        minX = std::min(minX, PointX(p));
        maxX = std::max(maxX, PointX(p));
        minY = std::min(minY, PointY(p));
        maxY = std::max(maxY, PointY(p));
    }
    *x = std::clamp(*x, minX, maxX);
    *y = std::clamp(*y, minY, maxY);
    for (int32_t t = 0; t < shape_.triangleCount; ++t) {
        const float ax = PointX(Corner(t, 0));
        const float ay = PointY(Corner(t, 0));
        const float bx = PointX(Corner(t, 1));
        const float by = PointY(Corner(t, 1));
        const float cx = PointX(Corner(t, 2));
        const float cy = PointY(Corner(t, 2));
        const float c1 = Cross(bx - ax, by - ay, *x - bx, *y - by);
        const float c2 = Cross(cx - bx, cy - by, *x - cx, *y - cy);
        const float c3 = Cross(ax - cx, ay - cy, *x - ax, *y - ay);
        if ((c1 >= 0.0f && c2 >= 0.0f && c3 >= 0.0f) || (c1 <= 0.0f && c2 <= 0.0f && c3 <= 0.0f)) return t;
    }
    return -1;
}

bool BlendSpaceNode::HasCorner(int32_t child) const {
    if (triangle_ < 0) return false;
    return Corner(triangle_, 0) == child || Corner(triangle_, 1) == child || Corner(triangle_, 2) == child;
}

void BlendSpaceNode::Select(const BlendPassContext& context) {
    float x = x_;
    float y = y_;
    const int32_t previous = triangle_;
    if (const int32_t found = FindTriangle(&x, &y); found >= 0) {
        triangle_ = found;
        sampleX_ = x;
        sampleY_ = y;
    }
    if (triangle_ < 0) return;
    if (!selected_) {
        selected_ = true;
        for (int32_t i = 0; i < GetChildCount(); ++i) {
            if (!HasCorner(i)) MarkDeactivated(GetChild(i));
        }
    } else if (previous != triangle_ && previous >= 0) {
        for (int32_t k = 0; k < 3; ++k) {
            if (Corner(previous, k) < GetChildCount()) MarkDeactivated(GetChild(Corner(previous, k)));
        }
    }
    for (int32_t k = 0; k < 3; ++k) ForwardSelect(context, Corner(triangle_, k), 1);
    ComputeBarycentric();
}

void BlendSpaceNode::ComputeBarycentric() {
    const float ax = PointX(Corner(triangle_, 0));
    const float ay = PointY(Corner(triangle_, 0));
    const float bx = PointX(Corner(triangle_, 1));
    const float by = PointY(Corner(triangle_, 1));
    const float cx = PointX(Corner(triangle_, 2));
    const float cy = PointY(Corner(triangle_, 2));
    const float d = (ay - cy) * (cx - bx) + (ax - cx) * (by - cy);
    if (d == 0.0f) {
        // A triangle without area gives its first corner everything.
        lambda_[0] = 1.0f;
        lambda_[1] = lambda_[2] = 0.0f;
        return;
    }
    lambda_[1] = ((cy - ay) * (sampleX_ - cx) + (sampleY_ - cy) * (ax - cx)) / d;
    lambda_[0] = ((sampleY_ - cy) * (cx - bx) + (sampleX_ - cx) * (by - cy)) / d;
    lambda_[2] = 1.0f - lambda_[0] - lambda_[1];
}

void BlendSpaceNode::ApplyWeights(const BlendPassContext& context, float weight, float rootWeight) {
    if (triangle_ < 0) return;
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t child = Corner(triangle_, k);
        if (child >= GetChildCount()) continue;
        const float l = lambda_[k];
        GetChild(child)->ApplyWeights(context, l * weight, context.absoluteRootWeights ? l * rootWeight : rootWeight);
    }
}

void BlendSpaceNode::ApplyBoneWeights(const BlendPassContext& context, const uint8_t* weights, float rootWeight) {
    if (triangle_ < 0) return;
    uint8_t* scaled = Scratch(context.boneCount);
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t child = Corner(triangle_, k);
        if (child >= GetChildCount()) continue;
        MultiplyBoneWeights(WeightsOf(GetChild(child), context), weights, lambda_[k], context.boneCount, scaled);
        GetChild(child)->ApplyBoneWeights(context, scaled, lambda_[k] * rootWeight);
    }
}

void BlendSpaceNode::ComputeBoneWeights() {
    std::fill(weights_.begin(), weights_.end(), 0);
    if (triangle_ < 0) return;
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t child = Corner(triangle_, k);
        if (child >= GetChildCount()) continue;
        const uint8_t* input = GetChild(child)->GetBoneWeights();
        const int32_t w8 = ToByteWeight(lambda_[k]);
        for (size_t b = 0; b < weights_.size(); ++b) {
            const int32_t source = input != nullptr ? input[b] : kFull;
            weights_[b] = ClampByte(weights_[b] + (source * w8) / kFull);
        }
    }
}

bool BlendSpaceNode::CollectVariableBindings(std::vector<VariableBindingEntry>* list) {
    if (bindingX_.GetVariable() >= 0) list->push_back({bindingX_.GetVariable(), &bindingX_});
    if (bindingY_.GetVariable() >= 0) list->push_back({bindingY_.GetVariable(), &bindingY_});
    return true;
}

void BlendSpaceNode::ListInputs(std::vector<NodeInput>* list) {
    list->clear();
    if (triangle_ < 0) return;
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t child = Corner(triangle_, k);
        if (child < GetChildCount()) list->push_back({true, lambda_[k], GetChild(child)});
    }
}

void BlendSpaceNode::SetParameter(float value, int32_t index) {
    if (index == 0) {
        x_ = value;
    } else if (index == 1) {
        y_ = value;
    } else {
        return;
    }
    MarkBoneWeightsStale();
}

// ---- two-parameter lerp ----

TwoParamLerpNode::TwoParamLerpNode(qel::fnd::IAllocator* allocator, int32_t boneCount)
    : BlendNode(allocator, kTwoParamLerp), weights_(static_cast<size_t>(boneCount), kFull) {}

void TwoParamLerpNode::ApplyWeights(const BlendPassContext& context, float weight, float rootWeight) {
    if (GetChildCount() < 2) {
        AnimationNode::ApplyWeights(context, weight, rootWeight);
        return;
    }
    if (context.absoluteRootWeights) {
        GetChild(0)->ApplyWeights(context, (1.0f - t_) * weight, (1.0f - t_) * rootWeight);
        GetChild(1)->ApplyWeights(context, t_ * weight, t_ * rootWeight);
        return;
    }
    // Root weights are relative to the pose weights they travel with.
    GetChild(0)->ApplyWeights(context, (1.0f - t_) * weight, rootWeight * (1.0f - s_) / Divisor(1.0f - t_));
    GetChild(1)->ApplyWeights(context, t_ * weight, rootWeight * s_ / Divisor(t_));
}

void TwoParamLerpNode::ApplyBoneWeights(const BlendPassContext& context, const uint8_t* weights, float rootWeight) {
    if (GetChildCount() < 2) {
        AnimationNode::ApplyBoneWeights(context, weights, rootWeight);
        return;
    }
    uint8_t* scaled = Scratch(context.boneCount);
    MultiplyBoneWeights(WeightsOf(GetChild(0), context), weights, 1.0f - t_, context.boneCount, scaled);
    GetChild(0)->ApplyBoneWeights(context, scaled, rootWeight * (1.0f - s_) / Divisor(1.0f - t_));
    MultiplyBoneWeights(WeightsOf(GetChild(1), context), weights, t_, context.boneCount, scaled);
    GetChild(1)->ApplyBoneWeights(context, scaled, rootWeight * s_ / Divisor(t_));
}

void TwoParamLerpNode::ComputeBoneWeights() {
    if (GetChildCount() < 2) return;
    const uint8_t* a = GetChild(0)->GetBoneWeights();
    const uint8_t* b = GetChild(1)->GetBoneWeights();
    const std::vector<uint8_t> full(a == nullptr || b == nullptr ? weights_.size() : 0, kFull);
    BlendBoneWeights(a != nullptr ? a : full.data(), b != nullptr ? b : full.data(), t_,
                     static_cast<int32_t>(weights_.size()), weights_.data());
}

void TwoParamLerpNode::ListInputs(std::vector<NodeInput>* list) {
    list->clear();
    for (int32_t i = 0; i < GetChildCount(); ++i) list->push_back({false, i == 0 ? 1.0f - t_ : t_, GetChild(i)});
}

void TwoParamLerpNode::SetParameter(float value, int32_t index) {
    if (index == 0) {
        t_ = value;
    } else if (index == 1) {
        s_ = value;
    } else {
        return;
    }
    MarkBoneWeightsStale();
}

}  // namespace rk::anim
