#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/anim/asm/clip_track.h"
#include "engine/anim/resource/anim_file_format.h"
#include "engine/anim/state/asm_transition_instance.h"
#include "engine/anim/state/state_time.h"

namespace qel::fnd {
class IAllocator;
}

namespace rk::anim {

class AnimatorBinding;
class ClipLayer;
class LayerMixer;

// Runs one state machine for one animated component: per layer one playing state, or a
// blended change from the previous state to the current one. States play a single clip;
// the instance sets the times and weights of their clip layers in the component's mixer.
// Changes that become due while the instance updates (end transitions, ends of blends) are
// queued and carried out when the update's layer steps are done.
class AsmInstance;

// Told of every trigger hit of the events it listens to.
class AsmEventListener {
public:
    virtual ~AsmEventListener() = default;
    virtual void OnTrigger(AsmInstance* instance, const TriggerHit& hit) = 0;
};

class AsmInstance {
public:
    enum class LayerMode : uint8_t { kIdle = 0, kPlaying, kTransition, kTransitionIn, kTransitionOut };

    AsmInstance(qel::fnd::IAllocator* allocator, const AnimatorBinding* binding, LayerMixer* mixer);
    ~AsmInstance();
    AsmInstance(const AsmInstance&) = delete;
    AsmInstance& operator=(const AsmInstance&) = delete;

    // False for an unknown state, or for the current state when it may not restart.
    bool ChangeState(std::string_view name);
    bool JumpToState(std::string_view name);
    bool SetVariable(std::string_view name, float value);
    void Update(float deltaTime);
    // Hits reached during an update are delivered after it, in the order they were reached.
    bool AddEventListener(std::string_view event, AsmEventListener* listener);
    void RemoveEventListener(std::string_view event, AsmEventListener* listener);

    [[nodiscard]] int32_t GetLayerCount() const { return static_cast<int32_t>(layers_.size()); }
    [[nodiscard]] LayerMode GetMode(int32_t layer) const { return layers_[layer].mode; }
    [[nodiscard]] int32_t GetCurrentState(int32_t layer) const;
    [[nodiscard]] int32_t GetPreviousState(int32_t layer) const;
    [[nodiscard]] const StateTime* GetCurrentTime(int32_t layer) const;
    [[nodiscard]] uint16_t GetChangeCounter(int32_t layer) const { return layers_[layer].changeCounter; }
    [[nodiscard]] float GetTransitionWeight(int32_t layer) const { return layers_[layer].weight; }

private:
    struct StateInstance {
        int32_t index = -1;
        const AsmState* record = nullptr;
        StateTime time;
        ClipLayer* clip = nullptr;
        float clipSpeed = 1.0f;
        float clipStart = 0.0f;
        float clipLength = 0.0f;
        bool clipLoops = false;
        ClipTrack track;
        float pendingStep = 0.0f;  // clip-time direction of the last advance, 0 when none
    };
    struct LayerInstance {
        LayerMode mode = LayerMode::kIdle;
        std::unique_ptr<StateInstance> previous;
        std::unique_ptr<StateInstance> current;
        std::optional<AsmTransitionInstance> transition;
        float weight = 1.0f;
        uint16_t changeCounter = 0;
    };
    struct PendingChange {
        enum class Kind : uint8_t { kChangeState, kEndTransition } kind;
        int32_t layer;
        AsmTransition transition;
        float initialTime;
    };

    bool Apply(const AsmTransition& transition, int32_t layer, float initialTime);
    std::unique_ptr<StateInstance> CreateState(int32_t index);
    void ReleaseState(std::unique_ptr<StateInstance>* state);
    void StepLayer(int32_t index, float deltaTime);
    void AdvanceLayer(int32_t index, float deltaTime);
    void EndTransition(int32_t layer);
    void ApplyClipTimes(LayerInstance* layer);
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
    std::vector<float> variables_;
    std::vector<PendingChange> pending_;
    std::vector<std::vector<AsmEventListener*>> eventListeners_;
    uint32_t eventListenerCount_ = 0;
    std::vector<TriggerHit> queuedHits_;
    bool deferring_ = false;
};

}  // namespace rk::anim
