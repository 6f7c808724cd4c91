#include "src/overlay/mydata/mydata_option_obj.h"

#include <iterator>
#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_collision_world.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/state/game_state.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/mydata/mydata_top.h"
#include "src/overlay/mydata/mydata_screen_layers.h"
#include "src/sound/sound_front_end.h"
#include "src/system/win/input_win.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/mainmenu/ui_index.h"
#include "src/ui/outgameobject/screen_widgets.h"
#include "src/overlay/mydata/mydata_option_input_device_tab.h"
#include "src/overlay/mydata/mydata_option_key_config_tab.h"
#include "src/overlay/mydata/mydata_option_league_tab.h"
#include "src/ui/topmenu/object_menu_screen.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;
using MydataOptionTab::NavDirection;

constexpr uint8_t kScreenPriority = 40;
constexpr const char* kProject = "ui_option";
constexpr const char* kScene = "ui_option_pc";
// The shared menu background behind the player-data screens.
constexpr uint32_t kMenuBackground = 3;

// The menus' slots, then the reset to defaults: the top face button, R on the keyboard.
constexpr const char* kActions[MydataOptionObj::kSlotCount] = {"MenuAdvance", "MenuBack", nullptr,    "MenuUp",
                                                               "MenuDown",    "MenuLeft", "MenuRight", "MenuReleaseCard"};

using LayerEntry = MydataScreenLayer;
// The screen's layers; the tabs' own layers show only while their tab does.
constexpr LayerEntry kLayers[] = {
    {"option_back", true},  {"setteing_panel", true},   {"message_window", true}, {"ok_panel", true},
    {"tab_Device", false}, {"tab_Controller", false}, {"tab_ControllerPc", false}, {"tab_League", false},
    {"tab_Audio", false}, {"window_popup", false}, {"tab_Color", false}, {"tab_Graphic", false},
    {"tab_Kihon", false}, {"setting_arrow", true},
    {"label_panel_Color_0", false}, {"label_panel_Color_1", false}, {"label_panel_Color_2", false},
    {"label_panel_Color_3", false},
};
static_assert(std::size(kLayers) == 18);

constexpr const char* kTabArrowLayer = "setting_arrow";
// The tab row's arrows: left and right of the tab plate.
constexpr const char* kTabArrowCasts[2] = {"col1", "col0"};
constexpr const char* kPopupLayer = "window_popup";
constexpr const char* kPopupCasts[5] = {"button_no", "button_yes", "button_ok", "popup_window",
                                        "mode_select_box_black1"};
// The pop-up's buttons are tested before its window, the window before the dimmer round it.
constexpr uint32_t kPopupPriorities[5] = {3, 3, 3, 2, 1};
constexpr uint32_t kScreenItemPriority = 0;

const rk::game::GameObjectClass kClass("MydataOptionObj", sizeof(MydataOptionObj), &MydataOptionObj::Create);

NavDirection ArrowNavDirection(uint32_t slot) {
    switch (slot) {
        case action::kUp: return NavDirection::kUp;
        case action::kDown: return NavDirection::kDown;
        case action::kLeft: return NavDirection::kLeft;
        default: return NavDirection::kRight;
    }
}

std::string TabLayer(const MydataOptionTab::MydataOption_TabBase& tab) {
    return std::string("tab_") + MydataOptionTab::MydataOption_TabBase::TabName(tab.GetKind());
}

CommonMenuTask* CreateOptionsScreen(TaskBase* parent, rk::game::GameManager* manager, uint32_t /*id*/,
                                    const MenuScreenSetup& /*setup*/) {
    return AddMydataScreen(parent, manager, &MydataOptionObj::Create);
}

}  // namespace

rk::game::GameObject* MydataOptionObj::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) MydataOptionObj(allocator);
}

const rk::game::GameObjectClass* MydataOptionObj::GetStaticClass() { return &kClass; }

MydataOptionObj::MydataOptionObj(qel::fnd::IAllocator* allocator) : TopMenuScreen(allocator, false) {}

// A network error pending as the screen goes ends the player-data area's broadcast hold.
MydataOptionObj::~MydataOptionObj() {
    (void)MydataMenuTask::ReleaseBroadcastManagerOnError(false);
    StopScreenSounds(sounds_);
}

