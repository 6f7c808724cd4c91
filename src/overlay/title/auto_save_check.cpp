#include "src/overlay/title/auto_save_check.h"

#include <cstdio>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/network/league/network_invite_checker_task.h"
#include "src/overlay/title/title_flow_rules.h"
#include "src/ui/outgameobject/ui_auto_save_check_dialog.h"

namespace {

constexpr uint8_t kAutoSaveScreen = 0;
constexpr uint8_t kAutoSaveSecondScreen = 1;
constexpr uint16_t kAutoSaveWhite555 = 32767;

// The notice's window, added to the game; null without a game or when it cannot be made.
rk::game::GameObject* MakeDialog(rk::game::GameManager* manager) {
    rk::game::GameManager* game = manager != nullptr ? manager : rk::game::GameManager::GetInstance();
    if (game == nullptr) return nullptr;
    rk::game::GameObject* dialog = rk::game::GameObjectClass::Instantiate(app::ui::UIAutoSaveCheckDialog::GetStaticClass());
    if (dialog != nullptr) game->AddGameObject(dialog);
    return dialog;
}

}  // namespace

AutoSaveCheck::AutoSaveCheck(TaskBase* parent, rk::game::GameManager* manager, const LobbyArgument* lobby)
    : TaskBase(kGroup, parent), lobby_(lobby), dialog_(MakeDialog(manager)) {
    GetSessionTitleState()->word |= TitleFlow::kAutoSaveNoticeShown;
    if (rk::game::GameObject* dialog = dialog_.Get()) AddChildObject(this, dialog);
    ScreenFade::SetFadeColor(kAutoSaveScreen, kAutoSaveWhite555);
    ScreenFade::SetFadeColor(kAutoSaveSecondScreen, kAutoSaveWhite555);
}

app::ui::UIAutoSaveCheckDialog* AutoSaveCheck::GetDialog() const {
    return static_cast<app::ui::UIAutoSaveCheckDialog*>(dialog_.Get());
}

void AutoSaveCheck::HandLobbyOn() {
    if (lobby_ == nullptr) return;
    const TitleFlow::LobbyRequest request = TitleFlow::ParseConnectLobbyArgument(lobby_->commandLine);
    if (!request.error.empty()) std::fprintf(stderr, "%s: no lobby is joined\n", request.error.c_str());
    if (!request.requested || lobby_->join == nullptr) return;
    if (!lobby_->join(request.lobbyId, 0, lobby_->context)) {
        std::fprintf(stderr, "+connect_lobby: the request to join lobby %llu was not taken\n",
                     static_cast<unsigned long long>(request.lobbyId));
    }
}

void AutoSaveCheck::Update() {
    app::ui::UIAutoSaveCheckDialog* dialog = GetDialog();
    if (dialog == nullptr || dialog->GetScenePlayer() == nullptr) return;
    if (app::net::NetworkInviteCheckerTask::IsAccepting()) {
        if (ScreenFade::StepToBlack(kAutoSaveScreen, kFadeFrames)) Kill(this);
        return;
    }
    switch (state_) {
        case kStateFadeIn:
            if (!ScreenFade::StepToNormal(kAutoSaveScreen, kFadeFrames)) return;
            dialog->Open();
            state_ = kStateOpening;
            return;
        case kStateOpening:
            if (!dialog->IsWindowAnimationEnded()) return;
            dialog->PlayLoop();
            frame_ = 0;
            state_ = kStateHold;
            return;
        case kStateHold:
            if (++frame_ >= kHoldFrames) state_ = kStateClose;
            return;
        case kStateClose:
            dialog->PlayOut();
            state_ = kStateClosing;
            return;
        case kStateClosing:
            if (!dialog->IsWindowAnimationEnded()) return;
            dialog->Close();
            state_ = kStateFadeOut;
            return;
        case kStateFadeOut:
            if (ScreenFade::StepToWhite(kAutoSaveScreen, kFadeFrames)) state_ = kStateLobby;
            return;
        case kStateLobby:
            HandLobbyOn();
            state_ = kStateLeave;
            return;
        case kStateLeave:
            SceneSequence::ChangeSceneUnwind(nextScene_);
            return;
        default: return;
    }
}

TaskBase* CreateAutoSaveCheck(TaskBase* parent, rk::game::GameManager* manager) {
    return new AutoSaveCheck(parent, manager);
}
