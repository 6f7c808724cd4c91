#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/anim/asm/clip_track.h"
#include "engine/anim/blend/animation_node.h"
#include "engine/anim/blend/blend_tree_builder.h"
#include "engine/anim/math/anim_math.h"
#include "engine/anim/resource/anim_file_format.h"
#include "engine/anim/state/asm_transition_instance.h"
#include "engine/anim/state/state_time.h"

namespace qel::fnd {
class IAllocator;
}

namespace rk::anim {

class AnimatorBinding;
class ClipLayer;
class ResAnimationPxd;
class LayerMixer;

// Runs one state machine for one animated component: per layer one playing state, or a
// blended change from the previous state to the current one. Every state plays a tree of
// blend nodes over its clips; the layers' trees hang below the tree that combines the
// layers, and a blended change puts a blend node between the two states' trees. The
// instance sets the times of the clip layers in the component's mixer, the trees their
// weights. Changes that become due while the instance updates (end transitions, ends of
// blends) are queued and carried out when the update's layer steps are done.
class AsmInstance;

// Told of every trigger hit of the events it listens to.
class AsmEventListener {
public:
    virtual ~AsmEventListener() = default;
    virtual void OnTrigger(AsmInstance* instance, const TriggerHit& hit) = 0;
};

// Told when a layer's state changes: first when a change starts (at once for an immediate
// change, when the blend begins for a blended one), then when it is complete.
class AsmStateListener {
public:
    virtual ~AsmStateListener() = default;
    virtual void OnStateChangeStarted(AsmInstance* instance, int32_t layer) = 0;
    virtual void OnStateChangeEnded(AsmInstance* instance, int32_t layer) = 0;
    // The instance is about to drop its layers for good.
    virtual void OnTeardown(AsmInstance* instance) { (void)instance; }
    // A resource the instance plays was reloaded and the instance has caught up.
    virtual void OnReloaded(AsmInstance* instance) { (void)instance; }
};

// Told after every update that had something to deliver, once per layer.
class AsmUpdateListener {
public:
    virtual ~AsmUpdateListener() = default;
    virtual void OnLayerUpdated(AsmInstance* instance, int32_t layer) = 0;
};

// The running state of a layer as loop listeners see it.
struct AsmRunningState {
    const char* name = nullptr;
    int32_t index = -1;
    uint8_t stateFlags = 0;
    uint16_t serial = 0;
    const StateTime* time = nullptr;
};

// Told when a state whose flags ask for it completed cycles in a step.
class AsmLoopListener {
public:
    virtual ~AsmLoopListener() = default;
    virtual void OnLoop(AsmInstance* instance, int32_t layer, const AsmRunningState& state, int32_t loops) = 0;
};

// May change the root-motion weight of a running blend.
class AsmTransitionWeightFilter {
public:
    virtual ~AsmTransitionWeightFilter() = default;
    virtual float Filter(AsmInstance* instance, int32_t layer, float weight) = 0;
};

// What a viewer shows of one clip a state plays.
struct AsmClipInfo {
    uint8_t loop = 0;
    uint16_t clip = 0;
    float time = 0.0f;
    float weight = 0.0f;
    const ResAnimationPxd* animation = nullptr;  // null for a clip that cannot play
};

class AsmInstance final : private BlendTreeHost {
public:
    enum class LayerMode : uint8_t { kIdle = 0, kPlaying, kTransition, kTransitionIn, kTransitionOut };

    static constexpr uint8_t kStateFlagLoopNotice = 0x02;

    AsmInstance(qel::fnd::IAllocator* allocator, const AnimatorBinding* binding, LayerMixer* mixer);
    ~AsmInstance() override;
    AsmInstance(const AsmInstance&) = delete;
    AsmInstance& operator=(const AsmInstance&) = delete;

