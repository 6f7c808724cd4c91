#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "src/overlay/gumo2p/match_menu.h"
#include "src/system/task_manager.h"
#include "src/ui/pausemenu/pause_menu_kind.h"
#include "src/ui/pausemenu/pause_menu_screen.h"

namespace Gumo {
namespace P2P {
struct MatchPartMakers;
}

// The buttons the menu reads in one frame, as out-of-game button masks.
struct PauseMenuInput {
    static constexpr uint32_t kStart = 0x8;
    static constexpr uint32_t kDecide = 0x9;
    static constexpr uint32_t kUp = 0x40;
    static constexpr uint32_t kDown = 0x80;
    uint32_t newlyPressed = 0;
    uint32_t pressedOrRepeated = 0;
    // The Escape key of a player without a pad.
    bool escape = false;
};

// The menu that serves a match both as its pause menu and as the result menu that ends it: a
// list of entries chosen by a menu kind, a cursor, a decision reported as a result word, and
// for some result menus a countdown after which the entries that start another game refuse.
// The match main task opens it, polls its result word and closes it. What a peer machine
// tells it is taken only from the machine of the player who opened it, for the kind it is
// showing, so a late or stray packet cannot decide a menu it was not meant for.
class PauseMenu final : public P2P::MatchMenu {
public:
    static constexpr uint32_t kFramesPerCountdownTick = 61;
    // Input is read from the sixth frame after the list is built.
    static constexpr uint32_t kFirstInputFrame = 6;
    // A pause stands the match's tasks still: the modes and players and the groups above.
    static constexpr uint16_t kPausedTaskGroups = 0xFC;
    // The keyboard's Escape key, which resumes like start for a player without a pad.
    static constexpr uint32_t kEscapeKey = 1;

    enum State : uint32_t {
        kIdle = 0,
        kTellPeers = 1,
        kWaitPeers = 2,
        kOpen = 3,
        kRunning = 4,
        kReportDecision = 5,
        kFinish = 6,
        kFinishForRebuild = 7,
    };
    enum Phase : uint32_t { kOpening = 0, kListOpen = 1, kDecided = 2, kClosed = 3 };

    // A menu with a game draws its window in that game's UI manager; without one it only
    // decides.
    explicit PauseMenu(uint32_t setupWord = 0, rk::game::GameManager* game = nullptr)
        : setupWord_(setupWord), screen_(game) {}

    // The matches given these makers make their menus as this menu.
    static void AddTo(P2P::MatchPartMakers& makers);

    // The scene's view of the menu.
    void Open(uint32_t player, uint32_t kind, bool soundsPaused) override { OnPlayerPause(player, kind, soundsPaused); }
    void OpenClosed(uint32_t player, uint32_t kind) override { OpenForPlayer(player, kind); }
    [[nodiscard]] bool IsOpen() const override { return open_; }
    [[nodiscard]] uint32_t GetResult() const override { return result_; }
    void ChooseEntry(uint32_t entry) override;
    // One frame with the pointer player's pad as the services report it.
    void Step() override;

    // Opens the menu of a kind for the player who paused (or for the end of a match); a
    // pause stands the match's tasks still until the menu closes.
    void OnPlayerPause(uint32_t player, uint32_t kind, bool soundsPaused);
    // Opens a result menu in its closed pose while the replay is saved.
    void OpenForPlayer(uint32_t player, uint32_t kind);
    void Close() override;
    // Closed for a rebuild that keeps the countdown; the caller opens it again at once.
    void Reset() override;
    // The replay has been saved: its entry leaves the list when the menu is built next.
    void MarkReplaySaved() { replaySaved_ = true; }

    // One frame: the countdown, then the state machine with this frame's buttons.
    void Update(const PauseMenuInput& input);

    // A peer machine's cursor or choice; false when it was not taken (another player's
    // slot, another kind, or no menu open for it).
    bool ReceivePeerChoice(uint32_t slot, uint32_t kind, uint32_t value, bool decided);

