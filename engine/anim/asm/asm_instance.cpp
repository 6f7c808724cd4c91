#include "engine/anim/asm/asm_instance.h"

#include <algorithm>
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
}  // namespace

AsmInstance::AsmInstance(qel::fnd::IAllocator* allocator, const AnimatorBinding* binding, LayerMixer* mixer)
    : allocator_(allocator), binding_(binding), mixer_(mixer) {
    mixer_->AddRef();
    // The instance sets the layers' times itself.
    mixer_->SetMode(static_cast<uint8_t>(mixer_->GetMode() & ~(LayerMixer::kModeOwnTiming | 4)));
    const AsmfHeader* header = binding_->GetAnimator()->GetHeader();
    if (header != nullptr) {
        layers_.resize(static_cast<size_t>(header->layerCount));
        variables_.assign(static_cast<size_t>(header->variableCount), 0.0f);
        eventListeners_.resize(static_cast<size_t>(header->eventCount));
    }
    pending_.reserve(kPendingRoom);
    queuedHits_.reserve(kQueuedHitRoom);
}

AsmInstance::~AsmInstance() {
    eventListenerCount_ = 0;  // listeners may be gone already: nothing is reported from here on
    for (LayerInstance& layer : layers_) {
        ReleaseState(&layer.previous);
        ReleaseState(&layer.current);
    }
    mixer_->Release();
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

bool AsmInstance::ChangeState(std::string_view name) {
    const ResAnimator* animator = binding_->GetAnimator();
    const int32_t index = animator->FindState(name);
    if (index < 0) return false;
    const AsmState* record = animator->GetState(index);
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
    const int32_t index = binding_->GetAnimator()->FindState(name);
    if (index < 0) return false;
    const AsmTransition immediate = {0, 0, static_cast<int16_t>(index), 0.0f, -1, {0, 0}};
    return Apply(immediate, binding_->GetAnimator()->GetState(index)->layer, 0.0f);
}

bool AsmInstance::SetVariable(std::string_view name, float value) {
    const int32_t index = binding_->GetAnimator()->FindVariable(name);
    if (index < 0) return false;
    variables_[index] = value;
    for (LayerInstance& layer : layers_) {
        for (StateInstance* state : {layer.previous.get(), layer.current.get()}) {
            if (state != nullptr && state->record->variable == index) state->time.speed = value;
        }
    }
    return true;
}

float AsmInstance::TransitionDuration(const AsmTransition& transition) const {
    return transition.durationVariable >= 0 ? variables_[transition.durationVariable] : transition.duration;
}

void AsmInstance::CountChange(LayerInstance* layer) {
    layer->changeCounter = static_cast<uint16_t>(layer->changeCounter + 1);
    if (layer->changeCounter == 0) layer->changeCounter = 1;
}

std::unique_ptr<AsmInstance::StateInstance> AsmInstance::CreateState(int32_t index) {
    auto state = std::make_unique<StateInstance>();
    state->index = index;
    state->record = binding_->GetAnimator()->GetState(index);
    const AsmState& record = *state->record;
    state->time.duration = std::max(binding_->GetStateDuration(index), 0.0f);
    state->time.speed = record.variable >= 0 ? variables_[record.variable] : record.speed;
    if (state->time.speed < 0.0f) {
        state->time.localTime = state->time.duration;
        state->time.normalizedTime = 1.0f;
    }
    state->time.maxCycles = record.maxCycles;
    const AnimatorBinding::Clip* clip = binding_->GetClip(record.content);
    const AsmClip* clipRecord = binding_->GetAnimator()->GetClip(record.content);
    if (record.kind == AsmState::kKindClip && clip != nullptr && clip->animation != nullptr) {
        // A state that plays once plays its clip once, whatever the clip's loop flag.
        state->clipLoops = clipRecord->loop == 1 && record.maxCycles != 1;
        state->clipSpeed = clipRecord->speed;
        state->clipStart = clip->start;
        state->clipLength = clip->length;
        ClipTrack& track = state->track;
        track.duration = clip->length;
        track.speed = clipRecord->speed;
        track.start = track.time = track.previousTime = clip->start;
        track.end = clip->end;
        track.loop = state->clipLoops;
        track.clip = static_cast<uint16_t>(record.content);
        const AsmfHeader* header = binding_->GetAnimator()->GetHeader();
        if (clipRecord->triggerCount > 0) {
            track.SetTriggers(reinterpret_cast<const AsmTrigger*>(header->triggers) + clipRecord->triggerFirst,
                              static_cast<uint32_t>(clipRecord->triggerCount));
            track.parameterNames = reinterpret_cast<const uint64_t*>(header->triggerParameters);
        }
        state->clip = ClipLayer::Create(allocator_, clip->animation, state->clipLoops);
        if (state->clip != nullptr) {
            // A clip limited to some bones hands the mask to its layer as per-bone weights.
            const uint8_t* mask = binding_->GetBoneMask(clipRecord->boneMask);
            if (mask != nullptr && clip->animation->GetTrackCount() == binding_->GetBoneCount()) {
                state->clip->SetBoneWeights(mask);
            }
            state->clip->SetStartTime(clip->start);
            state->clip->SetEndTime(clip->end);
            state->clip->SetTime(clip->start);
            mixer_->AddLayer(state->clip);
        }
    }
    return state;
}

void AsmInstance::ReleaseState(std::unique_ptr<StateInstance>* state) {
    if (*state == nullptr) return;
    if (eventListenerCount_ != 0) {
        // No range stays open when its state goes.
        TriggerHit hits[ClipTrack::kMaxHits];
        int32_t count = 0;
        (*state)->track.CollectEndTriggers(hits, ClipTrack::kMaxHits, &count);
        Deliver(hits, count, (*state)->record->layer, nullptr);
    }
    if ((*state)->clip != nullptr) {
        mixer_->RemoveLayer((*state)->clip);
        (*state)->clip->Release();
    }
    state->reset();
}

bool AsmInstance::Apply(const AsmTransition& transition, int32_t layerIndex, float initialTime) {
    LayerInstance& layer = layers_[layerIndex];
    const AsmState* target = binding_->GetAnimator()->GetState(transition.targetState);
    const bool empty = target->kind == AsmState::kKindEmpty;
    const auto type = static_cast<AsmTransitionInstance::Type>(transition.type);
    if (empty && layer.current == nullptr && type != AsmTransitionInstance::Type::kImmediate) return false;
    std::unique_ptr<StateInstance> next = empty ? nullptr : CreateState(transition.targetState);
    CountChange(&layer);
    // A change during a running blend drops the state that blend came from.
    ReleaseState(&layer.previous);
    if (!AsmTransitionInstance::Describes(type)) {
        ReleaseState(&layer.current);
        layer.mode = next != nullptr ? LayerMode::kPlaying : LayerMode::kIdle;
        layer.transition.reset();
        layer.weight = 1.0f;
        layer.current = std::move(next);
        if (layer.current != nullptr && initialTime != 0.0f) {
            layer.current->pendingStep = layer.current->time.Advance(initialTime).delta;
        }
    } else {
        layer.mode = next == nullptr              ? LayerMode::kTransitionOut
                     : layer.current == nullptr   ? LayerMode::kTransitionIn
                                                  : LayerMode::kTransition;
        layer.previous = std::move(layer.current);
        layer.current = std::move(next);
        layer.transition.emplace(type, static_cast<AsmTransitionInstance::Curve>(transition.curve),
                                 TransitionDuration(transition));
        layer.weight = 0.0f;
    }
    ApplyClipTimes(&layer);
    if (StateInstance* started = layer.current.get(); started != nullptr) {
        // A state's start reports what lies exactly at its first clip time.
        const float carried = started->pendingStep;
        const float startTime = started->track.previousTime;
        started->track.time = startTime;
        CollectTriggers(started, layerIndex, 0.0f);
        ApplyClipTimes(&layer);
        if (carried != 0.0f) CollectTriggers(started, layerIndex, carried);
        started->pendingStep = 0.0f;
    }
    return true;
}

void AsmInstance::Update(float deltaTime) {
    deferring_ = true;
    for (LayerInstance& layer : layers_) {
        for (StateInstance* state : {layer.previous.get(), layer.current.get()}) {
            if (state != nullptr) state->track.previousTime = state->track.time;
        }
    }
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        if (layers_[i].mode != LayerMode::kIdle) StepLayer(i, deltaTime);
    }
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
}

