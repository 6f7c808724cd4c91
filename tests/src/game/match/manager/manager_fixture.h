#pragma once
// A headless match around the real manager: a game mode that builds blob players with a
// plain field, score, garbage gauge and an operate object that stacks pairs in one column
// (so a field tops out by itself), a rules mode with the character tables, a recording
// sound front end and a link with a set counter.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/input_interface.h"
#include "src/game/rules/operation_input.h"
#include "src/game/gumo/next/next_interface.h"
#include "src/game/gumo/obj/pair_obj.h"
#include "src/game/gumo/operate_interface.h"
#include "src/game/gumo/player/gumo_player.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/manager/match_mode_interface.h"
#include "src/game/match/manager/match_sound_interface.h"

namespace MatchTest {

// Drops a vertical pair in column 3 whenever the field gives control (when stacking is on);
// the colours cycle so nothing ever erases and the column reaches the top.
class StackOperate : public Gumo::Operate::IOperate {
public:
    explicit StackOperate(Gumo::Field::GumoFieldBase* field);
    bool IsPieceActive() const override { return active_; }
    void SetPieceActive(bool active) override { active_ = active; }
    uint32_t GetPartCount() const override { return 2; }
    Gumo::Obj::GumoObjBase* GetPart(uint32_t index) override { return index < 2 ? parts_[index].get() : nullptr; }
    uint32_t GetRotation() const override { return 0; }
    bool Update() override;
    void StartControl() override { active_ = stacking; }

    bool stacking = false;

private:
    Gumo::Field::GumoFieldBase* field_;
    std::unique_ptr<Gumo::Obj::PairObj> parts_[2];
    bool active_ = false;
    uint32_t colour_ = 0;
};

class PlainNext : public Gumo::Next::IBase {
public:
    void Reset() override {}
    void Update() override {}
    void StartShift(bool) override {}
    bool IsShifting() const override { return false; }
    float GetShiftProgress() const override { return 0.0f; }
    void SetColorCount(uint8_t count) override { colorCount_ = count; }
    uint8_t GetColorCount() const override { return colorCount_; }
    const Gumo::Next::Piece* GetNextPiece(int32_t) const override { return &piece_; }
    void SetReadPosition(uint16_t, uint8_t) override {}
    void SetColorBuf(Gumo::ColorBuf::Base*) override {}
    const Gumo::Next::Piece* GetCurrentPiece() const override { return &piece_; }
    Gumo::ColorBuf::Base* GetColorBuf() const override { return nullptr; }
    void SetShapeRing(const uint32_t*) override {}

private:
    uint8_t colorCount_ = 4;
    Gumo::Next::Piece piece_;
};

// A blob player that logs its steps and can ask for more steps in a tick.
class LoggingPlayer : public Gumo::Player::GumoPlayer {
public:
    LoggingPlayer(TaskBase* parent, uint8_t index, std::vector<uint32_t>* log)
        : GumoPlayer(parent, index, 0, 0), log_(log) {}
    bool Step() override;
    uint32_t extraSteps = 0;  // answers true this many times

private:
    std::vector<uint32_t>* log_;
};

// Presses hard drop on every frame: a four-block field fed by it tops out by itself.
class HardDropInput : public Gumo::Input::IInput, public Klotan::Operate::IOperationInput {
public:
    void Update() override {}
    Klotan::Operate::OperationWords GetOperationWords() const override {
        return {Klotan::Operate::kOpHardDrop, 0, Klotan::Operate::kOpHardDrop};
    }
};

class RulesMode : public Gumo::GameMode::IMode {
public:
    RulesMode();
    ~RulesMode() override;
    const uint16_t* GetChainPowerTable(Gumo::Player::GumoPlayerBase* player) override;
    const uint32_t* GetNextShapeTable(Gumo::Player::GumoPlayerBase*) override { return shapes_; }
    const Gumo::HandicapEntry* GetHandicapEntry(Gumo::Player::GumoPlayerBase*, uint32_t handicap) override {
        return &handicaps_[handicap % 5];
    }
    const uint8_t* GetRuleSettings(int32_t) const override { return ruleSettings; }
    const uint8_t* ruleSettings = nullptr;

private:
    uint32_t shapes_[16];
    Gumo::HandicapEntry handicaps_[5];
};

class MatchMode : public Gumo::GameMode::IMatchMode {
public:
    MatchMode();
    ~MatchMode() override;
    void FillRuleBlock(Gumo::RuleBlock* rules) override;
    Gumo::Player::GumoPlayerBase* CreatePlayer(TaskBase* parent, uint32_t index) override;
    void StepMode() override { ++modeSteps; }