    void SetResult(uint32_t entry) { result_ = entry; }
    void SelectItem(uint32_t index);
    void DisableItem(uint32_t entry);

    [[nodiscard]] bool IsPauseOpen() const { return open_ && !IsResultStyleKind(); }
    [[nodiscard]] uint32_t GetChosenEntry() const { return chosen_; }
    [[nodiscard]] int32_t GetCursor() const override { return cursor_; }
    [[nodiscard]] uint32_t GetKind() const override { return kind_; }
    [[nodiscard]] uint32_t GetState() const { return state_; }
    // Puts the state machine in a state of its own; any other value is ignored.
    void SetState(uint32_t state) override;
    [[nodiscard]] uint32_t GetPhase() const { return phase_; }
    [[nodiscard]] uint32_t GetPausingPlayer() const { return pausingPlayer_; }
    [[nodiscard]] int32_t GetKindSetValue() const { return GetPauseMenuKind(kind_).setValue; }
    [[nodiscard]] bool IsResultStyleKind() const { return GetPauseMenuKind(kind_).resultStyle != 0; }
    [[nodiscard]] bool IsPauseEnabled() const { return pauseEnabled_; }
    [[nodiscard]] bool HoldsTaskPause() const { return taskPause_ != nullptr; }
    [[nodiscard]] bool AreSoundsPaused() const { return soundsPaused_; }
    // The entries listed now (the replay entry left out once saved).
    [[nodiscard]] uint32_t GetEntryCount() const { return entryCount_; }
    [[nodiscard]] uint32_t GetEntry(uint32_t index) const override { return index < entryCount_ ? entries_[index] : 0; }
    [[nodiscard]] bool IsResultKind(uint32_t kind) const override { return GetPauseMenuKind(kind).resultStyle != 0; }
    [[nodiscard]] bool TakesKeys() const override { return open_ && state_ == kRunning; }
    [[nodiscard]] bool IsEntryDisabled(uint32_t entry) const;
    [[nodiscard]] uint8_t GetSecondsLeft() const { return seconds_; }
    [[nodiscard]] bool IsCountdownExpired() const { return expired_; }
    [[nodiscard]] bool IsCounting() const { return counting_; }
    [[nodiscard]] const PauseMenuScreen& GetScreen() const { return screen_; }
    // Another machine plays the pausing player: this one only watches the menu.
    void SetWatching(bool watching) { watching_ = watching; }

private:
    void Build();
    void StartCountdown();
    void OpenList();
    void StepStates(const PauseMenuInput& input);
    void StepCountdown();
    void HandleInput(const PauseMenuInput& input);
    void MoveCursor(const PauseMenuInput& input);
    void Decide();
    void PlayCue(const char* cue) const;
    [[nodiscard]] int32_t IndexOf(uint32_t entry) const;

    uint32_t setupWord_ = 0;
    uint32_t state_ = kIdle;
    uint32_t phase_ = kClosed;
    uint32_t result_ = 0;
    uint32_t chosen_ = 0;
    uint32_t kind_ = 1;
    uint32_t pausingPlayer_ = 0;
    bool pauseEnabled_ = true;
    bool open_ = false;
    bool soundsPaused_ = false;
    bool replaySaved_ = false;
    bool resetPending_ = false;
    bool watching_ = false;
    bool rebuilding_ = false;
    uint32_t lastHeld_ = 0;
    int32_t cursor_ = 0;
    uint32_t frames_ = 0;
    std::array<uint32_t, PauseMenuKind::kMaxEntries> entries_{};
    std::array<bool, PauseMenuKind::kMaxEntries> disabled_{};
    uint32_t entryCount_ = 0;
    // The countdown, kept across a rebuild.
    uint8_t seconds_ = 0;
    uint32_t countdownFrames_ = 0;
    bool counting_ = false;
    bool expired_ = false;
    PauseMenuScreen screen_;
    std::unique_ptr<TaskManager::Pause> taskPause_;
};

}  // namespace Gumo