void MydataOptionObj::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    MsgMenuBgDrawBg background(kMenuBackground);
    SendToLayer(background);
    input_ = layers::MakeInput(this, kActions, kSlotCount, true);
    sprite_ = layers::MakeSprite(this, kProject, kScreenPriority);
    MakeMydataScreenLayers(sprite_, kScene, kLayers, layers_);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    layers::Play(FindLayer("option_back"), "in");
    AddHeader(kHeaderMain, UIIndex::kSubIndexCount, UIIndex::kKindCount);
    BuildTabs();
    BuildPointerItems();
    EnablePointerItems();
    ShowTabRowArrows();
    ShowFooterLabel();
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) (void)sound->PlayBgmIfChanged(kMusicCue, kMusicSlot);
}

void MydataOptionObj::BuildTabs() {
    if (store_ == nullptr) store_ = &programStore_;
    if (record_ == nullptr) record_ = GetPrimarySaveMain();
    if (audio_ == nullptr) audio_ = &programAudio_;
    if (mouse_ == nullptr) mouse_ = &programMouse_;
    if (display_ == nullptr) display_ = &programDisplay_;
    // In the order of their kinds; right and left go round them.
    tabs_[0] = std::make_unique<MydataOptionTab::MydataOption_KihonSettingTab>(state_, *this, record_, *audio_);
    tabs_[1] = std::make_unique<MydataOptionTab::MydataOption_GraphicTab>(state_, *this, *display_);
    tabs_[2] = std::make_unique<MydataOptionTab::MydataOption_InputDeviceTab>(state_, *this, *mouse_);
    tabs_[3] = std::make_unique<MydataOptionTab::MydataOption_KeyConfigTab>(state_, *this, record_);
    tabs_[4] = std::make_unique<MydataOptionTab::MydataOption_KeyConfigPcTab>(state_, *this, *store_);
    tabs_[5] = std::make_unique<MydataOptionTab::MydataOption_LeagueSettingTab>(state_, *this, record_);
    tabs_[6] = std::make_unique<MydataOptionTab::MydataOption_ColorTab>(state_, *this, record_, programColor_);
    tabs_[7] = std::make_unique<MydataOptionTab::MydataOption_AudioTab>(state_, *this, *audio_);
    current_ = 0;
    SetLayerVisible(TabLayer(*tabs_[current_]).c_str(), true);
    tabs_[current_]->Enter();
}

void MydataOptionObj::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    uint8_t newKey = 0;
    // Only the key capture reads the keyboard's keys, and takes them from its second frame on,
    // so that the press that opened it is not taken. Its first reading is still made: it
    // marks where the pointer rests, so that a pointer that moved while the capture was closed
    // is not taken for a mouse move.
    if (popup_.IsOpen() && popup_.GetKind() == kPopupKeyCapture) {
        if (Input::InputPf* input = Input::InputPf::GetPlatformInstance()) {
            const uint32_t key = input->CaptureKey();
            if (captureArmed_) newKey = key < 256 ? static_cast<uint8_t>(key) : 0;
        }
    }
    Step(layers::PressedSlots(input_), newKey);
}

void MydataOptionObj::Step(uint32_t pressedSlots, uint8_t newKey) {
    const Keys keys = TakeKeys(pressedSlots);
    if (leaving_) return;
    state_.previousCursor = state_.cursor;
    DragSlider();
    if (popup_.IsOpen()) StepPopup(keys, pressedSlots, newKey);
    else if (state_.tabRow) StepTabRow(keys, pressedSlots);
    else StepList(keys, pressedSlots);
    if (leaving_) return;
    if (state_.leaveListRequest) LeaveList();
    if (!popup_.IsOpen() && state_.popupRequest != OptionScreenState::kNoPopup) {
        const int32_t kind = state_.popupRequest;
        state_.popupRequest = OptionScreenState::kNoPopup;
        OpenPopup(kind);
    }
    EnablePointerItems();
    ShowTabRowArrows();
    ShowFooterLabel();
}

void MydataOptionObj::StepTabRow(const Keys& keys, uint32_t pressedSlots) {
    GetCurrentTab().Update(false, false);
    if (keys.back) {
        Leave();
        return;
    }
    if (keys.decide || action::Pressed(pressedSlots, action::kDown)) {
        Cue(kCueDecide);
        state_.tabRow = false;
        GetCurrentTab().Focus();
        return;
    }
    if (action::Pressed(pressedSlots, action::kRight)) SwitchTab(1);
    else if (action::Pressed(pressedSlots, action::kLeft)) SwitchTab(-1);
}

