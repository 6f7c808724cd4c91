#include "src/ui/outgameobject/watching_list_controller.h"

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace Game {
namespace {

namespace layers = app::ui::menu_layers;
using Disp = app::ui::SpectatorListDisp;

const rk::game::GameObjectClass kSpectatorListClass("SpectatorListController", sizeof(SpectatorListController),
                                                    &SpectatorListController::Create);

}  // namespace

rk::game::GameObject* SpectatorListController::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) SpectatorListController(allocator);
}

const rk::game::GameObjectClass* SpectatorListController::GetStaticClass() { return &kSpectatorListClass; }

SpectatorListController::SpectatorListController(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(kObjectLayer);
}

SpectatorListController::~SpectatorListController() = default;

void SpectatorListController::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, Disp::kProject, kDrawPriority);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    display_ = std::make_unique<Disp>(sprite_, composition_, port_, true);
}

void SpectatorListController::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    if (port_ == nullptr || !port_->IsMatchOpen()) return;
    if (display_ != nullptr) display_->Update();
    if (port_->IsPlaying()) {
        if ((port_->ReadRepeatButtons() & kStartButton) != 0) Toggle();
        return;
    }
    if (hideRequested_ == 0) return;
    if (shown_ != 0 && display_ != nullptr && display_->GetState() == Disp::kStateShown) {
        display_->PlayOut();
        shown_ = 0;
    }
    hideRequested_ = 0;
}

// A hidden list comes in; a shown one goes out. One that is still coming in stays.
void SpectatorListController::Toggle() {
    if (display_ == nullptr) return;
    if (display_->GetState() == Disp::kStateHidden) {
        display_->PlayIn();
        PlaySound(kOpenSound);
        shown_ = 1;
    }
    if (display_->GetState() == Disp::kStateShown) {
        display_->PlayOut();
        PlaySound(kCloseSound);
        shown_ = 0;
    }
}

void SpectatorListController::PlaySound(uint32_t sound) {
    if (port_->IsMatchSoundEnabled()) port_->PlaySystemSound(sound);
}

}  // namespace Game
