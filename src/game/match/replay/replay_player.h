#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "src/game/state/game_state.h"
#include "src/game/gumo/action_record.h"
#include "src/game/match/replay/operation_stream.h"
#include "src/game/match/replay/replay_base.h"
#include "src/game/match/replay/replay_image_check.h"
#include "src/game/match/replay/replay_match_link.h"

namespace Gumo::Main {
class Services;
}

namespace Gumo::Replay {

// The playback controls pressed this frame (pad bits or their keyboard keys).
struct PlaybackInput {
    bool cancel = false;       // closes the operation overlay
    bool overlay = false;      // shoulder buttons: opens the operation overlay
    bool togglePause = false;  // decide
    bool faster = false;       // right
    bool slower = false;       // left
    bool pauseMenuOpen = false;
};

// Plays a recorded match back: loads an image, hands the match its settings, setups and each
// game's seeds, and gives every operate object the recorded byte of its seat for each frame.
// Carries the playback speed, pause and the seek that replays a game up to a frame.
// Registers itself as the current replay player.
class Player : public ReplayBase {
public:
    static constexpr uint32_t kSpeedCount = 10;
    static constexpr uint8_t kDefaultSpeedIndex = 3;
    static constexpr uint32_t kMaxSeekTicks = 36000;
    static constexpr uint32_t kSeekLeadFrames = 60;

    explicit Player(TaskBase* owner);
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    [[nodiscard]] static Player* GetCurrent();
    [[nodiscard]] static float GetSpeedOfIndex(uint32_t index);

    // Checks the image in full (counts, kinds, every stream and log section against the
    // image, bounded names) and applies it; false with the reason kept when it is refused.
    [[nodiscard]] bool Load(std::span<const uint8_t> image);
    // The image the replay store holds as its current entry.
    [[nodiscard]] bool LoadFromCurrent();
    [[nodiscard]] bool IsLoaded() const { return loaded_; }
    [[nodiscard]] const std::string& GetLoadError() const { return loadError_; }
    [[nodiscard]] const Image* GetImage() const { return loaded_ ? image_.get() : nullptr; }

    void StartPlayback();
    void BeginGame();
    void NextGame();
    [[nodiscard]] uint32_t GetGameSeed() const;
    [[nodiscard]] uint32_t GetKlotanValue() const;
    [[nodiscard]] uint32_t GetStageValue() const;
    // The manager's frame count at which the current game ended when it was recorded.
    [[nodiscard]] uint32_t GetGameEndFrame() const;
    [[nodiscard]] uint32_t GetGameIndex() const { return gameIndex_; }
    [[nodiscard]] uint32_t GetGameCount() const;
    // Every recorded game has been played.
    [[nodiscard]] bool IsReplayFinished() const { return loaded_ && gameIndex_ >= GetGameCount(); }
    [[nodiscard]] const GameState::PlayerSetup& GetSetup(uint32_t player) const;

    // The recorded operation of this frame for a seat.
    [[nodiscard]] uint8_t GetOperation(uint32_t player);
    [[nodiscard]] bool IsStreamFinished(uint32_t player) const;
    [[nodiscard]] uint32_t GetFinishedCount() const { return finishedCount_; }
    // Called with each seat's frame before it steps: retires the computers at the stop frame.
    void CheckStopFrame(uint32_t frame);
    void StopReading() { stopReading_ = true; }
    // Set by a timed game when its time runs out; cleared at each game's start.
    void SetTimeUp() { timeUp_ = true; }
    [[nodiscard]] bool IsTimeUp() const { return timeUp_; }

    [[nodiscard]] uint32_t GetActionLogCount() const;
    [[nodiscard]] bool GetActionLog(uint32_t index, ActionRecord* event, uint32_t* frameOffset) const;
    [[nodiscard]] uint32_t GetActionLogPlayer(uint32_t index) const;
    [[nodiscard]] bool HasNoActionLog() const { return GetActionLogCount() == 0; }
    void GetSideEntry(uint32_t side, uint8_t* first, uint8_t* second) const;

    [[nodiscard]] uint8_t GetVersion() const { return loaded_ ? image_->header.version : 0; }
    [[nodiscard]] static bool IsVersionAtLeast8(const Header& header) { return header.version >= 8; }
    [[nodiscard]] static bool IsPostable(const Header& header);
    [[nodiscard]] bool IsEightPlayerReplay() const;
    [[nodiscard]] bool IsSpectatorReplay() const;

    [[nodiscard]] uint8_t GetSpeedIndex() const { return paused_ ? 0 : speedIndex_; }
    [[nodiscard]] bool IsPaused() const { return paused_; }
    [[nodiscard]] bool IsSeekPending() const { return seekPending_; }
    [[nodiscard]] bool IsSeeking() const { return seekState_ != 0; }
    [[nodiscard]] uint32_t GetSeekState() const { return seekState_; }
    // The frame the last seek replays the game up to.
    [[nodiscard]] uint32_t GetSeekTarget() const { return seekTarget_; }
    // Replays the current game up to `target` (at least 1), at `fixedSpeed` ticks per frame
    // or, with 0, as fast as allowed until 60 frames before it.
    void StartSeek(uint32_t target, uint32_t fixedSpeed);
    void SuspendControls() { controlsSuspended_ = true; }
    void ResumeControls() { controlsSuspended_ = false; }
    void SetPauseOverlay(bool shown) { pauseOverlay_ = shown; }
    [[nodiscard]] bool IsOverlayShown() const { return overlayShown_; }
    void ApplySpeed();
    // Chooses the playback speed by its index, within 1..9.
    void SetSpeedIndex(uint8_t index);

    // One frame of the playback controls, the seek and the save sequence.
    void Step(const PlaybackInput& input);
    // Every frame: the controls the people at the screen pressed, as the match's services read
    // them (a headless match's read nothing).
    void Exec() override;
    // The controls pressed this frame; `previousHold` keeps the pad's held buttons from one
    // frame to the next, so that a held button presses once.
    [[nodiscard]] static PlaybackInput ReadInput(const Main::Services& services, uint32_t* previousHold);

    // Starts saving the loaded image into the store.
    bool RequestSaveLoaded(bool askFirst);

private:
    void SeekStep(uint32_t currentFrame);
    void MarkFinished(uint32_t player);
    [[nodiscard]] const GameRecord* CurrentRecord() const { return record_; }
    [[nodiscard]] std::span<const uint8_t> CurrentLogSection() const;

    std::unique_ptr<Image> image_;
    std::unique_ptr<Image> saveImage_;
    bool loaded_ = false;
    std::string loadError_;
    GameState::PlayerSetup setups_[kMaxPlayers]{};
    GameState::PlayerSetup savedSetups_[kMaxPlayers]{};
    GameState::MatchSettings savedSettings_{};
    const GameRecord* record_ = nullptr;
    OperationStreamReader readers_[kMaxPlayers];
    uint32_t stopFrame_ = 0;
    uint32_t gameIndex_ = 0;
    uint32_t finishedCount_ = 0;
    uint32_t finishedMask_ = 0;
    uint8_t speedIndex_ = kDefaultSpeedIndex;
    bool paused_ = false;
    bool overlayShown_ = false;
    bool pauseOverlay_ = false;
    bool controlsSuspended_ = false;
    uint32_t seekTarget_ = 0;
    uint32_t seekFixedSpeed_ = 0;
    bool seekPending_ = false;
    uint32_t seekState_ = 0;
    bool following_ = false;
    bool raw_ = false;
    bool timeUp_ = false;
    bool stopReading_ = false;
    uint32_t previousHold_ = 0;
};

}  // namespace Gumo::Replay