void MydataOptionObj::StepList(const Keys& keys, uint32_t pressedSlots) {
    MydataOptionTab::MydataOption_TabBase& tab = GetCurrentTab();
    if (keys.back) {
        if (state_.unsavedChanges) {
            state_.popupRequest = kPopupDiscard;
            return;
        }
        Cue(kCueCancel);
        LeaveList();
        return;
    }
    if (keys.decide) {
        tab.OnAction(0);
        tab.Update(false, false);
        return;
    }
    // The reset asks first whether every setting of the tab goes back to its default.
    if (action::Pressed(pressedSlots, kSlotReset)) {
        state_.popupRequest = kPopupReset;
        return;
    }
    const bool moved = MoveFocusByArrows(pressedSlots, [&](uint32_t slot) {
        const int32_t next = tab.Neighbour(state_.cursor, ArrowNavDirection(slot), false);
        if (next < 0) return false;
        (void)tab.SetCursor(next);
        tab.Update(false, false);
        return true;
    });
    if (moved) return;
    tab.Update(action::Pressed(pressedSlots, action::kRight), action::Pressed(pressedSlots, action::kLeft));
}

void MydataOptionObj::StepPopup(const Keys& keys, uint32_t pressedSlots, uint8_t newKey) {
    if (popup_.GetKind() == kPopupKeyCapture) {
        const bool closed = popup_.Update(captureArmed_ ? newKey : 0);
        captureArmed_ = true;
        if (closed) ClosePopup();
        return;
    }
    if (keys.decide) popup_.Decide();
    else if (keys.back) popup_.Cancel();
    else if (action::Pressed(pressedSlots, action::kLeft)) popup_.MoveCursor(-1);
    else if (action::Pressed(pressedSlots, action::kRight)) popup_.MoveCursor(1);
    if (popup_.Update(0)) ClosePopup();
}

bool MydataOptionObj::DispatchMessage(rk::fnd::Message& message) {
    if (message.GetId() == app::input::MsgChangeLastInputDevice::kId && GetCurrentTab().GetKind() == MydataOptionTab::kTabColor) {
        const uint32_t device = static_cast<const app::input::MsgChangeLastInputDevice&>(message).GetDevice();
        static_cast<MydataOptionTab::MydataOption_ColorTab&>(GetCurrentTab()).OnLastInputDeviceChanged(device);
    }
    return TopMenuScreen::DispatchMessage(message);
}

void MydataOptionObj::SwitchTab(int32_t step) {
    layers::Play(FindLayer(kTabArrowLayer), step > 0 ? "press_r" : "press_l");
    MydataOptionTab::MydataOption_TabBase& old = GetCurrentTab();
    old.Leave();
    SetLayerVisible(TabLayer(old).c_str(), false);
    current_ = (current_ + kTabCount + static_cast<uint32_t>(step)) % kTabCount;
    state_.cursor = 0;
    state_.arrowsHidden = false;
    SetLayerVisible(TabLayer(GetCurrentTab()).c_str(), true);
    GetCurrentTab().Enter();
    Cue(kCueCursor);
}

void MydataOptionObj::LeaveList() {
    state_.leaveListRequest = false;
    state_.tabRow = true;
    GetCurrentTab().Unfocus();
}

void MydataOptionObj::OpenPopup(int32_t kind) {
    MydataOptionTab::MydataOption_TabBase& tab = GetCurrentTab();
    tab.SaveCursor();
    captureArmed_ = false;
    popup_.Enter(kind);
    // The saving message is where the tab writes its values.
    if (kind == kPopupSaving) tab.CommitValues();
}

void MydataOptionObj::ClosePopup() {
    MydataOptionTab::MydataOption_TabBase& tab = GetCurrentTab();
    tab.RestoreCursor();
    const bool yes = popup_.GetAnswer() == MydataOption_Popup::kButtonYes;
    switch (popup_.GetKind()) {
        case kPopupDiscard:
            if (yes) {
                state_.leaveListRequest = true;
                state_.leagueError = false;
            }
            break;
        case kPopupSaving:
            // A write that failed is said so, never reported as saved.
            state_.popupRequest = state_.saveFailed ? kPopupSaveFailed : kPopupSaved;
            state_.saveFailed = false;
            break;
        case kPopupReset:
            if (yes) tab.OnAction(2);
            break;
        case kPopupConfirmValue:
            if (!yes) Cue(kCueCancel);
            tab.OnConfirmAnswer(kPopupConfirmValue, yes);
            break;
        case kPopupDisplayConfirm: tab.OnConfirmAnswer(kPopupDisplayConfirm, yes); break;
        case kPopupKeyCapture:
            if (tab.GetKind() == MydataOptionTab::kTabControllerPc) {
                static_cast<MydataOptionTab::MydataOption_KeyConfigPcTab&>(tab).AssignKey(popup_.GetCapturedKey());
            }
            break;
        default: break;
    }
    tab.Update(false, false);
}

