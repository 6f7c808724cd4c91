#include "src/overlay/title/auto_save_check.h"

#include <cstdio>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/network/league/network_invite_checker_task.h"
#include "src/overlay/title/title_flow_rules.h"
#include "src/ui/ui_auto_save_check_dialog.h"

namespace {

constexpr uint8_t kAutoSaveScreen = 0;
constexpr uint8_t kAutoSaveSecondScreen = 1;
constexpr uint16_t kAutoSaveWhite555 = 32767;

const AutoSaveCheck::LobbyArgument* g_lobbyArgument = nullptr;

}  // namespace

void AutoSaveCheck::SetLobbyArgument(const LobbyArgument* argument) { g_lobbyArgument = argument; }

AutoSaveCheck::AutoSaveCheck(TaskBase* parent, rk::game::GameManager* manager) : TaskBase(kGroup, parent) {
    GetSessionTitleState()->word |= TitleFlow::kAutoSaveNoticeShown;
    rk::game::GameManager* game = manager != nullptr ? manager : rk::game::GameManager::GetInstance();
    if (game != nullptr) {
        if (rk::game::GameObject* dialog = rk::game::GameObjectClass::Instantiate(app::ui::UIAutoSaveCheckDialog::GetStaticClass())) {
            game->AddGameObject(dialog);
            dialog_ = rk::game::GameObjectHandle(dialog);
            AddChildObject(this, dialog);
        }
    }
    ScreenFade::SetFadeColor(kAutoSaveScreen, kAutoSaveWhite555);
    ScreenFade::SetFadeColor(kAutoSaveSecondScreen, kAutoSaveWhite555);
}

app::ui::UIAutoSaveCheckDialog* AutoSaveCheck::GetDialog() const {
    return static_cast<app::ui::UIAutoSaveCheckDialog*>(dialog_.Get());
}

void AutoSaveCheck::HandLobbyOn() {
    if (g_lobbyArgument == nullptr) return;
    const TitleFlow::LobbyRequest request = TitleFlow::ParseConnectLobbyArgument(g_lobbyArgument->commandLine);
    if (!request.error.empty()) std::fprintf(stderr, "%s: no lobby is joined\n", request.error.c_str());
    if (!request.requested || g_lobbyArgument->join == nullptr) return;
    if (!g_lobbyArgument->join(request.lobbyId, 0, g_lobbyArgument->context)) {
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