    uint32_t modeSteps = 0;
    // Player indices (bits) that are four-block players driven by hard drops.
    uint32_t klotanPlayers = 0;
    std::vector<uint32_t> stepLog;
    LoggingPlayer* players[4] = {};
    StackOperate* operates[4] = {};

private:
    std::vector<std::unique_ptr<StackOperate>> operates_;
    std::vector<std::unique_ptr<PlainNext>> nexts_;
    HardDropInput hardDrop_;
};

class RecordingSound : public Gumo::IMatchSound {
public:
    RecordingSound() { SetCurrent(this); }
    ~RecordingSound() override {
        if (GetCurrent() == this) SetCurrent(nullptr);
    }
    void PlayBgmSlot(uint32_t slot, uint32_t) override { log.push_back("play" + std::to_string(slot)); }
    void StopBgmSlot(uint32_t slot, uint32_t) override { log.push_back("stop" + std::to_string(slot)); }
    bool IsVoicePlaying(uint32_t player) const override { return voicePlaying[player & 3]; }
    void PlayVoiceIndexed(uint32_t player, uint32_t kind, uint32_t, uint32_t) override {
        log.push_back("voice" + std::to_string(player) + ":" + std::to_string(kind));
    }
    int32_t PlaySe(uint32_t sound) override {
        log.push_back("se" + std::to_string(sound));
        return 1;
    }
    bool IsMatchSoundEnabled() const override { return true; }
    bool voicePlaying[4] = {};
    std::vector<std::string> log;
};

class TestLink : public Gumo::ManagerLink {
public:
    bool IsPauseMenuOpen() const override { return pauseMenu; }
    bool HasSetCounter() const override { return true; }
    uint16_t GetSavedSetCount(uint32_t index) const override { return savedSets[index & 3]; }
    void ResetSetCounter() override {
        for (uint16_t& s : savedSets) s = 0;
        ++counterResets;
    }
    bool HasTwoPlayerStars() const override { return twoStars; }
    bool HasFourPlayerStars() const override { return fourStars; }
    void ResetStarsForRound(bool fourPlayer) override { starResets.push_back(fourPlayer ? 4 : 2); }
    bool IsRecordingReplay() const override { return recording; }
    bool IsReplayPlayback() const override { return playingBack; }
    bool pauseMenu = false;
    bool recording = false;
    bool playingBack = false;
    uint16_t savedSets[4] = {};
    uint32_t counterResets = 0;
    bool twoStars = false;
    bool fourStars = false;
    std::vector<uint32_t> starResets;
};

// Owns the task tree of one match; the manager is a task under `root`.
class Match {
public:
    // A fresh game state with the play context, the player count and local player 0.
    explicit Match(uint32_t players, int32_t playContext = 0, int32_t gameKind = 1);
    ~Match();
    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    // ResetGame, the first tick (phase ready), ApplyHandicaps and StartPlay.
    void StartGame();
    // One frame: the manager's Exec, then dead tasks are deleted.
    void Frame();
    // Frames until the manager is finished or the limit is reached; answers the frames run.
    uint32_t RunUntilFinished(uint32_t limit);

    RulesMode rules;
    MatchMode mode;
    RecordingSound sound;
    TestLink link;
    TaskBase* root = nullptr;
    Gumo::Manager* manager = nullptr;
};

}  // namespace MatchTest