void MydataOptionObj::Leave() {
    leaving_ = true;
    layers::SetColliderEnabled(collider_, false);
    PlayHeaderOut();
    Cue(kCueCancel);
    GetCurrentTab().Leave();
    MainMenuSeq::RequestScreen(MainMenuSeq::kScreenBack);
}

void MydataOptionObj::AddPointerItem(const PointerItem& item, const char* layer, const char* cast,
                                     uint32_t priority) {
    PointerItem added = item;
    added.shape = AddMydataPointerShape(collider_, FindLayer(layer), cast, priority,
                                        static_cast<uint32_t>(pointerItems_.size()));
    pointerItems_.push_back(added);
}

// Every item is made once: the plate, the arrows of the tab row and of each row that has
// them, each tab's rows and OK, and the pop-up's parts. Which of them take the pointer
// follows the screen (EnablePointerItems).
void MydataOptionObj::BuildPointerItems() {
    collider_ = layers::MakeCollider(this);
    layers::SetColliderEnabled(collider_, true);
    pointerItems_.clear();
    AddPointerItem({kPointerHeader, 0, -1, -1, nullptr}, "setteing_panel", "tab_on_panel_shadow", kScreenItemPriority);
    for (int32_t side = 0; side < 2; ++side) {
        AddPointerItem({kPointerArrow, side, -1, -1, nullptr}, kTabArrowLayer, kTabArrowCasts[side], kScreenItemPriority);
    }
    for (uint32_t t = 0; t < kTabCount; ++t) {
        const MydataOptionTab::MydataOption_TabBase& tab = *tabs_[t];
        const std::string layer = TabLayer(tab);
        const char* name = MydataOptionTab::MydataOption_TabBase::TabName(tab.GetKind());
        for (int32_t row = 0; row < tab.GetRowCount() && !tab.HasSliders(); ++row) {
            const MydataOptionTab::OptionRowKind kind = tab.GetRow(row).kind;
            if (kind != MydataOptionTab::OptionRowKind::kList && kind != MydataOptionTab::OptionRowKind::kChoice) continue;
            for (int32_t side = 0; side < 2; ++side) {
                const std::string cast = std::string(side == 0 ? "arrow_left_" : "arrow_right_") + name + "_" +
                                         std::to_string(row);
                AddPointerItem({kPointerArrow, side, static_cast<int32_t>(t), row, nullptr}, layer.c_str(),
                               cast.c_str(), kScreenItemPriority + 1);
            }
        }
        MydataOptionTab::PointerItemCast cast;
        for (int32_t item = 0; tab.GetPointerItemCast(item, &cast); ++item) {
            AddPointerItem({kPointerTabItem, item, static_cast<int32_t>(t), -1, nullptr}, cast.layer.c_str(),
                           cast.cast.c_str(), kScreenItemPriority);
        }
    }
    for (int32_t part = kPopupNo; part <= kPopupDimmer; ++part) {
        AddPointerItem({kPointerPopup, part, -1, -1, nullptr}, kPopupLayer, kPopupCasts[part], kPopupPriorities[part]);
    }
}

int32_t MydataOptionObj::FindPointerItem(int32_t kind, int32_t index, int32_t tab, int32_t row) const {
    const int32_t wantedTab = kind == kPointerTabItem && tab < 0 ? static_cast<int32_t>(current_) : tab;
    for (size_t id = 0; id < pointerItems_.size(); ++id) {
        const PointerItem& item = pointerItems_[id];
        if (item.kind != kind || item.index != index) continue;
        if ((kind == kPointerTabItem || kind == kPointerArrow) && (item.tab != wantedTab || item.row != row)) continue;
        return static_cast<int32_t>(id);
    }
    return -1;
}

