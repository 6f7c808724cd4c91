#include "src/overlay/mydata/mydata_shop.h"

#include <iterator>
#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/mydata/mydata_top.h"
#include "src/overlay/mydata/mydata_screen_layers.h"
#include "src/overlay/mydata/mydata_shop_items.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/topmenu/object_menu_screen.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;

constexpr uint8_t kShopPriority = 40;
// The shop's layout is packed with the player-data menu's.
constexpr const char* kShopProject = "ui_shop";
constexpr const char* kShopScene = "ui_shop";
constexpr const char* kShopTabTitle = "sysf_tab_base";
constexpr const char* kShopPopupHelp = "sysf_popup_help";
constexpr uint32_t kShopBackground = 3;

constexpr const char* kShopActions[action::kCount] = {"MenuAdvance", "MenuBack", nullptr,    "MenuUp",
                                                      "MenuDown",    "MenuLeft", "MenuRight"};

using ShopLayer = MydataScreenLayer;
constexpr ShopLayer kShopLayers[] = {
    {"shop_back", true},   {"setting_panel", true}, {"setting_pts", true}, {"info_panel", true},
    {"tab_Shop0", false},  {"tab_Shop1", false},    {"tab_Shop2", false},  {"tab_Shop3", false},
    {"tab_Shop4", false},  {"window_popup", false},
};
static_assert(std::size(kShopLayers) == 10);

const rk::game::GameObjectClass kShopClass("MydataShopObject", sizeof(MydataShopObject), &MydataShopObject::Create);

MydataDirection ShopDirection(uint32_t slot) {
    switch (slot) {
        case action::kUp: return MydataDirection::kUp;
        case action::kDown: return MydataDirection::kDown;
        case action::kLeft: return MydataDirection::kLeft;
        default: return MydataDirection::kRight;
    }
}

CommonMenuTask* CreateShopScreen(TaskBase* parent, rk::game::GameManager* manager, uint32_t /*id*/,
                                 const MenuScreenSetup& /*setup*/) {
    return AddMydataScreen(parent, manager, &MydataShopObject::Create);
}

}  // namespace

rk::game::GameObject* MydataShopObject::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) MydataShopObject(allocator);
}

const rk::game::GameObjectClass* MydataShopObject::GetStaticClass() { return &kShopClass; }

MydataShopObject::MydataShopObject(qel::fnd::IAllocator* allocator) : TopMenuScreen(allocator, false) {}

// A network error pending as the screen goes ends the player-data area's broadcast hold.
MydataShopObject::~MydataShopObject() {
    (void)MydataMenuTask::ReleaseBroadcastManagerOnError(false);
    StopScreenSounds(sounds_);
}

void MydataShopObject::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    MsgMenuBgDrawBg background(kShopBackground);
    SendToLayer(background);
    input_ = layers::MakeInput(this, kShopActions, action::kCount, true);
    sprite_ = layers::MakeSprite(this, kShopProject, kShopPriority);
    MakeMydataScreenLayers(sprite_, kShopScene, kShopLayers, layers_);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    layers::Play(FindLayer("shop_back"), "in");
    if (record_ == nullptr) {
        record_ = GetPrimarySaveMain();
        write_ = &MydataOptionTab::KeyConfigPadPreset::WriteMainRecord;
    }
    if (record_ == nullptr) {
        emptyRecord_ = std::make_unique<SaveMainBlock>();
        record_ = emptyRecord_.get();
        write_ = nullptr;
    }
    tab_ = std::make_unique<MydataShop_Tab>(state_, *this, *record_);
    popup_ = std::make_unique<MydataShop_Popup>(*this);
    tab_->Enter(0);
    SetText(kShopTabTitle, tab_->TitleKey());
    ShowPoints();
}

void MydataShopObject::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Step(layers::PressedSlots(input_));
}

void MydataShopObject::Step(uint32_t pressedSlots) {
    const Keys keys = TakeKeys(pressedSlots);
    if (leaving_) return;
    if (popup_->IsOpen()) StepPopup(keys, pressedSlots);
    else if (state_.tabRow) StepTabRow(keys, pressedSlots);
    else StepItems(keys, pressedSlots);
    if (leaving_) return;
    if (state_.backRequest) {
        state_.backRequest = false;
        state_.tabRow = true;
        tab_->Unfocus();
    }
    if (!popup_->IsOpen() && state_.pendingPopup != ShopScreenState::kNoPopup) {
        const int32_t kind = state_.pendingPopup;
        state_.pendingPopup = ShopScreenState::kNoPopup;
        OpenPopup(kind);
    }
}

void MydataShopObject::StepTabRow(const Keys& keys, uint32_t pressedSlots) {
    if (keys.back) {
        Leave();
        return;
    }
    const bool down = action::Pressed(pressedSlots, action::kDown);
    if (keys.decide || down) {
        Cue(keys.decide ? kCueDecide : kCueCursor);
        state_.tabRow = false;
        tab_->Focus();
        return;
    }
    if (action::Pressed(pressedSlots, action::kRight)) SwitchTab(1);
    else if (action::Pressed(pressedSlots, action::kLeft)) SwitchTab(-1);
}