void AsmInstance::StepLayer(int32_t index, float deltaTime) {
    AdvanceLayer(index, deltaTime);
    // The triggers each state crossed, before any change this step made due is carried out.
    LayerInstance& layer = layers_[index];
    ApplyClipTimes(&layer);
    for (StateInstance* state : {layer.previous.get(), layer.current.get()}) {
        if (state == nullptr || state->pendingStep == 0.0f) continue;
        CollectTriggers(state, index, state->pendingStep);
        state->pendingStep = 0.0f;
    }
}

void AsmInstance::AdvanceLayer(int32_t index, float deltaTime) {
    LayerInstance& layer = layers_[index];
    if (!layer.transition) {
        StateInstance& state = *layer.current;
        const float speedBefore = state.time.speed;
        const StateTime::Step step = state.time.Advance(deltaTime);
        state.pendingStep = step.delta;
        const float rest = speedBefore != 0.0f ? deltaTime - step.delta / speedBefore : deltaTime;
        const AsmState& record = *state.record;
        if (record.maxCycles > 0 && state.time.loopCount >= record.maxCycles && record.endTransition.targetState != -1) {
            pending_.push_back({PendingChange::Kind::kChangeState, index, record.endTransition, rest});
        }
        return;
    }
    const AsmTransitionInstance::Result result = layer.transition->Update(
        deltaTime, layer.previous != nullptr ? &layer.previous->time : nullptr,
        layer.current != nullptr ? &layer.current->time : nullptr);
    layer.weight = result.weight;
    if (layer.previous != nullptr) layer.previous->pendingStep = result.previousDelta;
    if (layer.current != nullptr) layer.current->pendingStep = result.currentDelta;
    if (layer.transition->IsFinished()) pending_.push_back({PendingChange::Kind::kEndTransition, index, {}, 0.0f});
}