// Only what is shown takes the pointer: with a pop-up open only its buttons, window and
// dimmer; otherwise the plate, the arrows that are shown, and the current tab's items.
bool MydataOptionObj::IsPointerItemEnabled(const PointerItem& item) const {
    if (leaving_) return false;
    if (popup_.IsOpen()) {
        if (item.kind != kPointerPopup || popup_.GetKind() == kPopupSaving) return false;
        if (MydataOption_Popup::GetPointerItemCount(popup_.GetKind()) == 0) return false;
        if (item.index == kPopupOk) return popup_.HasOkButton();
        if (item.index == kPopupNo || item.index == kPopupYes) return popup_.HasYesNo();
        return true;
    }
    const MydataOptionTab::MydataOption_TabBase& tab = GetCurrentTab();
    switch (item.kind) {
        case kPointerHeader: return true;
        case kPointerArrow:
            if (item.tab < 0) return state_.tabRow;
            return item.tab == static_cast<int32_t>(current_) && tab.ShowsArrows(item.row);
        case kPointerTabItem: return item.tab == static_cast<int32_t>(current_) && tab.TakesPointerOn(item.index);
        default: return false;
    }
}

void MydataOptionObj::EnablePointerItems() {
    for (size_t id = 0; id < pointerItems_.size(); ++id) {
        PointerItem& item = pointerItems_[id];
        const bool enabled = IsPointerItemEnabled(item);
        if (item.shape != nullptr) item.shape->SetEnabled(enabled);
        if (!enabled && hovered_ == static_cast<int32_t>(id)) SetHovered(-1);
    }
}

bool MydataOptionObj::IsPointerOverItem() const { return hovered_ >= 0; }

void MydataOptionObj::SetHovered(int32_t id) {
    hovered_ = id;
    state_.pointedItem = -1;
    if (id < 0) return;
    const PointerItem& item = pointerItems_[static_cast<size_t>(id)];
    if (item.kind == kPointerTabItem && item.tab == static_cast<int32_t>(current_)) state_.pointedItem = item.index;
}

void MydataOptionObj::HandlePointer(uint32_t messageId, uint32_t shape) {
    if (shape >= pointerItems_.size()) return;
    const auto id = static_cast<int32_t>(shape);
    if (messageId == rk::ui::UIPointerMessage::kLeft) {
        if (hovered_ == id) SetHovered(-1);
        return;
    }
    const PointerItem& item = pointerItems_[shape];
    // Messages come later in the frame: one for an item that no longer takes the pointer
    // is dropped.
    if (!IsPointerItemEnabled(item)) return;
    int32_t mode = 0;
    if (messageId == rk::ui::UIPointerMessage::kEntered) {
        SetHovered(id);
        mode = MydataOptionTab::kPointerEnter;
    } else if (messageId == rk::ui::UIPointerMessage::kTapped) {
        mode = MydataOptionTab::kPointerClick;
    } else {
        return;
    }
    switch (item.kind) {
        case kPointerHeader: PointAtHeader(mode); break;
        case kPointerArrow: PointAtArrow(item, mode); break;
        case kPointerTabItem: PointAtTabItem(item, mode); break;
        case kPointerPopup: PointAtPopup(item, mode); break;
        default: break;
    }
    EnablePointerItems();
    ShowTabRowArrows();
    ShowFooterLabel();
}

// Moving onto the plate from a list is back: asking first when something changed.
void MydataOptionObj::PointAtHeader(int32_t mode) {
    if (mode != MydataOptionTab::kPointerEnter || state_.tabRow || popup_.IsOpen()) return;
    if (state_.unsavedChanges) {
        state_.popupRequest = kPopupDiscard;
        return;
    }
    Cue(kCueCursor);
    LeaveList();
}

// A tap on an arrow: on the tab row the next or previous tab, in a list the cursor row's
// step.
void MydataOptionObj::PointAtArrow(const PointerItem& item, int32_t mode) {
    if (mode != MydataOptionTab::kPointerClick) return;
    const bool right = item.index == 1;
    if (state_.tabRow) {
        SwitchTab(right ? 1 : -1);
        return;
    }
    GetCurrentTab().StepByPointer(right);
}

// Moving onto a row or OK puts the cursor there (entering the list from the tab row, without
// the decide cue); a tap decides it. The bars are set where they are tapped.
void MydataOptionObj::PointAtTabItem(const PointerItem& item, int32_t mode) {
    MydataOptionTab::MydataOption_TabBase& tab = GetCurrentTab();
    if (state_.tabRow) {
        state_.tabRow = false;
        tab.Focus();
    }
    if (state_.cursor != item.index && !tab.SetCursor(item.index)) return;
    tab.Update(false, false);
    if (tab.HasSliders()) tab.OnPointer(item.index, mode, ReadPointer());
    if (mode != MydataOptionTab::kPointerClick) return;
    tab.OnAction(0);
    tab.Update(false, false);
}

