#include "src/app/menu_match.h"

#include <bitset>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "src/app/headless_run_limit.h"
#include "src/app/match_parts.h"
#include "src/app/play_record_saver.h"
#include "src/app/replay_store_file.h"
#include "src/game/match/replay/replay_record.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/system/input.h"
#include "src/system/save/ext_save_data_utility.h"
#include "src/ui/outgame_context.h"
#include "src/system/win/input_win.h"
#include "src/ui/popup/replay_save_dialog.h"
#include "src/ui/popup/replay_save_dialog_port.h"

namespace app {
namespace {

// The keyboard and pads of the people at the screen, as the input layer reads them. A key held
// while the mode changes reads as a new press under its new meaning (Escape is cancel in the
// menus and the pause key in play), so the key that resumed a match would pause it again: the
// buttons read nothing until every key held at the change has been let go.
class InputLayerPeople final : public Gumo::P2P::ScreenInput {
public:
    uint32_t GetPadHold(uint32_t pad) const override {
        return Input::IsInitialized() && !HoldsKeysFromLastMode() ? Input::GetHold(pad) : 0;
    }
    bool IsPadRepeat(uint32_t pad, uint32_t mask) const override {
        return Input::IsInitialized() && !HoldsKeysFromLastMode() && Input::IsRepeat(pad, mask);
    }
    bool IsKeyPressed(uint32_t key) const override {
        const Input::InputPf* input = Input::InputPf::GetPlatformInstance();
        return input != nullptr && input->IsKeyPressed(key);
    }
    bool IsKeyHeld(uint32_t key) const override {
        const Input::InputPf* input = Input::InputPf::GetPlatformInstance();
        return input != nullptr && input->IsKeyDown(key);
    }
    bool UsesKeyboard(uint32_t pad) const override { return Input::IsPlayerUsingKeyboard(static_cast<int32_t>(pad)); }
    void SetInputMode(uint32_t mode) override {
        if (!Input::IsInitialized()) return;
        Input::SetInputMode(mode);
        const Input::InputPf* input = Input::InputPf::GetPlatformInstance();
        for (uint32_t key = 0; input != nullptr && key < kKeyCount; ++key) heldAtChange_[key] = input->IsKeyDown(key);
    }

private:
    static constexpr uint32_t kKeyCount = 256;

    bool HoldsKeysFromLastMode() const {
        if (heldAtChange_.none()) return false;
        const Input::InputPf* input = Input::InputPf::GetPlatformInstance();
        for (uint32_t key = 0; key < kKeyCount; ++key) {
            if (heldAtChange_[key] && (input == nullptr || !input->IsKeyDown(key))) heldAtChange_[key] = false;
        }
        return heldAtChange_.any();
    }

