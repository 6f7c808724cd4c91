#include "src/overlay/mydata/mydata_player.h"

#include <iterator>
#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/render/gfx/resource/res_texture.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/mydata/mydata_top.h"
#include "src/overlay/mydata/mydata_player_chara_tab.h"
#include "src/overlay/mydata/mydata_player_decorate_tab.h"
#include "src/overlay/mydata/mydata_player_icon_tab.h"
#include "src/overlay/mydata/mydata_screen_layers.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/topmenu/object_menu_screen.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;
using MydataPlayerTab::MydataPlayer_TabBase;

constexpr uint8_t kProfilePriority = 40;
// The profile's layout is packed with the player-data menu's.
constexpr const char* kProfileProject = "ui_player";
constexpr const char* kProfileScene = "ui_player";
constexpr const char* kProfileTabTitle = "sysf_tab_base";
// The heading over the screen and the tab plate, whose going out the screen waits for.
constexpr const char* kProfileHeading = "player_back";
constexpr const char* kProfileTabPlate = "setteing_panel";
// The shared menu background behind the player-data screens.
constexpr uint32_t kProfileBackground = 3;

constexpr const char* kProfileActions[MydataPlayerObject::kSlotCount] = {
    "MenuAdvance", "MenuBack", nullptr, "MenuUp", "MenuDown", "MenuLeft", "MenuRight", "MenuReleaseCard"};

using ProfileLayer = MydataScreenLayer;
// The screen's layers; a tab's own layer shows only while its tab does.
constexpr ProfileLayer kProfileLayers[] = {
    {"player_back", true}, {"setteing_panel", true}, {"message_window", true}, {"ok_panel", true},
    {"tab_Icon", false},   {"tab_Chara", false},     {"window_popup", false},  {"tab_Decorate", false},
    {"playericon_thumbnail", false}, {"mychara_thumbnail", false}, {"mydeco_thumbnail", false},
};
static_assert(std::size(kProfileLayers) == 11);

// The pointer's priorities: the pop-up's buttons before its backdrop, which is over the rest.
constexpr uint32_t kProfileScreenPriority = 0;
constexpr uint32_t kProfileBackdropPriority = 1;
constexpr uint32_t kProfileButtonPriority = 2;
constexpr const char* kProfilePopupLayer = "window_popup";
constexpr const char* kProfilePopupButtons[3] = {"button_no", "button_yes", "button_ok"};

const rk::game::GameObjectClass kProfileClass("MydataPlayerObject", sizeof(MydataPlayerObject),
                                              &MydataPlayerObject::Create);

std::string ProfileTabLayer(const MydataPlayer_TabBase& tab) {
    return std::string("tab_") + MydataPlayer_TabBase::TabWord(tab.GetIndex());
}

CommonMenuTask* CreateProfileScreen(TaskBase* parent, rk::game::GameManager* manager, uint32_t /*id*/,
                                    const MenuScreenSetup& /*setup*/) {
    return AddMydataScreen(parent, manager, &MydataPlayerObject::Create);
}

}  // namespace

rk::game::GameObject* MydataPlayerObject::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) MydataPlayerObject(allocator);
}

const rk::game::GameObjectClass* MydataPlayerObject::GetStaticClass() { return &kProfileClass; }

MydataPlayerObject::MydataPlayerObject(qel::fnd::IAllocator* allocator) : TopMenuScreen(allocator, false) {}

// A network error pending as the screen goes ends the player-data area's broadcast hold.
MydataPlayerObject::~MydataPlayerObject() {
    (void)MydataMenuTask::ReleaseBroadcastManagerOnError(false);
    StopScreenSounds(sounds_);
}

void MydataPlayerObject::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    MsgMenuBgDrawBg background(kProfileBackground);
    SendToLayer(background);
    input_ = layers::MakeInput(this, kProfileActions, kSlotCount, true);
    sprite_ = layers::MakeSprite(this, kProfileProject, kProfilePriority);
    MakeMydataScreenLayers(sprite_, kProfileScene, kProfileLayers, layers_);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    layers::Play(FindLayer(kProfileHeading), "in");
    BuildTabs();
    GetCurrentTab().PlayTransition(true);
    BuildPointerItems();
}

