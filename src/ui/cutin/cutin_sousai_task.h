#pragma once
#include <cstdint>

#include "src/ui/cutin/cut_in_rules.h"
#include "src/ui/outgameobject/legacy_layout.h"

class TaskBase;
namespace rk::game {
class GameManager;
}

namespace Gumo::P2P {

// What an offset cut-in reads of its player's match; it only reads, so a drawn match plays
// exactly as an undrawn one.
class OffsetWatch {
public:
    virtual ~OffsetWatch() = default;
    [[nodiscard]] virtual uint32_t GetPendingGarbage(uint32_t player) const = 0;
    [[nodiscard]] virtual bool IsFieldOver(uint32_t player) const = 0;
    // Attack units the player's rules field has sent in its current chain.
    [[nodiscard]] virtual uint32_t GetChainAttack(uint32_t player) const = 0;
    [[nodiscard]] virtual bool IsFeverRunning(uint32_t player) const = 0;
    // The player's incoming garbage names a four-block attacker or more than one attacker.
    [[nodiscard]] virtual bool IsGarbageFromBlocks(uint32_t player) const = 0;
    [[nodiscard]] virtual float GetSpeed() const = 0;
    // The player's incoming garbage names an attacker whose field neither stands at its end of
    // play nor is over: someone still attacks. Without knowing, someone does.
    [[nodiscard]] virtual bool HasLiveAttacker(uint32_t /*player*/) const { return true; }
};

// The offset cut-in: a duel picture whose tug-of-war bar follows how much of the incoming
// garbage a player's chain has cancelled, ending as won, lost or a draw.
class CutinSousaiTask {
public:
    enum Outcome : uint32_t { kOutcomeNone = 0, kOutcomeWon = 1, kOutcomeLost = 2, kOutcomeDraw = 3 };
    enum Phase : uint32_t {
        kPhaseIntro = 0,
        kPhaseFinishLost = 1,
        kPhaseFinishWon = 2,
        kPhaseRunning = 3,
        kPhaseEasing = 4,
        kPhaseEnding = 5,
        kPhaseDone = 6,
    };
    // Without a watch the pending garbage counts as this much and the bar stays mid-way.
    static constexpr uint32_t kUnwatchedPending = 50;
    static constexpr float kMidBar = 0.5f;
    static constexpr float kArrivedDistance = 0.025f;
    static constexpr float kLengthFrames = 100.0f;

    virtual ~CutinSousaiTask() = default;
    CutinSousaiTask(const CutinSousaiTask&) = delete;
    CutinSousaiTask& operator=(const CutinSousaiTask&) = delete;

    // Makes the scene; false, with nothing shown, when the project is not loaded.
    bool Start(TaskBase* owner, rk::game::GameManager* game);
    // Makes the scene ahead of the first request, hidden, the task waiting as an ended one
    // for Restart; false (a task without a scene) when the project is not loaded.
    bool Prepare(TaskBase* owner, rk::game::GameManager* game);
    // Plays from the start for a new request of a player cancelling `amount`, on the scene
    // Prepare made, put back as it was made: a kept task plays each request as a new one
    // would, without making its scene anew.
    void Restart(const OffsetWatch* watch, uint32_t player, uint32_t amount);
    // Ends at once, its scene hidden.
    void Stop();
    // One frame.
    void Exec();
    void SetOutcome(uint32_t outcome) { outcome_ = outcome; }
    // A field event of the player's rules field: 1 its attack outlasted the incoming garbage,
    // 2 garbage fell, 3 both cancelled out.
    void OnFieldEvent(uint32_t kind) { outcome_ = kind; }
    // Ends from outside: phases 1 (lost) and 2 (won).
    void EnterPhase(uint32_t phase) { phase_ = phase; }

    [[nodiscard]] bool IsDone() const { return phase_ == kPhaseDone; }
    [[nodiscard]] uint32_t GetPlayer() const { return player_; }
    [[nodiscard]] uint32_t GetPhase() const { return phase_; }
    [[nodiscard]] uint32_t GetOutcome() const { return outcome_; }
    [[nodiscard]] uint32_t GetPeak() const { return peak_; }
    [[nodiscard]] float GetShownBar() const { return shownBar_; }
    [[nodiscard]] float GetTarget() const { return target_; }
    [[nodiscard]] OrvaniteScenePlayer* GetScene() const { return layout_.GetPlayer(); }
    [[nodiscard]] const char* GetBarLayerName() const { return barLayer_; }

protected:
    struct Form {
        const char* project;
        const char* winName;
        const char* loseName;
        uint8_t priority;
        // The two-player form's odd display side runs the bar the other way.
        bool mirrored;
    };
    CutinSousaiTask(const OffsetWatch* watch, uint32_t player, uint32_t amount, const Form& form);
    // The form's own set-up of its scene after the common one.
    virtual void PrepareScene(OrvaniteScenePlayer& scene) { (void)scene; }
    void SetBarLayer(const char* name);
    void SetMirrored(bool mirrored) { form_.mirrored = mirrored; }

private:
    void BeginScene(OrvaniteScenePlayer& scene);
    [[nodiscard]] float TargetNow() const;
    void PoseBar(float bar);
    void StepRunning(float dt);
    void Finish(bool won);
    void StepEasing(float dt);

    const OffsetWatch* watch_;
    Form form_;
    const char* barLayer_ = "";
    char barLayerName_[16] = {};
    app::ui::LegacyLayout layout_;
    CutIn::OffsetBar bar_;
    uint32_t player_;
    uint32_t pending_ = 0;
    uint32_t peak_;
    float target_ = kMidBar;
    float shownBar_ = kMidBar;
    float loopFrame_ = 0.0f;
    float loopLength_ = 1.0f;
    uint32_t outcome_ = kOutcomeNone;
    uint32_t phase_ = kPhaseIntro;
};

// Up to two players: one bar across the screen between the two sides.
class CutinSousaiTask2p final : public CutinSousaiTask {
public:
    static constexpr uint8_t kPriority = 43;
    CutinSousaiTask2p(const OffsetWatch* watch, uint32_t player, uint32_t amount, bool mirrored);
    // A new request on the kept task: the side its player's display stands on may differ.
    void Restart(const OffsetWatch* watch, uint32_t player, uint32_t amount, bool mirrored);
};

// Three or four players: a bar of the player's own over its field.
class CutinSousaiTask4p final : public CutinSousaiTask {
public:
    static constexpr uint8_t kPriority = 84;
    CutinSousaiTask4p(const OffsetWatch* watch, uint32_t player, uint32_t amount, bool garbageBlock);
    // A new request on the kept task of the player's display slot.
    void Restart(const OffsetWatch* watch, uint32_t amount, bool garbageBlock);

private:
    void PrepareScene(OrvaniteScenePlayer& scene) override;
    bool garbageBlock_;
};

}  // namespace Gumo::P2P
