#include "src/overlay/internet_menu/alert_popup.h"

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/topmenu/top_menu_screen.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

const rk::game::GameObjectClass kAlertPopupClass("AlertPopup", sizeof(AlertPopup), nullptr);

}  // namespace

rk::game::GameObject* AlertPopup::Create(qel::fnd::IAllocator* allocator, const char* textKey) {
    return new (allocator) AlertPopup(allocator, textKey);
}

const rk::game::GameObjectClass* AlertPopup::GetStaticClass() { return &kAlertPopupClass; }

AlertPopup::AlertPopup(qel::fnd::IAllocator* allocator, const char* textKey)
    : rk::game::GameObject(allocator), textKey_(textKey != nullptr ? textKey : "") {
    SetLayer(TopMenuScreen::kLayer);
    // Without an update phase of its own the game never steps the pop-up.
    SetOwnPhaseMask(kMenuUpdatePhase);
}

void AlertPopup::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kProject, kDrawPriority);
    window_ = layers::MakeLayer(sprite_, kScene, kWindowLayer, 0, true);
    rk::ui::GOCUIComposition* composition = layers::MakeComposition(this, sprite_);
    if (!textKey_.empty()) layers::SetText(composition, "sysf_popup_help", textKey_.c_str());
    if (composition != nullptr) composition->StartElements();
    layers::Play(window_, "in");
    phase_ = Phase::kOpening;
}

void AlertPopup::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { Step(); }

void AlertPopup::Step() {
    switch (phase_) {
        case Phase::kOpening:
            if (!layers::IsEnded(window_)) return;
            layers::Play(window_, "loop");
            phase_ = Phase::kOpen;
            return;
        case Phase::kClosing:
            if (!layers::IsEnded(window_)) return;
            layers::SetVisible(window_, false);
            phase_ = Phase::kClosed;
            return;
        case Phase::kOpen:
        case Phase::kClosed:
            return;
    }
}

void AlertPopup::Close() {
    if (!IsOpen()) return;
    layers::Play(window_, "out");
    phase_ = Phase::kClosing;
}

}  // namespace app::ui