// The screen always opens on the icon tab with the cursor on the tab row.
void MydataPlayerObject::BuildTabs() {
    if (store_ == nullptr) store_ = &programStore_;
    popup_ = std::make_unique<MydataPlayer_Popup>(*this, *store_);
    tabs_[0] = std::make_unique<MydataPlayerTab::MydataPlayer_IconTab>(state_, *this, *store_);
    tabs_[1] = std::make_unique<MydataPlayerTab::MydataPlayer_CharaTab>(state_, *this, *store_);
    tabs_[2] = std::make_unique<MydataPlayerTab::MydataPlayer_DecorateTab>(state_, *this, *store_);
    current_ = 0;
    ShowTab(true);
    GetCurrentTab().Enter();
}

// A tab's rows come in with it.
void MydataPlayerObject::ShowTab(bool shown) {
    const std::string layer = ProfileTabLayer(GetCurrentTab());
    SetLayerVisible(layer.c_str(), shown);
    if (!shown) return;
    Play(layer.c_str(), "in");
    SetText(kProfileTabTitle, MydataPlayer_TabBase::TitleKey(GetCurrentTab().GetIndex()));
}

void MydataPlayerObject::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Step(layers::PressedSlots(input_));
}

void MydataPlayerObject::Step(uint32_t pressedSlots) {
    const Keys keys = TakeKeys(pressedSlots);
    if (leaving_) {
        StepLeaving();
        return;
    }
    EnablePointerItems();
    if (popup_->IsOpen()) StepPopup(keys, pressedSlots);
    else if (state_.tabRow) StepTabRow(keys, pressedSlots);
    else StepRows(keys, pressedSlots);
    if (leaving_) return;
    if (state_.tabRowRequest) ReturnToTabRow();
    if (!popup_->IsOpen() && state_.pendingPopup != ProfileScreenState::kNoPopup) {
        const int32_t kind = state_.pendingPopup;
        state_.pendingPopup = ProfileScreenState::kNoPopup;
        OpenPopup(kind);
    }
}

void MydataPlayerObject::StepTabRow(const Keys& keys, uint32_t pressedSlots) {
    GetCurrentTab().Update(false, false);
    if (keys.back) {
        Leave();
        return;
    }
    const bool down = action::Pressed(pressedSlots, action::kDown);
    if (keys.decide || down) {
        Cue(keys.decide ? kCueDecide : kCueCursor);
        state_.tabRow = false;
        GetCurrentTab().Focus();
        return;
    }
    if (action::Pressed(pressedSlots, action::kRight)) SwitchTab(1);
    else if (action::Pressed(pressedSlots, action::kLeft)) SwitchTab(-1);
}

void MydataPlayerObject::StepRows(const Keys& keys, uint32_t pressedSlots) {
    MydataPlayer_TabBase& tab = GetCurrentTab();
    if (keys.back) {
        if (state_.changed) {
            state_.pendingPopup = kProfileDiscard;
            return;
        }
        Cue(kCueCancel);
        ReturnToTabRow();
        return;
    }
    if (keys.decide) {
        tab.OnAction(0);
        tab.Update(false, false);
        return;
    }
    // The reset asks first; a yes puts the tab's first values back and saves them.
    if (action::Pressed(pressedSlots, kSlotReset)) {
        state_.pendingPopup = kProfileReset;
        return;
    }
    const bool moved = MoveFocusByArrows(pressedSlots, [&](uint32_t slot) {
        if (slot != action::kUp && slot != action::kDown) return false;
        const int32_t next = tab.Neighbour(state_.cursor, slot == action::kDown, false);
        if (next < 0) return false;
        (void)tab.SetCursor(next);
        return true;
    });
    if (moved) return;
    tab.Update(action::Pressed(pressedSlots, action::kRight), action::Pressed(pressedSlots, action::kLeft));
}