void AsmInstance::EndTransition(int32_t index) {
    LayerInstance& layer = layers_[index];
    if (!layer.transition) return;
    ReleaseState(&layer.previous);
    layer.transition.reset();
    layer.weight = 1.0f;
    layer.mode = layer.current != nullptr ? LayerMode::kPlaying : LayerMode::kIdle;
    CountChange(&layer);
}

void AsmInstance::ApplyClipTimes(LayerInstance* layer) {
    const auto place = [](StateInstance* state, float weight) {
        if (state == nullptr || state->clip == nullptr) return;
        // The state's time mapped onto the clip: wrapped when it loops, held at its ends when not.
        float t = state->time.localTime;
        if (state->clipSpeed < 0.0f) t = -t;
        const float d = state->clipLength;
        if (d != 0.0f) {
            if (t > d) t = state->clipLoops ? t - std::trunc(t / d) * d : d;
            if (t < 0.0f) t = state->clipLoops ? std::min(t - (std::trunc(t / d) - 1.0f) * d, d) : 0.0f;
            t = std::max(t, 0.0f);
        }
        state->track.time = std::fabs(state->clipSpeed) * t + state->clipStart;
        state->clip->SetTime(state->track.time);
        state->clip->SetWeight(weight);
    };
    // Without a tree that mixes the layers, the first layer alone is shown.
    const bool shown = binding_->GetAnimator()->GetHeader()->rootNode != -1 || layer == &layers_.front();
    const float scale = shown ? 1.0f : 0.0f;
    place(layer->current.get(), layer->weight * scale);
    place(layer->previous.get(), (1.0f - layer->weight) * scale);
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
    if (eventListenerCount_ == 0 || state->track.triggerCount == 0) return;
    TriggerHit hits[ClipTrack::kMaxHits];
    int32_t count = 0;
    const float direction = state->track.speed < 0.0f ? -step : step;
    state->track.CollectTriggers(binding_->GetFramesPerSecond(), direction, hits, ClipTrack::kMaxHits, &count);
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
}

}  // namespace rk::anim
