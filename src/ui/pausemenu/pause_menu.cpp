#include "src/ui/pausemenu/pause_menu.h"

#include <memory>

#include "src/game/match/main/main_services.h"
#include "src/game/match/main/replay_link.h"
#include "src/overlay/gumo2p/match_part_makers.h"

namespace Gumo {
namespace {

constexpr const char* kCueCursor = "se_sys05_cursor";
constexpr const char* kCueDecide = "se_sys02_decide";
constexpr const char* kCueRefused = "se_sys09_bubu";
constexpr uint32_t kCountdownTickAfter = PauseMenu::kFramesPerCountdownTick - 1;

}  // namespace

void PauseMenu::OnPlayerPause(uint32_t player, uint32_t kind, bool soundsPaused) {
    open_ = true;
    cursor_ = 0;
    result_ = 0;
    chosen_ = 0;
    pausingPlayer_ = player;
    kind_ = kind < kPauseMenuKindCount ? kind : 0;
    state_ = kOpen;
    soundsPaused_ = soundsPaused;
    if (!IsResultStyleKind() && taskPause_ == nullptr) {
        taskPause_.reset(new TaskManager::Pause(nullptr, kPausedTaskGroups, 0));
    }
}

void PauseMenu::OpenForPlayer(uint32_t player, uint32_t kind) {
    pausingPlayer_ = player;
    cursor_ = 0;
    state_ = kIdle;
    result_ = 0;
    chosen_ = 0;
    open_ = true;
    kind_ = kind < kPauseMenuKindCount ? kind : 0;
    Build();
    StartCountdown();
    phase_ = kClosed;
    counting_ = seconds_ > 0;
    screen_.Show(*this);
}

// The match main task sets the input mode, the pointer's owner and the statistics sessions
// around the menu; the menu itself only closes.
void PauseMenu::Close() {
    taskPause_.reset();
    soundsPaused_ = false;
    state_ = kFinish;
    open_ = false;
    resetPending_ = false;
    screen_.Release();
}

void PauseMenu::Reset() {
    open_ = false;
    result_ = 0;
    chosen_ = 0;
    state_ = kRunning;
    resetPending_ = true;
    screen_.Release();
}

void PauseMenu::SetState(uint32_t state) {
    if (state <= kFinishForRebuild) state_ = state;
}

void PauseMenu::Build() {
    const Main::ReplayLink* replay = Main::ReplayLink::GetCurrent();
    if (replay != nullptr && replay->IsSaved()) replaySaved_ = true;
    const PauseMenuKind& row = GetPauseMenuKind(kind_);
    entryCount_ = 0;
    for (uint32_t i = 0; i < row.count && i < PauseMenuKind::kMaxEntries; ++i) {
        if (replaySaved_ && row.entries[i] == kPauseEntrySaveReplay) continue;
        entries_[entryCount_++] = row.entries[i];
    }
    disabled_ = {};
    frames_ = 0;
    phase_ = kOpening;
    screen_.Build(*this);
}

void PauseMenu::StartCountdown() {
    seconds_ = GetPauseMenuKind(kind_).countdownSeconds;
    countdownFrames_ = 0;
    counting_ = false;
    expired_ = false;
}

// The list has opened: entries take input and the countdown (a new one, or the one kept
// through a rebuild) runs.
void PauseMenu::OpenList() {
    phase_ = kListOpen;
    counting_ = seconds_ > 0;
}

void PauseMenu::StepCountdown() {
    if (!counting_) return;
    if (++countdownFrames_ <= kCountdownTickAfter) return;
    countdownFrames_ = 0;
    if (seconds_ > 0) {
        --seconds_;
        return;
    }
    counting_ = false;
    expired_ = true;
}

void PauseMenu::Update(const PauseMenuInput& input) {
    StepStates(input);
    if (open_) screen_.Show(*this);
}

void PauseMenu::StepStates(const PauseMenuInput& input) {
    StepCountdown();
    switch (state_) {
        case kIdle:
            if (phase_ == kDecided) {
                phase_ = kClosed;
                SetResult(chosen_);
            }
            break;
        case kTellPeers:
            state_ = kWaitPeers;
            break;
        case kWaitPeers:
            state_ = kOpen;
            break;
        case kOpen:
            if (resetPending_) {
                state_ = kFinishForRebuild;
                break;
            }
            Build();
            if (!rebuilding_) StartCountdown();
            rebuilding_ = false;
            OpenList();
            state_ = kRunning;
            break;
        case kRunning:
            if (!open_) break;
            if (expired_ && chosen_ == 0 && !IsEntryDisabled(kPauseEntryContinue)) {
                for (uint32_t entry : {kPauseEntryContinue, kPauseEntryClubRematch, kPauseEntryWatchAgain}) {
                    DisableItem(entry);
                }
            }
            if (++frames_ >= kFirstInputFrame) HandleInput(input);
            break;
        case kReportDecision:
            state_ = kIdle;
            break;
        case kFinish:
            state_ = kIdle;
            break;
        case kFinishForRebuild:
            resetPending_ = false;
            rebuilding_ = true;
            state_ = kOpen;
            break;
        default:
            break;
    }
}

void PauseMenu::HandleInput(const PauseMenuInput& input) {
    if (watching_ || entryCount_ == 0) return;
    if (chosen_ != 0) {
        state_ = kReportDecision;
        return;
    }
    bool decided = false;
    if (!IsResultStyleKind() && ((input.newlyPressed & PauseMenuInput::kStart) != 0 || input.escape)) {
        cursor_ = 0;
        decided = true;
    } else if ((input.newlyPressed & PauseMenuInput::kDecide) != 0) {
        const uint32_t entry = entries_[static_cast<uint32_t>(cursor_)];
        if ((expired_ && IsRematchEntry(entry)) || IsEntryDisabled(entry)) {
            PlayCue(kCueRefused);
        } else {
            decided = true;
        }
    }
    if (!decided) {
        MoveCursor(input);
        return;
    }
    Decide();
}

// Held keys stop at either end of the list; a fresh press wraps round.
void PauseMenu::MoveCursor(const PauseMenuInput& input) {
    const int32_t before = cursor_;
    const auto last = static_cast<int32_t>(entryCount_) - 1;
    if ((input.pressedOrRepeated & PauseMenuInput::kUp) != 0) {
        if (--cursor_ < 0) cursor_ = (input.newlyPressed & PauseMenuInput::kUp) != 0 ? last : 0;
    } else if ((input.pressedOrRepeated & PauseMenuInput::kDown) != 0) {
        if (++cursor_ > last) cursor_ = (input.newlyPressed & PauseMenuInput::kDown) != 0 ? 0 : last;
    }
    if (cursor_ != before) PlayCue(kCueCursor);
}

void PauseMenu::Decide() {
    chosen_ = entries_[static_cast<uint32_t>(cursor_)];
    phase_ = kDecided;
    PlayCue(kCueDecide);
    state_ = kReportDecision;
}

bool PauseMenu::ReceivePeerChoice(uint32_t slot, uint32_t kind, uint32_t value, bool decided) {
    if (!open_ || !watching_ || chosen_ != 0) return false;
    if (slot != pausingPlayer_ || kind != kind_) return false;
    if (state_ != kRunning && state_ != kIdle) return false;
    if (!IsResultStyleKind()) {
        if (value >= entryCount_) return false;
        cursor_ = static_cast<int32_t>(value);
        if (decided) Decide();
        return true;
    }
    if (value == 0 || IndexOf(value) < 0) return false;
    cursor_ = IndexOf(value);
    Decide();
    return true;
}

void PauseMenu::AddTo(P2P::MatchPartMakers& makers) {
    makers.matchMenu = [](rk::game::GameManager* game) -> std::unique_ptr<P2P::MatchMenu> {
        return std::make_unique<PauseMenu>(0, game);
    };
}

void PauseMenu::Step() {
    const Main::Services& services = Main::Services::Get();
    const uint32_t pad = services.GetCurrentPointerPad();
    const uint32_t held = services.GetPadHold(pad);
    PauseMenuInput input;
    input.escape = services.IsKeyPressed(kEscapeKey);
    input.newlyPressed = held & ~lastHeld_;
    lastHeld_ = held;
    for (const uint32_t mask : {PauseMenuInput::kUp, PauseMenuInput::kDown}) {
        if ((input.newlyPressed & mask) != 0 || services.IsPadRepeat(pad, mask)) input.pressedOrRepeated |= mask;
    }
    Update(input);
}

// Decided from outside the list: the entry is reported once the menu has closed its list,
// whether the kind lists it or not.
void PauseMenu::ChooseEntry(uint32_t entry) {
    if (!open_ || chosen_ != 0 || entry == 0) return;
    const int32_t index = IndexOf(entry);
    if (index >= 0) cursor_ = index;
    chosen_ = entry;
    phase_ = kDecided;
    state_ = kIdle;
}

void PauseMenu::SelectItem(uint32_t index) {
    if (index >= entryCount_) return;
    cursor_ = static_cast<int32_t>(index);
    chosen_ = entries_[index];
    phase_ = kDecided;
    PlayCue(kCueDecide);
}

void PauseMenu::DisableItem(uint32_t entry) {
    const int32_t index = IndexOf(entry);
    if (index >= 0) disabled_[static_cast<uint32_t>(index)] = true;
}

bool PauseMenu::IsEntryDisabled(uint32_t entry) const {
    const int32_t index = IndexOf(entry);
    return index >= 0 && disabled_[static_cast<uint32_t>(index)];
}

int32_t PauseMenu::IndexOf(uint32_t entry) const {
    for (uint32_t i = 0; i < entryCount_; ++i) {
        if (entries_[i] == entry) return static_cast<int32_t>(i);
    }
    return -1;
}

void PauseMenu::PlayCue(const char* cue) const { Main::Services::Get().PlaySeByName(cue); }

}  // namespace Gumo
