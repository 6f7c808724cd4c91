#pragma once
#include <cstdint>

#include "src/game/klogumo/field/klogumo_field_base.h"

namespace KloGumo::GameMode {

// The field of the mixed modes: play goes on while the field resolves. The next piece may
// start while objects still fall or vanish, a landing that erases nothing passes through a
// stage for the queued drops (7) and one for garbage (8), and the end of a turn does not
// wait for the resolution.
class ActiveField : public Field::KloGumoFieldBase {
public:
    static constexpr uint32_t kStageAfterLanding = 7;
    static constexpr uint32_t kStageGarbage = 8;
    static constexpr uint32_t kPieceRequestWait = 20;
    static constexpr float kAllClearPause = 20.0f;
    static constexpr int32_t kResolveSteps = 120;
    static constexpr int32_t kCollapseSteps = 5;

    ActiveField(Gumo::Player::GumoPlayerBase* player, uint32_t width, uint32_t height);

    void Start() override;
    void ResetCells() override;
    // An adopted part that falls is moved to the second falling state, which the resolution
    // running beside the next piece lets fall on its own.
    Gumo::Obj::GumoObjBase* DropPieceObject(Gumo::Obj::GumoObjBase* part, uint32_t index) override;
    void RunTurnStages() override;
    // With the active turn end the turn stages and the resolution keep running side by side;
    // only a finished game stops them.
    void EndTurn(bool toTurns) override;
    // The landed piece's chain is predicted from scratch; a landing that erases nothing goes
    // to the queued-drop stage, one that erases leaves the resolution pending.
    void BeginResolve() override;
    void TurnStageResolve() override { EndTurn(false); }
    void TurnStageStart() override;
    // Waits for CanStartPiece before the next piece starts.
    void TurnStageControl() override;
    void RequestPiece() override;
    void PhaseOjamaCheck() override;
    bool DropChainSeed() override { return false; }
    // The all-clear also pays the field's all-clear factor times the rule block's target
    // points and holds the resolution for a moment while it is shown.
    void OnAllClear() override;
    bool DropQueuedObjects() override;
    // The resolution runs beside the turn stages at every step: block groups sink, found
    // groups and rows are erased, cleared rows close up five steps later, and the chain ends
    // once nothing has been erasable for a while.
    void RunPhases() override;
    void PhaseFallEnd() override;
    // A committed erase step goes to the replay's action log: one kind when blob groups
    // vanished (with or without rows), another when only rows were cleared.
    static constexpr uint8_t kActionBlobStep = 23;
    static constexpr uint8_t kActionLineStep = 24;
    void LogEraseStep();
    void OnStepBeforePhases() override { PreStepHook(); }
    // Online, the end of a chain waits for the other machines.
    void PreStepHook();
    // Online, garbage is only taken while this player does not lead the others.
    bool CheckOnlineReady() override;

    // During a resolution the next piece waits only while nothing moves or vanishes.
    [[nodiscard]] virtual bool CanStartPiece();
    [[nodiscard]] bool IsOjamaHeld() const { return holdFlag_ != 0; }
    void SetOjamaHeld(bool held) { holdFlag_ = held ? 1 : 0; }
    void TurnStageAfterLanding();
    void TurnStageGarbage();

    [[nodiscard]] bool IsGarbageFirst() const { return garbageFirst_ != 0; }
    [[nodiscard]] bool HasQueuedDrop() const { return queuedDrop_ != 0; }
    [[nodiscard]] bool IsNewTurn() const { return newTurn_ != 0; }
    [[nodiscard]] bool DroppedThisTurn() const { return droppedThisTurn_ != 0; }
    [[nodiscard]] int32_t GetResolveCountdown() const { return resolveCountdown_; }

protected:
    [[nodiscard]] bool HasGarbageDue() const;
    // A marked column still holds something above its losing rows' last row.
    [[nodiscard]] bool IsEntryBlocked();
    [[nodiscard]] bool HasFallingObjectInPlay();

    uint8_t garbageFirst_ = 0;
    uint8_t queuedDrop_ = 0;
    int32_t resolveCountdown_ = 0;
    // A resolution committed an erase whose chain has not been closed yet.
    uint8_t chainOpen_ = 0;
    uint8_t holdFlag_ = 0;
    uint8_t newTurn_ = 0;
    uint8_t phaseRepeat_ = 0;
    uint8_t droppedThisTurn_ = 0;
    // The erasable test made at the start of this step's resolution, for the end-of-fall
    // test of the same step (a block group that sank since makes it stale).
    uint8_t stepTestCarried_ = 0;
    uint8_t stepTestErasable_ = 0;

    // The step's erasable test and fall start, answered again without a look at the grid when
    // the grid is at rest and holds what it held when they last answered no.
    bool TestErasable(bool gridAtRest);
    bool StartFallIfUnsupported(bool gridAtRest);
    struct KnownNo {
        uint8_t known = 0;
        uint64_t stamp = 0;
    };
    KnownNo noErasable_;
    // The erasable test's last answer and the grid and object stamps it was given at.
    struct LastAnswer {
        uint8_t no = 0;
        uint64_t grid = 0;
        uint64_t objects = 0;
    };
    LastAnswer lastErasable_;
    // Asks the erasable test unless its last no still holds.
    template <typename Ask>
    bool AskErasable(Ask ask);
    KnownNo noFall_;
    // Asks, unless the grid is at rest and unchanged since `knownNo` was answered no: then
    // answers no again and lowers `foundFlag` as the question would.
    template <typename Ask>
    bool AskUnlessKnownNo(KnownNo& knownNo, uint8_t& foundFlag, bool gridAtRest, Ask ask);
};

// The wide mode's field: pieces enter one column further right (the middle of 8 columns).
class Active2Field final : public ActiveField {
public:
    using ActiveField::ActiveField;
    uint32_t GetSpawnColumn() const override { return 4; }
};

// The small-blob mode's field: pieces enter in the middle of 10 columns.
class SmallField final : public ActiveField {
public:
    using ActiveField::ActiveField;
    uint32_t GetSpawnColumn() const override { return 5; }
};

}  // namespace KloGumo::GameMode