void MydataPlayerObject::StepPopup(const Keys& keys, uint32_t pressedSlots) {
    if (keys.decide) popup_->Decide();
    else if (keys.back) popup_->Cancel();
    else if (action::Pressed(pressedSlots, action::kLeft) || action::Pressed(pressedSlots, action::kRight)) {
        popup_->MoveCursor();
    }
    if (popup_->Update()) ClosePopup();
}

void MydataPlayerObject::SwitchTab(int32_t step) {
    GetCurrentTab().Leave();
    ShowTab(false);
    current_ = (current_ + kTabCount + static_cast<uint32_t>(step)) % kTabCount;
    state_.cursor = 0;
    ShowTab(true);
    GetCurrentTab().Enter();
    Cue(kCueCursor);
}

void MydataPlayerObject::ReturnToTabRow() {
    state_.tabRowRequest = false;
    state_.tabRow = true;
    GetCurrentTab().Unfocus();
}

void MydataPlayerObject::OpenPopup(int32_t kind) {
    MydataPlayer_TabBase& tab = GetCurrentTab();
    tab.SaveCursor();
    popup_->Enter(kind);
    // The saving message is where the tab writes its values.
    if (kind == kProfileSaving) (void)tab.CommitValues();
}

void MydataPlayerObject::ClosePopup() {
    MydataPlayer_TabBase& tab = GetCurrentTab();
    const bool yes = popup_->GetAnswer() == MydataPlayer_Popup::kButtonYes;
    if (popup_->GetKind() == kProfileSaving && popup_->WriteFailed() && !state_.saveFailed) {
        state_.saveFailed = true;
        tab.OnWriteFailed();
    }
    tab.RestoreCursor();
    switch (popup_->GetKind()) {
        case kProfileDiscard:
            if (yes) {
                state_.tabRowRequest = true;
                Cue(kCueCancel);
            }
            break;
        case kProfileSaving:
            // A write that failed is said so, never reported as saved.
            state_.pendingPopup = state_.saveFailed ? kProfileSaveFailed : kProfileSaved;
            state_.saveFailed = false;
            break;
        case kProfileReset:
            if (yes) tab.OnAction(2);
            break;
        case kProfileDecorateConfirm:
            if (yes) state_.pendingPopup = kProfileSaving;
            break;
        default: break;
    }
    tab.Update(false, false);
}

// Everything shown goes out first; the screen is left once the tab plate has gone.
void MydataPlayerObject::Leave() {
    leaving_ = true;
    layers::SetColliderEnabled(collider_, false);
    Cue(kCueCancel);
    MydataPlayer_TabBase& tab = GetCurrentTab();
    tab.PlayTransition(false);
    tab.Close();
    Play(kProfileHeading, "out");
}

void MydataPlayerObject::StepLeaving() {
    if (left_ || !layers::IsEnded(FindLayer(kProfileTabPlate))) return;
    left_ = true;
    GetCurrentTab().Leave();
    MainMenuSeq::RequestScreen(MainMenuSeq::kScreenBack);
}

void MydataPlayerObject::AddPointerItem(const PointerItem& item, const char* layer, const char* cast,
                                        uint32_t priority) {
    PointerItem added = item;
    added.shape = AddMydataPointerShape(collider_, FindLayer(layer), cast, priority,
                                        static_cast<uint32_t>(pointerItems_.size()));
    pointerItems_.push_back(added);
}