    // False for an unknown state, or for the current state when it may not restart.
    bool ChangeState(std::string_view name);
    bool JumpToState(std::string_view name);
    // Moves the layer to state 0 through the current state's transition to it.
    void ResetLayer(int32_t layer);
    // Every layer back to idle: states released, blends dropped.
    void Reset();
    // Tells the state listeners (last first), then drops every layer and the root tree: the
    // binding is going away.
    void Teardown();
    // Its state-machine file going away drops every layer; an animation is no concern.
    void OnResourceUnloaded(const void* resource);
    // A reloaded state-machine file builds the layers anew (the binding was bound again
    // first); a reloaded animation retimes the clips that play it. The state listeners hear
    // of it afterwards.
    void OnResourceReloaded(const void* resource);
    // Hands out the trigger hits and loop notices still waiting (outside an update).
    void DeliverQueuedEvents() {
        if (!deferring_) DeliverQueued();
    }
    bool SetVariable(std::string_view name, float value);
    [[nodiscard]] float GetVariable(int32_t index) const { return variables_[index].Get(); }
    void Update(float deltaTime);
    void SetSpeed(float speed) { speed_ = speed; }
    [[nodiscard]] float GetSpeed() const { return speed_; }
    void SetLayerSpeed(int32_t layer, float speed) { layers_[layer].speed = speed; }
    // Root-motion weights scaled like pose weights by every blending node.
    void SetAbsoluteRootWeights(bool on) { absoluteRootWeights_ = on; }
    // The root motion of layer 0's last step; false when its trees hold no root track.
    bool GetRootMotion(Transform* out) const;
    void AddStateListener(AsmStateListener* listener) { stateListeners_.push_back(listener); }
    void RemoveStateListener(AsmStateListener* listener) { RemoveListener(&stateListeners_, listener); }
    void AddUpdateListener(AsmUpdateListener* listener) { updateListeners_.push_back(listener); }
    void RemoveUpdateListener(AsmUpdateListener* listener) { RemoveListener(&updateListeners_, listener); }
    void AddLoopListener(AsmLoopListener* listener) { loopListeners_.push_back(listener); }
    void RemoveLoopListener(AsmLoopListener* listener) { RemoveListener(&loopListeners_, listener); }
    void SetTransitionWeightFilter(AsmTransitionWeightFilter* filter) { weightFilter_ = filter; }
    // Hits reached during an update are delivered after it, in the order they were reached.
    bool AddEventListener(std::string_view event, AsmEventListener* listener);
    void RemoveEventListener(std::string_view event, AsmEventListener* listener);

    [[nodiscard]] int32_t GetLayerCount() const { return static_cast<int32_t>(layers_.size()); }
    [[nodiscard]] LayerMode GetMode(int32_t layer) const { return layers_[layer].mode; }
    [[nodiscard]] int32_t GetCurrentState(int32_t layer) const;
    [[nodiscard]] int32_t GetPreviousState(int32_t layer) const;
    [[nodiscard]] const StateTime* GetCurrentTime(int32_t layer) const;
    [[nodiscard]] const StateTime* GetPreviousTime(int32_t layer) const;
    // The transition of the layer's last change (type, curve and target).
    [[nodiscard]] const AsmTransition& GetLastTransition(int32_t layer) const { return layers_[layer].lastTransition; }
    [[nodiscard]] uint16_t GetChangeCounter(int32_t layer) const { return layers_[layer].changeCounter; }
    [[nodiscard]] float GetTransitionWeight(int32_t layer) const { return layers_[layer].weight; }
    [[nodiscard]] float GetTransitionProgress(int32_t layer) const { return layers_[layer].progress; }
    [[nodiscard]] float GetTransitionDuration(int32_t layer) const { return layers_[layer].duration; }
    [[nodiscard]] uint16_t GetStateSerial(int32_t layer) const { return layers_[layer].serial; }
    // The tree of the layer's current (or previous) state; null when it plays nothing.
    [[nodiscard]] AnimationNode* GetCurrentTree(int32_t layer) const;
    [[nodiscard]] AnimationNode* GetPreviousTree(int32_t layer) const;
    [[nodiscard]] AnimationNode* GetRootNode() const { return root_; }
    // The time of the state a change would start from: the previous one while a blend has
    // not started yet, else the current one; null when the layer plays nothing.
    [[nodiscard]] const StateTime* GetEffectiveTime(int32_t layer) const;
    // Per clip of the layer's current (or previous) state, in tree order.
    void GetClipInfo(int32_t layer, bool previous, std::vector<AsmClipInfo>* out) const;
    // -1 for an event name the file does not have.
    [[nodiscard]] int32_t FindEvent(std::string_view name) const;
    [[nodiscard]] const AnimatorBinding* GetBinding() const { return binding_; }

private:
    // A speed variable drives the state's time.
    class SpeedBinding final : public VariableBinding {
    public:
        explicit SpeedBinding(StateTime* time) : VariableBinding(nullptr, 0), time_(time) {}
        void Receive(float value) override { time_->speed = value; }

