#pragma once
#include <cstdint>
#include <memory>

#include "src/game/state/game_state.h"
#include "src/game/gumo/action_record.h"
#include "src/game/match/replay/record_block.h"
#include "src/game/match/replay/replay_base.h"
#include "src/game/match/replay/replay_match_link.h"

namespace Gumo::Replay {

// Told of every action-log event as it is recorded (the battle history of the scene).
class RecordListener {
public:
    virtual ~RecordListener() = default;
    virtual void OnActionLog(const ActionRecord& event) = 0;
};

// Records a match while it is played: the header and the seats' setups at the first game,
// the seed and every seat's operation byte per controlled frame of each game, the action log,
// and at the match end the finished image. Registers itself as the current recorder.
class Record : public ReplayBase {
public:
    explicit Record(TaskBase* owner);
    ~Record() override;
    // Every frame: the save sequence, while the person saves the finished match.
    void Exec() override { StepSave(); }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    [[nodiscard]] static Record* GetCurrent();

    // First game of a match: enables recording and starts the header from the match settings,
    // the seats' setups and the current match link.
    void WriteHeader();
    // Copies the seats' setups again (between games), with their set counts refreshed.
    void RefreshSetups();
    // Every game start: opens the game's record; recording stops when it does not fit.
    void BeginGame();
    void SetGameSeed(uint32_t seed);
    void SetKlotanValue(uint32_t value);
    // The frame at which the manager retired the computer seats.
    void SetOwnerValue(uint32_t frame);
    // One seat's operation byte for one controlled frame.
    void AddOperation(uint32_t player, uint8_t operation);
    void AddActionLog(const ActionRecord& event);
    void SetListener(RecordListener* listener) { listener_ = listener; }
    void RemoveListener(RecordListener* listener);
    // Game end: counts the game and stores the manager's frame count.
    void EndGame();

    void SetSideEntry(uint32_t side, uint8_t first, uint8_t second);
    void SetBgmSelection(uint32_t selection) { header_.bgmSelection.Set(selection); }
    void SetGumoSkin(uint8_t skin) { header_.gumoSkin = skin; }
    void SetBlockSkin(uint8_t skin) { header_.blockSkin = skin; }
    void SetStageBackground(uint8_t background) { header_.stageBackground = background; }

    // Match end, in this order.
    void WriteModeRules();
    void NoteResultFlags();
    void NoteCloseMatch();
    void WritePlayerSummaries();
    // Starts saving the finished image (nothing when no game was recorded).
    bool RequestSave(bool askFirst);

    [[nodiscard]] bool IsFull() const override;
    [[nodiscard]] bool IsRecording() const { return recording_; }
    [[nodiscard]] uint32_t GetGameCount() const { return header_.gameCount.Get(); }
    // The finished image; valid after WritePlayerSummaries.
    [[nodiscard]] const Image* GetImage() const { return image_.get(); }
    [[nodiscard]] bool HasImage() const { return imageWritten_; }
    [[nodiscard]] uint8_t GetResultFlag(uint32_t player) const {
        return player < kMaxPlayers ? resultFlags_[player] : 0;
    }
    [[nodiscard]] bool IsCloseMatch() const { return closeMatch_; }

    // Makes the finalising stamp fixed instead of read from the clocks, so that a match run
    // twice gives the same image byte for byte.
    void SetFixedStamp(const ReplayStamp& stamp);

private:
    void CopySetups();
    void BuildTags();
    bool AddTag(uint8_t code, uint8_t exclusion);

    Header header_{};
    GameState::PlayerSetup setups_[kMaxPlayers]{};
    SideEntry sides_[2]{};
    RecordListener* listener_ = nullptr;
    std::unique_ptr<RecordBlock> block_;
    std::unique_ptr<Image> image_;
    uint8_t resultFlags_[kMaxPlayers] = {};
    bool closeMatch_ = false;
    uint8_t tagMask_ = 0;
    uint8_t tagCount_ = 0;
    uint8_t tags_[10] = {};
    ActionRecord lastEvent_[kMaxPlayers]{};
    uint32_t lastLogFrame_[kMaxPlayers] = {};
    bool recording_ = false;
    bool imageWritten_ = false;
    bool imageBlank_ = true;  // the image holds the zeros it was made with
    uint64_t matchFrames_ = 0;
    bool fixedStamp_ = false;
    ReplayStamp stamp_{};
};

}  // namespace Gumo::Replay
