#pragma once
#include <cstdint>

#include "src/game/klotan/field/klotan_field_classic.h"

namespace Klotan {
namespace ChainSeed {
class Base;
}
namespace GameMode {

// The four-block rush: preset stack patterns rise into the playfield, the player clears the
// level's required lines with a preset piece sequence, and each cleared pattern raises the
// rush level (0..12). It starts in the rush start phase (12); the surrounding rules move it
// to the rush end phase (13).
class RushField : public Field::KlotanFieldClassic {
public:
    static constexpr uint32_t kPhaseRushStart = 12;
    static constexpr uint32_t kPhaseRushEnd = 13;
    static constexpr int8_t kTopRushLevel = 12;
    static constexpr uint32_t kStageFrames = 15;
    static constexpr uint16_t kEffectRamp = 1092;
    static constexpr uint16_t kEffectHalf = 49152;

    RushField(Gumo::Player::GumoPlayerBase* player, uint32_t width, uint32_t height);

    void Update() override { UpdateRushTimer(); }
    void Reset() override;
    void RunPhases() override;
    void PhaseSpecial() override;
    void OnChainEnd() override;
    void ScoreChainStep() override;
    void RequestClearCutIn(int32_t comboMinusOne, uint32_t value, uint32_t lines) override;
    void StartSpinEffect(uint32_t) override {}
    void StartMiniSpinEffect(uint32_t) override {}
    void StartBackToBackEffect() override {}
    void StartPerfectClearEffect(uint32_t) override {}
    void StartRenEffect(uint32_t) override {}
    void StartLevelUpEffect() override {}
    void UpdateBackToBack() override {}
    void RefillBag() override {}
    // Replaces the garbage query: the pattern still needs lines.
    bool HasGarbage() const override;

    bool IsRushActive() const { return rushActive_ != 0; }
    uint8_t GetBestCombo() const { return bestConsecutive_; }
    int32_t GetRushStage() const { return rushStage_; }
    // The next rush open or close starts from its first stage.
    void RestartRushStages() { rushStage_ = 0; }
    int8_t GetRushLevel() const { return rushLevel_; }
    void SetRushLevel(int8_t level) { rushLevel_ = std::min(level, kTopRushLevel); }
    bool IsPatternCleared() const { return patternCleared_ != 0; }
    uint8_t GetLinesTowardPattern() const { return linesToward_; }
    uint8_t GetClearsWithinPattern() const { return clearsWithin_; }
    uint8_t GetPatternRiseIndex() const { return riseIndex_; }
    uint32_t GetDeadlineFrame() const { return deadline_; }
    uint16_t GetEffectValue() const { return effectValue_; }
    float GetRushTimer() const { return rushTimer_; }
    float GetScrollSpeed() const { return scrollSpeed_; }
    uint32_t GetScroll(int32_t i) const { return scroll_[i & 1]; }
    uint8_t GetColourOfFirstClear() const { return colourMap_[firstCleared_ % 7]; }

    // The rush open's stages, 15 frames apart: the open, the turn to the pattern side, the
    // drop stage's wait, then the step that hands the field to play.
    virtual void RushStageOpen();
    virtual void StartRush();
    virtual void RushStageDrop();
    virtual void RushStageHook() { TurnEnd(); }
    // The rush close's stages: the close, the turn back, the settle, then back to play.
    virtual void RushStageNext();
    virtual void EndRush();
    virtual void RushStageReset();
    virtual void RushStageEnd();

    void LoadRushPieces();
    void SetRushDeadline();
    // Raises the level's pattern one row every second call; true once all 20 rows are in.
    bool RisePattern();
    void UpdateRushTimer();
    void NextRushPattern();
    bool IsStageWaitOver() const;

private:
    ChainSeed::Base* Seed() const;
    bool SyncPassed();
    void RunStartStages();
    void RunEndStages();
    void LogRush(uint8_t kind);
    uint32_t SinceStageStart() const;
    void RampEffect(uint16_t from);

    float rushTimer_ = 0.0f;
    float scrollSpeed_ = 4.0f;
    uint32_t ticks_ = 0;
    uint8_t linesToward_ = 0;
    uint8_t riseIndex_ = 0;
    int8_t rushLevel_ = 0;
    uint32_t scroll_[2] = {0, 0};
    uint32_t stageStart_ = 0;
    uint32_t deadline_ = 0;
    uint8_t firstCleared_ = 0;
    uint8_t colourMap_[7] = {0, 1, 2, 3, 4, 5, 6};
    uint8_t consecutive_ = 0;
    uint8_t bestConsecutive_ = 0;
    uint8_t clearsWithin_ = 0;
    uint8_t rushActive_ = 0;
    uint8_t patternCleared_ = 0;
    uint8_t firstTimeVoice_ = 1;
    int32_t rushStage_ = 0;
    float timerBoost_ = 0.0f;
    uint16_t effectValue_ = 0;
};

}  // namespace GameMode
}  // namespace Klotan