// Every item is made once: the plate, each tab's rows with their arrows and its OK, and the
// pop-up's buttons and backdrop. Which of them take the pointer follows the screen.
void MydataPlayerObject::BuildPointerItems() {
    collider_ = layers::MakeCollider(this);
    layers::SetColliderEnabled(collider_, true);
    pointerItems_.clear();
    AddPointerItem({kPointerHeader, 0, -1, -1, nullptr}, "setteing_panel", "tab_on_panel_shadow", kProfileScreenPriority);
    for (uint32_t t = 0; t < kTabCount; ++t) {
        const MydataPlayer_TabBase& tab = *tabs_[t];
        const std::string layer = ProfileTabLayer(tab);
        const std::string word = MydataPlayer_TabBase::TabWord(tab.GetIndex());
        const auto index = static_cast<int32_t>(t);
        for (int32_t row = 0; row < tab.GetRowCount(); ++row) {
            const std::string suffix = word + "_" + std::to_string(row);
            AddPointerItem({kPointerItem, row, index, -1, nullptr}, layer.c_str(), ("row_" + suffix).c_str(),
                           kProfileScreenPriority);
            for (int32_t side = 0; side < 2; ++side) {
                AddPointerItem({kPointerArrow, side, index, row, nullptr}, layer.c_str(),
                               ((side == 0 ? "arrow_left_" : "arrow_right_") + suffix).c_str(), kProfileScreenPriority);
            }
        }
        AddPointerItem({kPointerItem, tab.GetOkItem(), index, -1, nullptr}, "ok_panel", "ok_panel_shadow",
                       kProfileScreenPriority);
    }
    for (int32_t button = 0; button < 3; ++button) {
        AddPointerItem({kPointerPopupButton, button, -1, -1, nullptr}, kProfilePopupLayer, kProfilePopupButtons[button],
                       kProfileButtonPriority);
    }
    AddPointerItem({kPointerPopupBackdrop, 0, -1, -1, nullptr}, kProfilePopupLayer, "mode_select_box_black1",
                   kProfileBackdropPriority);
}

int32_t MydataPlayerObject::FindPointerItem(int32_t kind, int32_t index, int32_t tab, int32_t row) const {
    for (size_t id = 0; id < pointerItems_.size(); ++id) {
        const PointerItem& item = pointerItems_[id];
        if (item.kind == kind && item.index == index && item.tab == tab && item.row == row) return static_cast<int32_t>(id);
    }
    return -1;
}

// With a pop-up open only its buttons and backdrop take the pointer (none while it saves);
// otherwise the plate, the current tab's rows and OK, and the arrows beside the cursor's row.
bool MydataPlayerObject::IsPointerItemEnabled(const PointerItem& item) const {
    if (leaving_ || popup_ == nullptr) return false;
    if (popup_->IsOpen()) {
        if (popup_->GetKind() == kProfileSaving) return false;
        if (item.kind == kPointerPopupBackdrop) return true;
        if (item.kind != kPointerPopupButton) return false;
        return item.index == MydataPlayer_Popup::kButtonOk ? !popup_->HasYesNo() : popup_->HasYesNo();
    }
    const auto current = static_cast<int32_t>(current_);
    switch (item.kind) {
        case kPointerHeader: return true;
        case kPointerItem: return item.tab == current;
        case kPointerArrow: return item.tab == current && !state_.tabRow && item.row == state_.cursor;
        default: return false;
    }
}

void MydataPlayerObject::EnablePointerItems() {
    for (PointerItem& item : pointerItems_) {
        if (item.shape != nullptr) item.shape->SetEnabled(IsPointerItemEnabled(item));
    }
}

void MydataPlayerObject::HandlePointer(uint32_t messageId, uint32_t shape) {
    if (shape >= pointerItems_.size()) return;
    const PointerItem& item = pointerItems_[shape];
    // Messages come later in the frame: one for an item that no longer takes the pointer is
    // dropped.
    if (!IsPointerItemEnabled(item)) return;
    const bool entered = messageId == rk::ui::UIPointerMessage::kEntered;
    const bool tapped = messageId == rk::ui::UIPointerMessage::kTapped;
    if (!entered && !tapped) return;
    switch (item.kind) {
        case kPointerHeader:
            if (entered) PointAtHeader();
            break;
        case kPointerArrow:
            // A tap is one fresh press of that direction, let go at once.
            if (tapped) {
                GetCurrentTab().Update(item.index == 1, item.index == 0);
                GetCurrentTab().Update(false, false);
            }
            break;
        case kPointerItem: PointAtItem(item, tapped); break;
        default: PointAtPopup(item, tapped); break;
    }
    if (!popup_->IsOpen() && state_.pendingPopup != ProfileScreenState::kNoPopup) {
        const int32_t kind = state_.pendingPopup;
        state_.pendingPopup = ProfileScreenState::kNoPopup;
        OpenPopup(kind);
    }
    EnablePointerItems();
}