void MydataShopObject::StepItems(const Keys& keys, uint32_t pressedSlots) {
    if (keys.back) {
        Cue(kCueCancel);
        state_.tabRow = true;
        tab_->Unfocus();
        return;
    }
    if (keys.decide) {
        tab_->Decide();
        return;
    }
    (void)MoveFocusByArrows(pressedSlots, [this](uint32_t slot) {
        const int32_t next = tab_->Neighbour(state_.cursor, ShopDirection(slot));
        if (next < 0 || !tab_->SetCursor(next)) return false;
        Cue(kCueCursor);
        return true;
    });
}

void MydataShopObject::StepPopup(const Keys& keys, uint32_t pressedSlots) {
    if (keys.decide) popup_->Decide();
    else if (keys.back) popup_->Cancel();
    else if (action::Pressed(pressedSlots, action::kLeft) || action::Pressed(pressedSlots, action::kRight)) {
        popup_->MoveCursor();
    }
    if (popup_->Update()) ClosePopup();
}

void MydataShopObject::SwitchTab(int32_t step) {
    tab_->Leave();
    const int32_t next = (tab_->GetKind() + ShopItems::kTabCount + step) % ShopItems::kTabCount;
    state_.cursor = 0;
    tab_->Enter(next);
    SetText(kShopTabTitle, tab_->TitleKey());
    Cue(kCueCursor);
}

// The words go into the window before it opens: the question names the item and its price.
void MydataShopObject::OpenPopup(int32_t kind) {
    const int32_t tab = tab_->GetKind();
    const int32_t item = state_.cursor;
    switch (kind) {
        case kShopConfirm:
            SetTextVariable(kShopPopupHelp, "shop_price", std::to_string(ShopItems::Price(tab, item)));
            if (tab >= 3) SetTextVariableKey(kShopPopupHelp, "playericon_label", ShopItems::NameKey(tab, item).c_str());
            SetText(kShopPopupHelp, ShopItems::ConfirmKey(tab, item).c_str());
            break;
        case kShopObtained: SetText(kShopPopupHelp, ShopItems::ObtainedKey(tab)); break;
        default: SetText(kShopPopupHelp, "mydata_other_popup_help00"); break;
    }
    popup_->Enter(kind, item);
}

// Yes to the question buys the item, if the points still cover it.
void MydataShopObject::ClosePopup() {
    if (popup_->GetKind() != kShopConfirm || popup_->GetAnswer() != MydataShop_Popup::kButtonYes) return;
    if (ShopItems::Buy(*record_, tab_->GetKind(), popup_->GetItem())) {
        state_.dirty = true;
        state_.pendingPopup = kShopObtained;
        tab_->ShowSoldMarks();
        (void)tab_->SetCursor(popup_->GetItem());
        ShowPoints();
    } else {
        state_.pendingPopup = kShopShortOfPoints;
    }
}

void MydataShopObject::ShowPoints() {
    SetTextVariable("sysf_points", "shop_points", std::to_string(ShopItems::Points(*record_)));
    SetText("sysf_points", "mydata_shop_points");
}

// Purchases go to the save at once when the shop is left; leaving without one writes nothing.
void MydataShopObject::Leave() {
    leaving_ = true;
    Cue(kCueCancel);
    tab_->Leave();
    if (state_.dirty && write_ != nullptr) (void)write_(record_);
    state_.dirty = false;
    MainMenuSeq::RequestScreen(MainMenuSeq::kScreenBack);
}

// The goods take keys only; pointer hits on them are not laid out.
void MydataShopObject::HandlePointer(uint32_t /*messageId*/, uint32_t /*shape*/) {}

rk::ui::LayerController* MydataShopObject::FindLayer(const char* name) const {
    return FindMydataScreenLayer(kShopLayers, layers_, name);
}

void MydataShopObject::SetText(const char* element, const char* key) { layers::SetText(composition_, element, key); }

void MydataShopObject::SetLiteral(const char* element, std::string_view text) {
    layers::SetLiteralPreferIn(composition_, {}, element, text);
}

void MydataShopObject::SetTextVariable(const char* element, const char* variable, std::string_view value) {
    SetMydataTextVariable(composition_, element, variable, value);
}

void MydataShopObject::SetTextVariableKey(const char* element, const char* variable, const char* key) {
    SetMydataTextVariableKey(composition_, element, variable, key);
}

void MydataShopObject::SetCastVisible(const char* layer, const char* cast, bool visible) {
    layers::SetCastVisible(FindLayer(layer), cast, visible);
}

void MydataShopObject::SetCastPattern(const char* layer, const char* cast, int32_t pattern) {
    if (rk::ui::LayerController* controller = FindLayer(layer)) (void)controller->SetCastCropIndex(cast, 0, pattern);
}

void MydataShopObject::SetLayerVisible(const char* layer, bool visible) { layers::SetVisible(FindLayer(layer), visible); }

void MydataShopObject::Play(const char* layer, const char* animation) { layers::Play(FindLayer(layer), animation); }

void MydataShopObject::Cue(const char* cue) { (void)PlayMenuCue(sounds_, cue); }

void RegisterShopScreen() { (void)MainMenuSeq::SetScreenCreator(MydataShopObject::kMenuId, &CreateShopScreen); }

}  // namespace app::ui
