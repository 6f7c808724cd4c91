#include "engine/anim/asm/asm_instance.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/anim/asm/animator_binding.h"
#include "engine/anim/mixer/clip_layer.h"
#include "engine/anim/mixer/layer_mixer.h"
#include "engine/anim/resource/res_animation_pxd.h"
#include "engine/anim/resource/res_animator.h"

namespace rk::anim {

namespace {
constexpr size_t kPendingRoom = 4;
constexpr size_t kQueuedHitRoom = 64;
constexpr uint8_t kMixerSelfTiming = 2 | 4;
constexpr float kTinyDuration = 1e-6f;
}  // namespace

AsmInstance::AsmInstance(qel::fnd::IAllocator* allocator, const AnimatorBinding* binding, LayerMixer* mixer)
    : allocator_(allocator), binding_(binding), mixer_(mixer) {
    mixer_->AddRef();
    // The instance sets the layers' times itself.
    mixer_->SetMode(static_cast<uint8_t>(mixer_->GetMode() & ~kMixerSelfTiming));
    pending_.reserve(kPendingRoom);
    queuedHits_.reserve(kQueuedHitRoom);
    Build();
}

void AsmInstance::Build() {
    const AsmfHeader* header = binding_->GetAnimator()->GetHeader();
    if (header == nullptr) return;
    zeroWeights_.assign(static_cast<size_t>(binding_->GetBoneCount()), 0);
    layers_.clear();
    layers_.resize(static_cast<size_t>(header->layerCount));
    variables_.clear();
    variables_.resize(static_cast<size_t>(header->variableCount));
    eventListeners_.resize(static_cast<size_t>(header->eventCount));
    const AsmLayer* records = reinterpret_cast<const AsmLayer*>(header->layers);
    for (size_t i = 0; i < layers_.size(); ++i) {
        const uint8_t* mask = binding_->GetBoneMask(records[i].boneMask);
        layers_[i].node = new (allocator_)
            LayerNode(allocator_, static_cast<uint16_t>(i), mask, zeroWeights_.data(), binding_->GetBoneCount());
        if (layers_[i].node != nullptr) layers_[i].node->AddRef();
    }
    // Without a tree that combines the layers, the first layer alone is shown.
    if (header->rootNode >= 0) {
        const BlendTreeBuild build{allocator_, binding_->GetAnimator(), binding_->GetBoneCount(), this, nullptr, true};
        buildingRoot_ = true;
        root_ = BuildBlendTree(build, header->rootNode);
        buildingRoot_ = false;
    } else if (!layers_.empty() && layers_.front().node != nullptr) {
        root_ = layers_.front().node;
        root_->AddRef();
    }
}

void AsmInstance::ReleaseLayers() {
    Reset();
    if (root_ != nullptr) root_->Release();
    root_ = nullptr;
    for (LayerInstance& layer : layers_) {
        if (layer.node != nullptr) layer.node->Release();
    }
    layers_.clear();
}

void AsmInstance::Teardown() {
    for (size_t i = stateListeners_.size(); i-- > 0;) stateListeners_[i]->OnTeardown(this);
    ReleaseLayers();
}

void AsmInstance::OnResourceUnloaded(const void* resource) {
    if (resource == binding_->GetAnimator()) ReleaseLayers();
}

void AsmInstance::OnResourceReloaded(const void* resource) {
    if (resource == binding_->GetAnimator()) {
        ReleaseLayers();
        Build();
    } else {
        // The clips that play a reloaded animation take its new timing from the binding.
        for (LayerInstance& layer : layers_) {
            for (StateInstance* state : {layer.previous.get(), layer.current.get()}) {
                if (state == nullptr) continue;
                for (ClipSlot& slot : state->clips) {
                    ClipLayer* clipLayer = slot.node->GetLayer();
                    const AnimatorBinding::Clip* clip = binding_->GetClip(slot.track.clip);
                    if (clipLayer == nullptr || clip == nullptr || clipLayer->GetAnimation() != resource) continue;
                    slot.track.duration = clip->length;
                    slot.track.start = clip->start;
                    slot.track.end = clip->end;
                }
            }
        }
    }
    for (size_t i = 0; i < stateListeners_.size(); ++i) stateListeners_[i]->OnReloaded(this);
}

void AsmInstance::Reset() {
    for (LayerInstance& layer : layers_) {
        DetachLayerTrees(&layer);
        ReleaseState(&layer.previous);
        ReleaseState(&layer.current);
        layer.transition.reset();
        layer.mode = LayerMode::kIdle;
        layer.weight = 1.0f;
    }
    pending_.clear();
}

AsmInstance::~AsmInstance() {
    eventListenerCount_ = 0;  // listeners may be gone already: nothing is reported from here on
    ReleaseLayers();
    mixer_->Release();
}

ClipNode* AsmInstance::MakeClipNode(int32_t clipIndex) {
    const AnimatorBinding::Clip* clip = binding_->GetClip(clipIndex);
    const AsmClip* record = binding_->GetAnimator()->GetClip(clipIndex);
    if (record == nullptr || building_ == nullptr) return nullptr;
    // A state that plays once plays its clips once, whatever their loop flags.
    const bool loops = record->loop == 1 && building_->record->maxCycles != 1;
    ClipLayer* layer = nullptr;
    if (clip != nullptr && clip->animation != nullptr) {
        layer = ClipLayer::Create(allocator_, clip->animation, loops);
        if (layer != nullptr) {
            layer->SetStartTime(clip->start);
            layer->SetEndTime(clip->end);
            layer->SetTime(clip->start);
        }
    }
    const uint8_t* mask = binding_->GetBoneMask(record->boneMask);
    auto* node = new (allocator_) ClipNode(allocator_, layer, static_cast<uint16_t>(clipIndex), mask,
                                           binding_->GetFullMask(), binding_->GetBoneCount());
    if (layer != nullptr) layer->Release();
    if (node == nullptr) return nullptr;
    node->AddRef();
    // Nothing shows until a weight pass reaches the clip.
    node->Deactivate();
    ClipSlot slot;
    slot.node = node;
    ClipTrack& track = slot.track;
    if (clip != nullptr) {
        track.duration = clip->length;
        track.start = track.time = track.previousTime = clip->start;
        track.end = clip->end;
    }
    track.speed = record->speed;
    track.loop = loops;
    track.clip = static_cast<uint16_t>(clipIndex);
    if (record->triggerCount > 0) {
        const AsmfHeader* header = binding_->GetAnimator()->GetHeader();
        track.SetTriggers(reinterpret_cast<const AsmTrigger*>(header->triggers) + record->triggerFirst,
                          static_cast<uint32_t>(record->triggerCount));
        track.parameterNames = reinterpret_cast<const uint64_t*>(header->triggerParameters);
    }
    building_->clips.push_back(std::move(slot));
    return node;
}

LayerNode* AsmInstance::GetLayerNode(int32_t layer) {
    // Only the tree that combines the layers holds layer nodes: a layer node inside a state's
    // tree would hold that tree below itself.
    if (!buildingRoot_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return nullptr;
    return layers_[layer].node;
}

AsmInstance::StateInstance* AsmInstance::EffectiveState(const LayerInstance& layer) const {
    if (!layer.transition || layer.transition->HasStarted()) return layer.current.get();
    return layer.previous.get();
}

int32_t AsmInstance::GetCurrentState(int32_t layer) const {
    return layers_[layer].current != nullptr ? layers_[layer].current->index : -1;
}

int32_t AsmInstance::GetPreviousState(int32_t layer) const {
    return layers_[layer].previous != nullptr ? layers_[layer].previous->index : -1;
}

const StateTime* AsmInstance::GetCurrentTime(int32_t layer) const {
    return layers_[layer].current != nullptr ? &layers_[layer].current->time : nullptr;
}

const StateTime* AsmInstance::GetPreviousTime(int32_t layer) const {
    return layers_[layer].previous != nullptr ? &layers_[layer].previous->time : nullptr;
}

AnimationNode* AsmInstance::GetCurrentTree(int32_t layer) const {
    return layers_[layer].current != nullptr ? layers_[layer].current->tree : nullptr;
}

AnimationNode* AsmInstance::GetPreviousTree(int32_t layer) const {
    return layers_[layer].previous != nullptr ? layers_[layer].previous->tree : nullptr;
}

const StateTime* AsmInstance::GetEffectiveTime(int32_t layer) const {
    const StateInstance* state = EffectiveState(layers_[layer]);
    return state != nullptr ? &state->time : nullptr;
}

void AsmInstance::GetClipInfo(int32_t layer, bool previous, std::vector<AsmClipInfo>* out) const {
    out->clear();
    const StateInstance* state = previous ? layers_[layer].previous.get() : layers_[layer].current.get();
    if (state == nullptr) return;
    for (const ClipSlot& slot : state->clips) {
        AsmClipInfo info;
        info.loop = slot.track.loop ? 1 : 0;
        info.clip = slot.track.clip;
        if (const ClipLayer* clipLayer = slot.node->GetLayer()) {
            info.time = clipLayer->GetTime();
            info.weight = clipLayer->GetWeight();
            info.animation = clipLayer->GetAnimation();
        }
        out->push_back(info);
    }
}

int32_t AsmInstance::FindEvent(std::string_view name) const { return binding_->GetAnimator()->FindEvent(name); }

bool AsmInstance::GetRootMotion(Transform* out) const {
    *out = rootMotion_;
    return rootMotionValid_;
}

bool AsmInstance::ChangeState(std::string_view name) {
    const ResAnimator* animator = binding_->GetAnimator();
    const int32_t index = animator->FindState(name);
    if (index < 0) return false;
    DeliverQueued();
    const AsmState* record = animator->GetState(index);
    if (record->layer < 0 || record->layer >= GetLayerCount()) return false;  // layers dropped
    const LayerInstance& layer = layers_[record->layer];
    const AsmTransition* transition = nullptr;
    if (const StateInstance* effective = EffectiveState(layer)) {
        if (effective->index == index && record->restartable == 0) return false;
        transition = animator->FindTransition(effective->record->transitionTable, static_cast<int16_t>(index));
    } else if (animator->GetState(0)->transitionTable != -1) {
        transition = animator->FindTransition(0, static_cast<int16_t>(index));
    }
    AsmTransition chosen = transition != nullptr ? *transition : animator->GetHeader()->defaultTransition;
    chosen.targetState = static_cast<int16_t>(index);
    return Apply(chosen, record->layer, 0.0f);
}

bool AsmInstance::JumpToState(std::string_view name) {
    DeliverQueued();
    const int32_t index = binding_->GetAnimator()->FindState(name);
    if (index < 0) return false;
    const AsmTransition immediate = {0, 0, static_cast<int16_t>(index), 0.0f, -1, {0, 0}};
    return Apply(immediate, binding_->GetAnimator()->GetState(index)->layer, 0.0f);
}

void AsmInstance::ResetLayer(int32_t index) {
    DeliverQueued();
    if (index < 0 || index >= GetLayerCount()) return;
    const ResAnimator* animator = binding_->GetAnimator();
    const AsmTransition* transition = nullptr;
    if (const StateInstance* effective = EffectiveState(layers_[index])) {
        transition = animator->FindTransition(effective->record->transitionTable, 0);
    }
    AsmTransition chosen = transition != nullptr ? *transition : animator->GetHeader()->defaultTransition;
    chosen.targetState = 0;
    Apply(chosen, index, 0.0f);
}

bool AsmInstance::SetVariable(std::string_view name, float value) {
    const int32_t index = binding_->GetAnimator()->FindVariable(name);
    if (index < 0 || static_cast<size_t>(index) >= variables_.size()) return false;
    variables_[index].Set(value);
    // Weights a variable changed reach the clips at once.
    RunTreePass(true);
    return true;
}

float AsmInstance::TransitionDuration(const AsmTransition& transition) const {
    return transition.durationVariable >= 0 ? variables_[transition.durationVariable].Get() : transition.duration;
}

void AsmInstance::CountChange(LayerInstance* layer) {
    layer->changeCounter = static_cast<uint16_t>(layer->changeCounter + 1);
    if (layer->changeCounter == 0) layer->changeCounter = 1;
}

std::unique_ptr<AsmInstance::StateInstance> AsmInstance::CreateState(int32_t index, uint16_t serial) {
    auto state = std::make_unique<StateInstance>();
    state->index = index;
    state->serial = serial;
    state->record = binding_->GetAnimator()->GetState(index);
    const AsmState& record = *state->record;
    state->durationFromTree = (binding_->GetStateFlags(index) & AnimatorBinding::kStateDurationFromTree) != 0;
    state->time.duration = std::max(binding_->GetStateDuration(index), 0.0f);
    state->time.speed = record.speed;
    state->time.maxCycles = record.maxCycles;
    building_ = state.get();
    const BlendTreeBuild build{allocator_, binding_->GetAnimator(), binding_->GetBoneCount(), this, &state->bindings};
    if (record.kind == AsmState::kKindClip) {
        state->tree = MakeClipNode(record.content);
    } else if (record.kind == AsmState::kKindBlendTree) {
        state->tree = BuildBlendTree(build, record.content);
    }
    building_ = nullptr;
    for (ClipSlot& slot : state->clips) {
        if (slot.node->GetLayer() != nullptr) mixer_->AddLayer(slot.node->GetLayer());
    }
    for (const VariableBindingEntry& entry : state->bindings) {
        if (static_cast<size_t>(entry.variable) < variables_.size()) variables_[entry.variable].Link(entry.binding);
    }
    if (record.variable >= 0 && static_cast<size_t>(record.variable) < variables_.size()) {
        variables_[record.variable].Link(&state->speedBinding);
    }
    if (state->time.speed < 0.0f) {
        state->time.localTime = state->time.duration;
        state->time.normalizedTime = 1.0f;
    }
    return state;
}

void AsmInstance::ReleaseState(std::unique_ptr<StateInstance>* state) {
    if (*state == nullptr) return;
    StateInstance& released = **state;
    if (eventListenerCount_ != 0) {
        // No range stays open when its state goes.
        TriggerHit hits[ClipTrack::kMaxHits];
        int32_t count = 0;
        for (ClipSlot& slot : released.clips) slot.track.CollectEndTriggers(hits, ClipTrack::kMaxHits, &count);
        Deliver(hits, count, released.record->layer, nullptr);
    }
    for (ClipSlot& slot : released.clips) {
        if (slot.node->GetLayer() != nullptr) mixer_->RemoveLayer(slot.node->GetLayer());
    }
    for (const VariableBindingEntry& entry : released.bindings) {
        if (AsmVariable* owner = entry.binding->GetOwner()) owner->Unlink(entry.binding);
    }
    if (AsmVariable* owner = released.speedBinding.GetOwner()) owner->Unlink(&released.speedBinding);
    if (released.tree != nullptr) {
        if (AnimationNode* parent = released.tree->GetParent()) parent->RemoveChild(released.tree);
        released.tree->Release();
    }
    state->reset();
}

void AsmInstance::DetachLayerTrees(LayerInstance* layer) {
    if (layer->node != nullptr) layer->node->SetChild(nullptr);
    if (layer->blend != nullptr) {
        layer->blend->RemoveAllChildren();
        layer->blend->Release();
        layer->blend = nullptr;
    }
}

// The layer node shows the current state's tree, or, while a blend runs, the blend node over
// both states' trees: a two-parameter lerp between two states, a factor on a state that
// fades in from nothing or out to nothing.
void AsmInstance::AttachLayerTrees(LayerInstance* layer) {
    DetachLayerTrees(layer);
    AnimationNode* previous = layer->previous != nullptr ? layer->previous->tree : nullptr;
    AnimationNode* current = layer->current != nullptr ? layer->current->tree : nullptr;
    if (!layer->transition || (previous == nullptr && current == nullptr)) {
        if (layer->node != nullptr) layer->node->SetChild(current);
        return;
    }
    const int32_t bones = binding_->GetBoneCount();
    AnimationNode* blend = nullptr;
    if (previous != nullptr && current != nullptr) {
        blend = new (allocator_) TwoParamLerpNode(allocator_, bones);
    } else {
        blend = new (allocator_) MulNode(allocator_, current == nullptr, bones);
    }
    if (blend == nullptr) {
        if (layer->node != nullptr) layer->node->SetChild(current);
        return;
    }
    blend->AddRef();
    if (previous != nullptr) {
        previous->SetAxisPosition(0.0f);
        blend->AddChild(previous);
    }
    if (current != nullptr) {
        current->SetAxisPosition(1.0f);
        blend->AddChild(current);
    }
    blend->SetParameter(layer->weight, 0);
    blend->SetParameter(layer->weight, 1);
    layer->blend = blend;
    if (layer->node != nullptr) layer->node->SetChild(blend);
}

void AsmInstance::RunTreePass(bool applyWeights) {
    if (root_ == nullptr) return;
    const BlendPassContext context{binding_->GetBoneCount(), binding_->GetFullMask(), absoluteRootWeights_, applyWeights};
    AnimationNode::UpdateTree(root_, context);
}

float AsmInstance::TreeDuration(AnimationNode* node, const StateInstance& state, std::vector<NodeInput>* scratch) {
    if (node->GetType() == AnimationNode::kClip) {
        const auto* clip = static_cast<const ClipNode*>(node);
        for (const ClipSlot& slot : state.clips) {
            if (slot.node == clip) return slot.track.duration;
        }
        return 0.0f;
    }
    // The weighted geometric mean of the inputs that count and last. Only lerp, blend-space,
    // additive and override nodes have inputs that count: at most three.
    constexpr size_t kMostCounted = 3;
    node->ListInputs(scratch);
    std::array<NodeInput, kMostCounted> inputs{};
    size_t counted = 0;
    for (const NodeInput& input : *scratch) {
        if (input.counts && input.input != nullptr && counted < kMostCounted) inputs[counted++] = input;
    }
    float weightSum = 0.0f;
    float logSum = 0.0f;
    for (size_t k = 0; k < counted; ++k) {
        const NodeInput& input = inputs[k];
        const float d = TreeDuration(input.input, state, scratch);
        if (d <= 0.0f) continue;
        weightSum += input.weight;
        logSum += input.weight * std::log(d);
    }
    return weightSum > 0.0f ? std::exp(logSum / weightSum) : 0.0f;
}

void AsmInstance::RefreshDuration(StateInstance* state) {
    if (!state->durationFromTree || state->tree == nullptr) return;
    // Keeps the normalised time: the state's place in its cycle does not jump.
    const float normalized = state->time.normalizedTime;
    state->time.duration = TreeDuration(state->tree, *state, &inputScratch_);
    state->time.localTime = normalized * state->time.duration;
}

void AsmInstance::SetClipSpeeds(StateInstance* state, float speed) {
    float factor = speed;
    if (state->durationFromTree) {
        const float d = state->time.duration;
        factor = std::fabs(d) <= kTinyDuration ? speed : speed / d;
    }
    for (ClipSlot& slot : state->clips) {
        ClipLayer* layer = slot.node->GetLayer();
        if (layer == nullptr) continue;
        const float rate = state->durationFromTree ? factor * slot.track.duration * slot.track.speed
                                                   : factor * slot.track.speed;
        layer->SetSpeed(rate);
    }
}

bool AsmInstance::Apply(const AsmTransition& transition, int32_t layerIndex, float initialTime) {
    if (layerIndex < 0 || layerIndex >= GetLayerCount()) return false;
    LayerInstance& layer = layers_[layerIndex];
    const AsmState* target = binding_->GetAnimator()->GetState(transition.targetState);
    const bool empty = target->kind == AsmState::kKindEmpty;
    const auto type = static_cast<AsmTransitionInstance::Type>(transition.type);
    if (empty && layer.current == nullptr && type != AsmTransitionInstance::Type::kImmediate) return false;
    std::unique_ptr<StateInstance> next;
    if (!empty) {
        layer.serial = static_cast<uint16_t>(layer.serial + 1);
        next = CreateState(transition.targetState, layer.serial);
    }
    CountChange(&layer);
    layer.lastTransition = transition;
    DetachLayerTrees(&layer);
    // A change during a running blend drops the state that blend came from.
    ReleaseState(&layer.previous);
    if (!AsmTransitionInstance::Describes(type)) {
        ReleaseState(&layer.current);
        layer.mode = next != nullptr ? LayerMode::kPlaying : LayerMode::kIdle;
        layer.transition.reset();
        layer.weight = 1.0f;
        layer.current = std::move(next);
    } else {
        layer.mode = next == nullptr              ? LayerMode::kTransitionOut
                     : layer.current == nullptr   ? LayerMode::kTransitionIn
                                                  : LayerMode::kTransition;
        layer.previous = std::move(layer.current);
        layer.current = std::move(next);
        layer.transition.emplace(type, static_cast<AsmTransitionInstance::Curve>(transition.curve),
                                 TransitionDuration(transition));
        layer.transition->Reset();
        layer.weight = 0.0f;
        layer.progress = 0.0f;
        layer.duration = TransitionDuration(transition);
    }
    AttachLayerTrees(&layer);
    RunTreePass(false);
    if (layer.current != nullptr) {
        RefreshDuration(layer.current.get());
        if (!layer.transition && initialTime != 0.0f) {
            layer.current->pendingStep = layer.current->time.Advance(initialTime).delta;
        }
    }
    ApplyClipTimes(&layer);
    if (StateInstance* started = layer.current.get(); started != nullptr) {
        // A state's start reports what lies exactly at its first clip times.
        const float carried = started->pendingStep;
        for (ClipSlot& slot : started->clips) slot.track.time = slot.track.previousTime;
        CollectTriggers(started, layerIndex, 0.0f);
        ApplyClipTimes(&layer);
        if (carried != 0.0f) CollectTriggers(started, layerIndex, carried);
        started->pendingStep = 0.0f;
    }
    for (size_t i = 0; i < stateListeners_.size(); ++i) stateListeners_[i]->OnStateChangeStarted(this, layerIndex);
    if (!layer.transition) {
        for (size_t i = 0; i < stateListeners_.size(); ++i) stateListeners_[i]->OnStateChangeEnded(this, layerIndex);
    }
    RunTreePass(true);
    return true;
}

void AsmInstance::Update(float deltaTime) {
    deferring_ = true;
    rootMotionValid_ = false;
    for (LayerInstance& layer : layers_) {
        for (StateInstance* state : {layer.previous.get(), layer.current.get()}) {
            if (state == nullptr) continue;
            for (ClipSlot& slot : state->clips) slot.track.previousTime = slot.track.time;
        }
    }
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        if (layers_[i].mode != LayerMode::kIdle) StepLayer(i, deltaTime * speed_ * layers_[i].speed);
    }
    const bool anythingQueued = !pending_.empty() || !queuedHits_.empty() || !queuedLoops_.empty();
    // Changes that became due are made once every layer has stepped, in the order they came.
    for (size_t k = 0; k < pending_.size(); ++k) {
        const PendingChange change = pending_[k];
        if (change.kind == PendingChange::Kind::kEndTransition) {
            EndTransition(change.layer);
        } else {
            Apply(change.transition, change.layer, change.initialTime);
        }
    }
    pending_.clear();
    for (LayerInstance& layer : layers_) ApplyClipTimes(&layer);
    deferring_ = false;
    DeliverQueued();
    RunTreePass(true);
    if (!anythingQueued) return;
    for (size_t i = 0; i < updateListeners_.size(); ++i) {
        for (int32_t layer = 0; layer < GetLayerCount(); ++layer) updateListeners_[i]->OnLayerUpdated(this, layer);
    }
}

void AsmInstance::StepLayer(int32_t index, float deltaTime) {
    AdvanceLayer(index, deltaTime);
    if (index == 0 && root_ != nullptr && root_->HasFlag(AnimationNode::kSubtreeRootTrack) && deltaTime != 0.0f) {
        rootMotionValid_ = mixer_->GetRootMotionDelta(deltaTime, &rootMotion_);
    }
    // The triggers each state crossed, before any change this step made due is carried out.
    LayerInstance& layer = layers_[index];
    ApplyClipTimes(&layer);
    for (StateInstance* state : {layer.previous.get(), layer.current.get()}) {
        if (state == nullptr || state->pendingStep == 0.0f) continue;
        CollectTriggers(state, index, state->pendingStep);
        state->pendingStep = 0.0f;
    }
}

void AsmInstance::ReportLoops(int32_t layer, StateInstance* state, int32_t loops) {
    if (loops == 0 || (state->record->stateFlags & kStateFlagLoopNotice) == 0) return;
    AsmRunningState running;
    running.name = binding_->GetAnimator()->GetName(state->record->name);
    running.index = state->index;
    running.stateFlags = state->record->stateFlags;
    running.serial = state->serial;
    queuedLoops_.push_back({layer, running, state->time, loops});
}

void AsmInstance::AdvanceLayer(int32_t index, float deltaTime) {
    LayerInstance& layer = layers_[index];
    if (!layer.transition) {
        StateInstance& state = *layer.current;
        RefreshDuration(&state);
        const float speedBefore = state.time.speed;
        const StateTime::Step step = state.time.Advance(deltaTime);
        state.pendingStep = step.delta;
        SetClipSpeeds(&state, state.time.speed);
        const float rest = speedBefore != 0.0f ? deltaTime - step.delta / speedBefore : deltaTime;
        ReportLoops(index, &state, step.loops);
        const AsmState& record = *state.record;
        if (record.maxCycles > 0 && state.time.loopCount >= record.maxCycles && record.endTransition.targetState != -1) {
            pending_.push_back({PendingChange::Kind::kChangeState, index, record.endTransition, rest});
        }
        return;
    }
    StateInstance* previous = layer.previous.get();
    StateInstance* current = layer.current.get();
    if (previous != nullptr) RefreshDuration(previous);
    if (current != nullptr) RefreshDuration(current);
    const AsmTransitionInstance::Result result = layer.transition->Update(
        deltaTime, previous != nullptr ? &previous->time : nullptr, current != nullptr ? &current->time : nullptr);
    if (previous != nullptr && previous->tree != nullptr) AnimationNode::SetFrozen(previous->tree, result.previousNotAdvanced);
    if (current != nullptr && current->tree != nullptr) AnimationNode::SetFrozen(current->tree, result.currentNotAdvanced);
    layer.weight = result.weight;
    layer.progress = result.progress;
    float rootWeight = result.weight;
    if (weightFilter_ != nullptr) rootWeight = weightFilter_->Filter(this, index, rootWeight);
    if (layer.blend != nullptr) {
        AnimationNode::SetParameterIfActive(layer.blend, result.weight, 0);
        AnimationNode::SetParameterIfActive(layer.blend, rootWeight, 1);
    }
    if (previous != nullptr) {
        previous->pendingStep = result.previousDelta;
        SetClipSpeeds(previous, result.previousSpeed);
        ReportLoops(index, previous, result.previousLoops);
    }
    if (current != nullptr) {
        current->pendingStep = result.currentDelta;
        SetClipSpeeds(current, result.currentSpeed);
        ReportLoops(index, current, result.currentLoops);
    }
    RunTreePass(true);
    if (layer.transition->IsFinished()) pending_.push_back({PendingChange::Kind::kEndTransition, index, {}, 0.0f});
}

void AsmInstance::EndTransition(int32_t index) {
    LayerInstance& layer = layers_[index];
    if (!layer.transition) return;
    DetachLayerTrees(&layer);
    ReleaseState(&layer.previous);
    layer.transition.reset();
    layer.weight = 1.0f;
    layer.mode = layer.current != nullptr ? LayerMode::kPlaying : LayerMode::kIdle;
    if (layer.current != nullptr && layer.current->tree != nullptr) AnimationNode::SetFrozen(layer.current->tree, false);
    AttachLayerTrees(&layer);
    CountChange(&layer);
    for (size_t i = 0; i < stateListeners_.size(); ++i) stateListeners_[i]->OnStateChangeEnded(this, index);
}

// The state's time mapped onto each clip: wrapped when the clip loops, held at its ends when
// not; a state that follows its tree spreads its cycle over every clip's own length.
void AsmInstance::UpdateClipTimes(StateInstance* state) {
    for (ClipSlot& slot : state->clips) {
        ClipTrack& track = slot.track;
        float t = state->durationFromTree ? track.duration * state->time.normalizedTime : state->time.localTime;
        if (track.speed < 0.0f) t = -t;
        const float d = track.duration;
        if (d != 0.0f) {
            if (t > d) t = track.loop ? t - std::trunc(t / d) * d : d;
            if (t < 0.0f) t = track.loop ? std::min(t - (std::trunc(t / d) - 1.0f) * d, d) : 0.0f;
            t = std::max(t, 0.0f);
        }
        track.time = std::fabs(track.speed) * t + track.start;
        if (ClipLayer* layer = slot.node->GetLayer()) layer->SetTime(track.time);
    }
}

void AsmInstance::ApplyClipTimes(LayerInstance* layer) {
    if (layer->current != nullptr) UpdateClipTimes(layer->current.get());
    if (layer->previous != nullptr) UpdateClipTimes(layer->previous.get());
}

bool AsmInstance::AddEventListener(std::string_view event, AsmEventListener* listener) {
    const int32_t index = binding_->GetAnimator()->FindEvent(event);
    if (index < 0) return false;
    eventListeners_[index].push_back(listener);
    ++eventListenerCount_;
    return true;
}

void AsmInstance::RemoveEventListener(std::string_view event, AsmEventListener* listener) {
    const int32_t index = binding_->GetAnimator()->FindEvent(event);
    if (index < 0) return;
    auto& listeners = eventListeners_[index];
    if (const auto found = std::find(listeners.begin(), listeners.end(), listener); found != listeners.end()) {
        listeners.erase(found);
        --eventListenerCount_;
    }
}

void AsmInstance::CollectTriggers(StateInstance* state, int32_t layer, float step) {
    if (eventListenerCount_ == 0) return;
    TriggerHit hits[ClipTrack::kMaxHits];
    int32_t count = 0;
    for (ClipSlot& slot : state->clips) {
        if (slot.track.triggerCount == 0) continue;
        const float direction = slot.track.speed < 0.0f ? -step : step;
        slot.track.CollectTriggers(binding_->GetFramesPerSecond(), direction, hits, ClipTrack::kMaxHits, &count);
    }
    Deliver(hits, count, layer, &state->time);
}

void AsmInstance::Deliver(TriggerHit* hits, int32_t count, int32_t layer, const StateTime* time) {
    for (int32_t k = 0; k < count; ++k) {
        hits[k].layer = static_cast<uint16_t>(layer);
        hits[k].time = time;
        if (deferring_) {
            queuedHits_.push_back(hits[k]);
            continue;
        }
        for (AsmEventListener* listener : eventListeners_[hits[k].event]) listener->OnTrigger(this, hits[k]);
    }
}

void AsmInstance::DeliverQueued() {
    for (size_t k = 0; k < queuedHits_.size(); ++k) {
        const TriggerHit hit = queuedHits_[k];
        for (AsmEventListener* listener : eventListeners_[hit.event]) listener->OnTrigger(this, hit);
    }
    queuedHits_.clear();
    for (size_t k = 0; k < queuedLoops_.size(); ++k) {
        QueuedLoop loop = queuedLoops_[k];
        // The state may be gone by now: listeners see its time as it was.
        loop.state.time = &loop.time;
        for (size_t i = 0; i < loopListeners_.size(); ++i) loopListeners_[i]->OnLoop(this, loop.layer, loop.state, loop.loops);
    }
    queuedLoops_.clear();
}

}  // namespace rk::anim