// Back to the tab row, as back in the rows is: asking first when something changed.
void MydataPlayerObject::PointAtHeader() {
    if (state_.tabRow) return;
    if (state_.changed) {
        state_.pendingPopup = kProfileDiscard;
        return;
    }
    Cue(kCueCursor);
    ReturnToTabRow();
}

// Moving onto a row or OK puts the cursor there, entering the rows from the tab row; a tap
// on OK decides it.
void MydataPlayerObject::PointAtItem(const PointerItem& item, bool tapped) {
    MydataPlayer_TabBase& tab = GetCurrentTab();
    if (state_.tabRow) {
        state_.tabRow = false;
        tab.Focus();
    }
    if (state_.cursor != item.index) {
        (void)tab.SetCursor(item.index);
        tab.Update(false, false);
        return;
    }
    if (!tapped || item.index != tab.GetOkItem()) return;
    tab.OnAction(0);
    tab.Update(false, false);
}

void MydataPlayerObject::PointAtPopup(const PointerItem& item, bool tapped) {
    if (item.kind == kPointerPopupBackdrop) {
        if (tapped) popup_->Cancel();
        return;
    }
    // The yes/no pop-ups answer with the button the cursor is on.
    if (popup_->HasYesNo() && popup_->GetAnswer() != item.index) popup_->MoveCursor();
    if (tapped) popup_->Decide();
}

rk::ui::LayerController* MydataPlayerObject::FindLayer(const char* name) const {
    return FindMydataScreenLayer(kProfileLayers, layers_, name);
}

void MydataPlayerObject::SetText(const char* element, const char* key) { layers::SetText(composition_, element, key); }

void MydataPlayerObject::SetLiteral(const char* element, std::string_view text) {
    layers::SetLiteralPreferIn(composition_, {}, element, text);
}

void MydataPlayerObject::SetCastVisible(const char* layer, const char* cast, bool visible) {
    layers::SetCastVisible(FindLayer(layer), cast, visible);
}

void MydataPlayerObject::SetLayerVisible(const char* layer, bool visible) {
    layers::SetVisible(FindLayer(layer), visible);
}

void MydataPlayerObject::Play(const char* layer, const char* animation) { layers::Play(FindLayer(layer), animation); }

void MydataPlayerObject::PlaySequence(const char* layer, const char* first, const char* second) {
    layers::PlaySequence(FindLayer(layer), first, second);
}

void MydataPlayerObject::Cue(const char* cue) { (void)PlayMenuCue(sounds_, cue); }

void MydataPlayerObject::SetCastPattern(const char* layer, const char* cast, int32_t pattern) {
    if (rk::ui::LayerController* controller = FindLayer(layer)) (void)controller->SetCastCropIndex(cast, 0, pattern);
}

// The pictures come from the packs the program keeps loaded; a name the image lacks is counted
// among the missing ones.
bool MydataPlayerObject::ReplaceTexture(const char* entry, const char* texture) {
    rk::fnd::ResourceManager* resources = rk::fnd::ResourceManager::GetInstance();
    rk::ui::ProjectInstance* instance = sprite_ != nullptr ? sprite_->GetProjectInstance() : nullptr;
    if (resources == nullptr || instance == nullptr) return false;
    const auto* found = static_cast<const rk::gfnd::ResTexture*>(
        resources->GetRequiredResource(texture, rk::gfnd::ResTexture::GetTypeInfo()));
    return found != nullptr && rk::ui::SetProjectTexture(found, *instance, "", entry);
}

void RegisterProfileScreen() {
    (void)MainMenuSeq::SetScreenCreator(MydataPlayerObject::kMenuId, &CreateProfileScreen);
}

}  // namespace app::ui
