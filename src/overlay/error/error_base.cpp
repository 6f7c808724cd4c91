#include "src/overlay/error/error_base.h"

#include <memory>

#include "engine/framework/game/game_manager.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/sound/sound_front_end.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/outgameobject/orvanite_scene_player.h"

namespace app::ui {
namespace {

constexpr const char* kOkText = "window_OK";
constexpr const char* kDecideSound = "se_sys02_decide";
constexpr uint32_t kMusicSlot = 0;
constexpr uint32_t kMusicFadeFrames = 0;
constexpr const char* kOkButtonCasts[] = {"ok_button_shadow", "ok_button_outline", "ok_button_panel"};
constexpr TitleItemRecord kOkItem{ErrorBase::kButtonLayer};
constexpr NavigationTable kOkNavigation{&kOkItem, 1};

rk::ui::UITextElement* FindText(const OrvaniteScenePlayer* player, const char* name) {
    rk::ui::GOCUIComposition* composition = player != nullptr ? player->GetComposition() : nullptr;
    return composition != nullptr ? dynamic_cast<rk::ui::UITextElement*>(composition->FindElement(name)) : nullptr;
}

}  // namespace

ErrorBase::ErrorBase(qel::fnd::IAllocator* allocator) : OutgameObject(allocator) {}

ErrorBase::~ErrorBase() { SetHitTestPlayer(nullptr); }

void ErrorBase::OnAddedToGame(rk::game::GameManager* manager) {
    OutgameObject::OnAddedToGame(manager);
    if (manager != nullptr) {
        auto* background = new (GetAllocator()) MenuBg(GetAllocator());
        background->SetBackground(kMenuBackgroundIndex);
        manager->AddGameObject(background);
        AddChild(background);
        background_ = rk::game::GameObjectHandle(background);
    }
    auto player = std::make_unique<OrvaniteScenePlayer>(this, rk::ui::GetProjectResource(kProject), kProject, false);
    player->SetDrawPriority(kDrawPriority);
    SetHitTestPlayer(player.get());
    SetScenePlayer(std::move(player));
    PlayIn();
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) {
        sound->SetBgm(kMusicSlot, kMenuMusicCue);
        (void)sound->PlayBgm(kMusicSlot, kMusicFadeFrames);
    }
    for (const char* name : {"sysf_btn_deco", "sysf_btn_base"}) {
        if (rk::ui::UITextElement* text = FindText(GetScenePlayer(), name)) text->SetText(kOkText);
    }
    SetItemTable(&kOkNavigation);
    SetupSceneLayers(kProject);
    SetState(kStateFadeInToInput);
}

int32_t ErrorBase::HitTestItem(uint32_t x, uint32_t y) {
    if (!okEnabled_) return kPointerCodeNone;
    return HitTestItems(x, y, GetScenePlayer(), static_cast<int32_t>(GetCachedLayers().size()), &kOkItem, 1) == 0
               ? kPointerCodeDecide
               : kPointerCodeNone;
}

void ErrorBase::OnDecide(int32_t /*cursor*/) {
    if (!okEnabled_) return;
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) (void)sound->PlaySeByName(kDecideSound);
    if (OrvaniteScenePlayer* player = GetScenePlayer()) {
        if (rk::ui::LayerController* button = player->GetLayerController(kButtonLayer)) (void)button->PlayAnimation("press");
    }
    okPressed_ = true;
}

bool ErrorBase::ArePlayersReady() const {
    const OrvaniteScenePlayer* player = GetScenePlayer();
    return player != nullptr;
}

void ErrorBase::SetMessage(const char* key) {
    message_ = key;
    if (rk::ui::UITextElement* text = FindText(GetScenePlayer(), kHelpCast); text != nullptr && key != nullptr) {
        text->SetText(key);
    }
}

void ErrorBase::SetOkEnabled(bool enabled) {
    okEnabled_ = enabled;
    SetInputLocked(!enabled);
    rk::ui::LayerController* button =
        GetScenePlayer() != nullptr ? GetScenePlayer()->GetLayerController(kButtonLayer) : nullptr;
    if (!enabled) {
        if (button != nullptr) button->SetVisible(false);
        return;
    }
    results.decided = false;
    results.decidedByAction = false;
    SetState(kStateInput);
    if (button != nullptr) {
        button->SetVisible(true);
        (void)button->PlayAnimation("in");
    }
}

void ErrorBase::SetOkButtonVisible(bool visible) {
    rk::ui::LayerController* button =
        GetScenePlayer() != nullptr ? GetScenePlayer()->GetLayerController(kButtonLayer) : nullptr;
    if (button == nullptr) return;
    for (const char* cast : kOkButtonCasts) (void)button->SetCastVisible(cast, visible);
}

void ErrorBase::RequestClose(int32_t nextScene) {
    if (closeRequested_) return;
    if (nextScene >= 0) SetReturnScene(static_cast<uint32_t>(nextScene));
    SetState(kStateClose);
    closeRequested_ = true;
}

void ErrorBase::PlayOnBoth(const char* animation) {
    OrvaniteScenePlayer* player = GetScenePlayer();
    if (player == nullptr) return;
    for (const char* layer : {kButtonLayer, kWindowLayer}) {
        if (rk::ui::LayerController* controller = player->GetLayerController(layer)) {
            controller->SetVisible(true);
            (void)controller->PlayAnimation(animation);
        }
    }
}

// The loop follows the entry by itself, so that a loop asked for early never cuts it short.
void ErrorBase::PlayIn() {
    OrvaniteScenePlayer* player = GetScenePlayer();
    if (player == nullptr) return;
    for (const char* layer : {kButtonLayer, kWindowLayer}) {
        if (rk::ui::LayerController* controller = player->GetLayerController(layer)) {
            controller->SetVisible(true);
            controller->ClearQueue();
            controller->QueueAnimation("in");
            controller->QueueAnimation("loop");
            controller->PlayQueue();
        }
    }
}

void ErrorBase::PlayLoop() {
    OrvaniteScenePlayer* player = GetScenePlayer();
    if (player == nullptr) return;
    for (const char* layer : {kButtonLayer, kWindowLayer}) {
        rk::ui::LayerController* controller = player->GetLayerController(layer);
        if (controller != nullptr && controller->IsAnimationEnd() && !controller->IsCurrentAnimation("loop")) {
            (void)controller->PlayAnimation("loop");
        }
    }
}

void ErrorBase::PlayOut() {
    PlayOnBoth("out");
    if (rk::game::GameManager* manager = GetManager()) {
        MsgMenuBgChange change;
        manager->SendMessageToLayer(MenuBg::kObjectLayer, change);
    }
}

bool ErrorBase::HasEnded(const char* layer) const {
    const OrvaniteScenePlayer* player = GetScenePlayer();
    const rk::ui::LayerController* controller = player != nullptr ? player->GetLayerController(layer) : nullptr;
    return controller == nullptr || controller->IsAnimationEnd();
}

bool ErrorBase::AreOutAnimationsDone() const { return HasEnded(kButtonLayer) && HasEnded(kWindowLayer); }

bool ErrorBase::IsWindowAnimationDone() const { return HasEnded(kWindowLayer); }

}  // namespace app::ui
