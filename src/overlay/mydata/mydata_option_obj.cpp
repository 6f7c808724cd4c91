#include "src/overlay/mydata/mydata_option_obj.h"

#include <iterator>
#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/state/game_state.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/mydata/mydata_screen_layers.h"
#include "src/system/win/input_win.h"
#include "src/ui/mainmenu/menu_bg.h"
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

constexpr const char* kActions[action::kCount] = {"MenuAdvance", "MenuBack", nullptr,    "MenuUp",
                                                  "MenuDown",    "MenuLeft", "MenuRight"};

using LayerEntry = MydataScreenLayer;
// The screen's layers; the tabs' own layers show only while their tab does.
constexpr LayerEntry kLayers[] = {
    {"option_back", true},  {"setteing_panel", true},   {"message_window", true}, {"ok_panel", true},
    {"tab_Device", false}, {"tab_Controller", false}, {"tab_ControllerPc", false}, {"tab_League", false},
    {"tab_Audio", false}, {"window_popup", false}, {"tab_Color", false}, {"tab_Graphic", false},
    {"tab_Kihon", false},
};
static_assert(std::size(kLayers) == 13);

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

MydataOptionObj::~MydataOptionObj() = default;

void MydataOptionObj::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    MsgMenuBgDrawBg background(kMenuBackground);
    SendToLayer(background);
    input_ = layers::MakeInput(this, kActions, action::kCount, true);
    sprite_ = layers::MakeSprite(this, kProject, kScreenPriority);
    MakeMydataScreenLayers(sprite_, kScene, kLayers, layers_);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    layers::Play(FindLayer("option_back"), "in");
    BuildTabs();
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
    Cue(kCueCancel);
    GetCurrentTab().Leave();
    MainMenuSeq::RequestScreen(MainMenuSeq::kScreenBack);
}

// The tabs take keys only; pointer hits on the rows are not laid out.
void MydataOptionObj::HandlePointer(uint32_t /*messageId*/, uint32_t /*shape*/) {}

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
