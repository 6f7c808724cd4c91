#include "src/ui/popup/replay_save_dialog_port.h"

#include "engine/framework/game/game_manager.h"
#include "src/ui/popup/replay_save_dialog.h"

namespace app::ui::ReplayDlg {

ReplaySaveDialogPort::ReplaySaveDialogPort(rk::game::GameManager* manager) {
    if (manager == nullptr) return;
    auto* window = static_cast<ReplaySaveDialog*>(ReplaySaveDialog::Create(manager->GetAllocator()));
    if (window == nullptr) return;
    manager->AddGameObject(window);
    window_ = rk::game::GameObjectHandle(window);
}

ReplaySaveDialogPort::~ReplaySaveDialogPort() {
    if (ReplaySaveDialog* window = GetWindow()) window->Kill();
}

std::unique_ptr<Gumo::Replay::SaveDialog> ReplaySaveDialogPort::Make(rk::game::GameManager* game) {
    return std::make_unique<ReplaySaveDialogPort>(game);
}

uint32_t ReplaySaveDialogPort::ModeOf(Kind kind) {
    switch (kind) {
        case Kind::kSizeOver:
        case Kind::kWrite:
        case Kind::kOverwrite:
            return ReplaySaveDialog::kModeYesNo;
        case Kind::kWriting:
        case Kind::kDelete:
            return ReplaySaveDialog::kModeBusy;
        case Kind::kSaved:
        case Kind::kWrittenYours:
        case Kind::kWrittenOthers:
        case Kind::kOver:
            return ReplaySaveDialog::kModeOk;
    }
    return ReplaySaveDialog::kModeOk;
}

ReplaySaveDialog* ReplaySaveDialogPort::GetWindow() const {
    return static_cast<ReplaySaveDialog*>(window_.Get());
}

void ReplaySaveDialogPort::ShowPending() const {
    ReplaySaveDialog* window = GetWindow();
    if (!hasPending_ || window == nullptr || !window->IsReady() || !window->IsIdle()) return;
    hasPending_ = false;
    if (!window->Open(static_cast<int32_t>(pending_.kind), ModeOf(pending_.kind), pending_.count, pending_.limit)) return;
    window->Show();
    shown_ = true;
}

void ReplaySaveDialogPort::Open(Kind kind, uint32_t count, uint32_t limit) {
    agreeing_.Open(kind, count, limit);
    pending_ = Request{kind, count, limit};
    hasPending_ = true;
    shown_ = false;
    ShowPending();
}

void ReplaySaveDialogPort::Close() {
    agreeing_.Close();
    hasPending_ = false;
    shown_ = false;
    ReplaySaveDialog* window = GetWindow();
    if (window != nullptr && window->IsBusy()) window->RequestClose();
}

bool ReplaySaveDialogPort::IsIdle() const {
    ShowPending();
    const ReplaySaveDialog* window = GetWindow();
    if (window == nullptr) return agreeing_.IsIdle();
    if (hasPending_) return false;
    const uint32_t state = window->GetState();
    return state == ReplaySaveDialog::kStateIdle || state == ReplaySaveDialog::kStateInput ||
           state == ReplaySaveDialog::kStateWaiting;
}

Gumo::Replay::SaveDialog::Answer ReplaySaveDialogPort::GetAnswer() const {
    ShowPending();
    const ReplaySaveDialog* window = GetWindow();
    if (window == nullptr) return agreeing_.GetAnswer();
    if (!shown_ || !window->IsFinished() || !window->IsIdle()) return Answer::kNone;
    switch (window->GetChosenButton()) {
        case ReplaySaveDialog::kCursorYes: return Answer::kYes;
        case ReplaySaveDialog::kCursorNo: return Answer::kNo;
        case ReplaySaveDialog::kCursorOk: return Answer::kClose;
        default: return Answer::kNone;
    }
}

}  // namespace app::ui::ReplayDlg