    private:
        StateTime* time_;
    };
    struct ClipSlot {
        ClipNode* node = nullptr;  // held by the state's tree
        ClipTrack track;
    };
    struct StateInstance {
        int32_t index = -1;
        const AsmState* record = nullptr;
        uint16_t serial = 0;
        StateTime time;
        bool durationFromTree = false;
        AnimationNode* tree = nullptr;  // one reference
        std::vector<ClipSlot> clips;
        std::vector<VariableBindingEntry> bindings;
        SpeedBinding speedBinding{&time};
        float pendingStep = 0.0f;  // state-time direction of the last advance, 0 when none
    };
    struct LayerInstance {
        LayerMode mode = LayerMode::kIdle;
        std::unique_ptr<StateInstance> previous;
        std::unique_ptr<StateInstance> current;
        std::optional<AsmTransitionInstance> transition;
        AnimationNode* blend = nullptr;  // between the two states while a blend runs
        LayerNode* node = nullptr;
        float speed = 1.0f;
        float weight = 1.0f;
        float progress = 0.0f;
        float duration = 0.0f;
        uint16_t serial = 0;
        uint16_t changeCounter = 0;
        AsmTransition lastTransition{};
    };
    struct PendingChange {
        enum class Kind : uint8_t { kChangeState, kEndTransition } kind;
        int32_t layer;
        AsmTransition transition;
        float initialTime;
    };

    ClipNode* MakeClipNode(int32_t clip) override;
    LayerNode* GetLayerNode(int32_t layer) override;
    template <class T>
    static void RemoveListener(std::vector<T*>* listeners, T* listener) {
        if (const auto found = std::find(listeners->begin(), listeners->end(), listener); found != listeners->end()) {
            *found = listeners->back();
            listeners->pop_back();
        }
    }

    void Build();
    void ReleaseLayers();
    bool Apply(const AsmTransition& transition, int32_t layer, float initialTime);
    std::unique_ptr<StateInstance> CreateState(int32_t index, uint16_t serial);
    void ReleaseState(std::unique_ptr<StateInstance>* state);
    void DetachLayerTrees(LayerInstance* layer);
    void AttachLayerTrees(LayerInstance* layer);
    void RunTreePass(bool applyWeights);
    void RefreshDuration(StateInstance* state);
    [[nodiscard]] static float TreeDuration(AnimationNode* node, const StateInstance& state,
                                            std::vector<NodeInput>* scratch);
    void SetClipSpeeds(StateInstance* state, float speed);
    void StepLayer(int32_t index, float deltaTime);
    void AdvanceLayer(int32_t index, float deltaTime);
    void ReportLoops(int32_t layer, StateInstance* state, int32_t loops);
    void EndTransition(int32_t layer);
    void ApplyClipTimes(LayerInstance* layer);
    static void UpdateClipTimes(StateInstance* state);
    static void CountChange(LayerInstance* layer);
    [[nodiscard]] StateInstance* EffectiveState(const LayerInstance& layer) const;
    [[nodiscard]] float TransitionDuration(const AsmTransition& transition) const;
    void CollectTriggers(StateInstance* state, int32_t layer, float step);
    void Deliver(TriggerHit* hits, int32_t count, int32_t layer, const StateTime* time);
    void DeliverQueued();

    qel::fnd::IAllocator* allocator_;
    const AnimatorBinding* binding_;
    LayerMixer* mixer_;
    std::vector<LayerInstance> layers_;
    std::vector<AsmVariable> variables_;
    std::vector<uint8_t> zeroWeights_;
    AnimationNode* root_ = nullptr;
    StateInstance* building_ = nullptr;
    bool buildingRoot_ = false;
    std::vector<NodeInput> inputScratch_;
    std::vector<AsmStateListener*> stateListeners_;
    std::vector<AsmUpdateListener*> updateListeners_;
    std::vector<AsmLoopListener*> loopListeners_;
    struct QueuedLoop {
        int32_t layer;
        AsmRunningState state;
        StateTime time;
        int32_t loops;
    };
    std::vector<QueuedLoop> queuedLoops_;
    AsmTransitionWeightFilter* weightFilter_ = nullptr;
    Transform rootMotion_ = Transform::Identity();
    bool rootMotionValid_ = false;
    bool absoluteRootWeights_ = false;
    float speed_ = 1.0f;
    std::vector<PendingChange> pending_;
    std::vector<std::vector<AsmEventListener*>> eventListeners_;
    uint32_t eventListenerCount_ = 0;
    std::vector<TriggerHit> queuedHits_;
    bool deferring_ = false;
};

}  // namespace rk::anim