void MydataOptionObj::PointAtPopup(const PointerItem& item, int32_t mode) {
    const bool button = item.index <= kPopupOk;
    if (mode == MydataOptionTab::kPointerEnter) {
        if (button && popup_.SetCursor(item.index)) Cue(kCueCursor);
        if (item.index == kPopupDimmer) pointerOverDimmer_ = true;
        return;
    }
    if (button) {
        (void)popup_.SetCursor(item.index);
        popup_.Decide();
        pointerOverDimmer_ = false;
    } else if (item.index == kPopupDimmer && pointerOverDimmer_) {
        popup_.Cancel();
        pointerOverDimmer_ = false;
    }
}

// A bar follows the pointer while its button is held over it.
void MydataOptionObj::DragSlider() {
    if (hovered_ < 0 || popup_.IsOpen() || state_.tabRow) return;
    const PointerItem& item = pointerItems_[static_cast<size_t>(hovered_)];
    MydataOptionTab::MydataOption_TabBase& tab = GetCurrentTab();
    if (item.kind != kPointerTabItem || item.tab != static_cast<int32_t>(current_) || !tab.HasSliders()) return;
    if (item.index != state_.cursor) return;
    tab.OnPointer(item.index, MydataOptionTab::kPointerDrag, ReadPointer());
}

MydataOptionTab::PointerSample MydataOptionObj::ReadPointer() const {
    if (pointerSource_ != nullptr) return pointerSource_->Read();
    MydataOptionTab::PointerSample sample;
    rk::game::GameManager* manager = GetManager();
    auto* world = manager != nullptr ? static_cast<rk::ui::UICollisionWorld*>(
                                           manager->GetService(rk::ui::UICollisionWorld::GetStaticClass()))
                                     : nullptr;
    if (world == nullptr) return sample;
    sample.x = world->GetNormalisedPointer().x;
    sample.held = world->GetPointer().IsHeld();
    return sample;
}

// The tab row's arrows show while the cursor is there.
void MydataOptionObj::ShowTabRowArrows() {
    layers::SetVisible(FindLayer(kTabArrowLayer), state_.tabRow && !leaving_);
}

void MydataOptionObj::ShowFooterLabel() {
    const int32_t label = state_.tabRow ? kFooterTabRow : kFooterList;
    if (label == footerLabel_) return;
    footerLabel_ = label;
    screen_widgets::ChangeFooterLabel(GetManager(), label);
}

rk::ui::LayerController* MydataOptionObj::FindLayer(const char* name) const {
    return FindMydataScreenLayer(kLayers, layers_, name);
}

void MydataOptionObj::SetText(const char* element, const char* key) { layers::SetText(composition_, element, key); }

void MydataOptionObj::SetLiteral(const char* element, std::string_view text) {
    layers::SetLiteralPreferIn(composition_, {}, element, text);
}

void MydataOptionObj::SetCastVisible(const char* layer, const char* cast, bool visible) {
    layers::SetCastVisible(FindLayer(layer), cast, visible);
}

void MydataOptionObj::SetLayerVisible(const char* layer, bool visible) { layers::SetVisible(FindLayer(layer), visible); }

void MydataOptionObj::Play(const char* layer, const char* animation) { layers::Play(FindLayer(layer), animation); }

void MydataOptionObj::PlaySequence(const char* layer, const char* first, const char* second) {
    layers::PlaySequence(FindLayer(layer), first, second);
}

void MydataOptionObj::SetTextVariable(const char* element, const char* variable, std::string_view value) {
    if (composition_ == nullptr) return;
    if (auto* text = dynamic_cast<rk::ui::UITextElement*>(composition_->FindElement(element))) {
        text->SetVariable(variable, value);
    }
}

void MydataOptionObj::SetTextVariableKey(const char* element, const char* variable, const char* key) {
    if (composition_ == nullptr) return;
    if (auto* text = dynamic_cast<rk::ui::UITextElement*>(composition_->FindElement(element))) {
        text->SetVariableKey(variable, key);
    }
}

void MydataOptionObj::Cue(const char* cue) { (void)PlayMenuCue(sounds_, cue); }

void RegisterOptionsScreen() { (void)MainMenuSeq::SetScreenCreator(MydataOptionObj::kMenuId, &CreateOptionsScreen); }

}  // namespace app::ui