    mutable std::bitset<kKeyCount> heldAtChange_;
};

// The replay store of the program's save file, open while a menu screen lists the replays.
class ProgramMenuReplayStore final : public ui::MenuReplayStore {
public:
    ProgramMenuReplayStore() : store_(ProgramReplayStorePath().c_str()) {}
    [[nodiscard]] bool IsOpen() const { return store_.IsOpen(); }
    [[nodiscard]] const std::string& GetError() const { return store_.GetError(); }
    void Update() override { store_.Update(); }

private:
    OpenReplayStore store_;
};

// One store is open at a time: while one is, the screen uses it.
std::unique_ptr<ui::MenuReplayStore> OpenProgramMenuReplayStore() {
    if (ExtSaveDataUtility::GetInstance() != nullptr) return nullptr;
    auto store = std::make_unique<ProgramMenuReplayStore>();
    if (store->IsOpen()) return store;
    std::fprintf(stderr, "menus: the replay store cannot be used: %s\n", store->GetError().c_str());
    return nullptr;
}

constexpr uint8_t kMinutesPerHour = 60;
constexpr uint8_t kHoursPerDay = 24;

}  // namespace

MenuMatch::MenuMatch(uint32_t firstSeed)
    : previousStoreOpener_(ui::OutgameContext::Current().openMenuReplayStore), player_(*this, firstSeed) {
    ui::OutgameContext::Current().openMenuReplayStore = &OpenProgramMenuReplayStore;
}

MenuMatch::~MenuMatch() {
    auto& opener = ui::OutgameContext::Current().openMenuReplayStore;
    if (opener == &OpenProgramMenuReplayStore) opener = previousStoreOpener_;
}

uint32_t MenuMatch::HoldFrameFromEnvironment() {
    const char* text = std::getenv(kHoldVariable);
    if (text == nullptr || *text == '\0') return 0;
    uint32_t frames = 0;
    if (!HeadlessRunLimit::ParseFrameCount(text, &frames)) {
        std::fprintf(stderr, "%s: \"%s\" is not a frame count; matches are played out.\n", kHoldVariable, text);
        return 0;
    }
    return frames;
}

MenuMatch::ReplayWindowAsk MenuMatch::GetReplayWindowAsk() const {
    using Window = ui::ReplayDlg::ReplaySaveDialog;
    Gumo::P2P::HeadlessMatch* match = player_.GetMatch();
    if (match == nullptr) return ReplayWindowAsk::kNone;
    const auto* port = dynamic_cast<const ui::ReplayDlg::ReplaySaveDialogPort*>(match->GetContext().replaySaveDialog.get());
    const Window* window = port != nullptr ? port->GetWindow() : nullptr;
    if (window == nullptr || window->GetState() != Window::kStateInput) return ReplayWindowAsk::kNone;
    if (window->GetMode() == Window::kModeOk) return ReplayWindowAsk::kNotice;
    const bool question = window->GetMode() == Window::kModeYesNo || window->GetMode() == Window::kModeNoYes;
    return question ? ReplayWindowAsk::kQuestion : ReplayWindowAsk::kNone;
}

std::unique_ptr<Gumo::P2P::ScreenInput> MakeInputLayerPeople() { return std::make_unique<InputLayerPeople>(); }

std::unique_ptr<Gumo::P2P::ScreenInput> MenuMatch::MakePeople() { return MakeInputLayerPeople(); }

Gumo::P2P::MatchPartMakers MenuMatch::GetPartMakers() {
    RegisterMatchParts();
    return MatchPartMakers();
}

MatchRecorder* MenuMatch::OpenMatchRecords() {
    records_ = std::make_unique<PlayRecordSaver>();
    store_ = std::make_unique<OpenReplayStore>(ProgramReplayStorePath().c_str());
    if (!store_->IsOpen()) std::fprintf(stderr, "match: the replay store cannot be used: %s\n", store_->GetError().c_str());
    return records_->GetRecorder();
}

bool MenuMatch::IsWatchingReplay() const {
    const Gumo::P2P::HeadlessMatch* match = player_.GetMatch();
    return match != nullptr && match->GetScene() != nullptr && match->GetScene()->GetReplayPlayer() != nullptr;
}

void MenuMatch::StampReplaysFrom(const Gumo::Replay::ReplayStamp& first) {
    fixedStamps_ = true;
    nextStamp_ = first;
}

void MenuMatch::StepReplayStore() {
    if (fixedStamps_) StampReplay();
    if (store_ != nullptr) store_->Update();
}

// Each match's record is stamped once, before it can be finalised.
void MenuMatch::StampReplay() {
    Gumo::P2P::HeadlessMatch* match = player_.GetMatch();
    Gumo::Replay::Record* record = match != nullptr && match->GetScene() != nullptr ? match->GetScene()->GetReplayRecord() : nullptr;
    if (record == nullptr || record == stampedRecord_) return;
    stampedRecord_ = record;
    record->SetFixedStamp(nextStamp_);
    ++nextStamp_.millisecondClock;
    ++nextStamp_.randomValue;
    nextStamp_.minute = static_cast<uint8_t>((nextStamp_.minute + 1) % kMinutesPerHour);
    if (nextStamp_.minute == 0) nextStamp_.hour = static_cast<uint8_t>((nextStamp_.hour + 1) % kHoursPerDay);
}

// Says where the people's save put the replay.
void MenuMatch::OnReplaySaved() {
    if (store_ == nullptr) return;
    if (store_->HasWriteFailed()) {
        std::printf("the replay was not saved: cannot write %s\n", ProgramReplayStorePath().c_str());
    } else {
        std::printf("replay saved in slot %u of the replay store in %s\n", store_->GetSavedSlot(),
                    ProgramReplayStorePath().c_str());
    }
    std::fflush(stdout);
}

// Says when the play records the match changed have gone into the save, or could not.
void MenuMatch::SaveResults(bool retryFailed) {
    if (records_ == nullptr) return;
    const PlayRecordSaver::Outcome outcome = records_->SaveChanged(retryFailed);
    if (outcome == PlayRecordSaver::Outcome::kUnchanged) return;
    if (outcome == PlayRecordSaver::Outcome::kSaved) {
        std::printf("match: play records saved\n");
    } else {
        std::printf("match: the play records were not saved: %s\n", records_->GetError().c_str());
    }
    std::fflush(stdout);
}

void MenuMatch::RunOutReplayStore() {
    if (store_ != nullptr) store_->RunOut();
}

void MenuMatch::CloseMatchRecords() {
    records_.reset();
    store_.reset();
    // The next match's record may take the same memory.
    stampedRecord_ = nullptr;
}

}  // namespace app
