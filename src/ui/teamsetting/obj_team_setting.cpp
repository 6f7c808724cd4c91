#include "src/ui/teamsetting/obj_team_setting.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/mode/ability/team_growth.h"
#include "src/game/save_data.h"
#include "src/game/state/game_state.h"
#include "src/game/state/dev_overlay_links.h"
#include "src/game/state/dev_text_manager.h"
#include "src/network/platform/input_config.h"
#include "src/system/input.h"
#include "src/overlay/mydata/mydata_screen_layers.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/mainmenu/ui_index.h"
#include "src/ui/outgameobject/menu_utility.h"
#include "src/ui/outgameobject/screen_widgets.h"

namespace app::ui::teamsetting {
namespace {

namespace screen_layers = menu_layers;
namespace screen_names = teamsetting_layers;

constexpr uint8_t kTeamSettingPriority = 40;
// The team setting's layout is packed with the team select's.
constexpr const char* kTeamSettingProject = "ui_teamsetting";
constexpr const char* kTeamSettingScene = "ui_teamsetting";
constexpr uint32_t kTeamSettingBackground = 3;
// The screen header: the team edit title, no sub line, the plain kind.
constexpr uint32_t kTeamSettingHeaderMain = 15;
constexpr uint32_t kTeamSettingHeaderSub = UIIndex::kSubIndexCount;
constexpr uint32_t kTeamSettingHeaderKind = UIIndex::kKindCount;

constexpr const char* kTeamSettingActions[ObjTeamSetting::kSlotCount] = {
    "MenuAdvance",     "MenuBack",  "MenuUp", "MenuDown", "MenuLeft", "MenuRight", "MenuReleaseCard",
    "MenuDetailCardCharacter", "MenuDeleteItems", "MenuVoiceChange", "MenuFavorite", "MenuDeleteSelected", "MenuSortWindow",
    "MenuExplainSkill",
};

constexpr MydataScreenLayer kTeamSettingLayers[] = {
    {screen_names::kWindow, true},     {screen_names::kTab, true},    {screen_names::kTeam, true},
    {screen_names::kCharacter, false}, {screen_names::kStatus, true}, {screen_names::kPopup, false},
    {screen_names::kItem, false},      {screen_names::kSort, false},
    {screen_names::kCharacterWindow, false}, {screen_names::kItemCardWindow, false},
    {screen_names::kSkillPopup, false},
};
static_assert(std::size(kTeamSettingLayers) == 11);

const rk::game::GameObjectClass kTeamSettingClass("ObjTeamSetting", sizeof(ObjTeamSetting), &ObjTeamSetting::Create);

bool TeamSettingPressed(uint32_t slots, uint32_t slot) { return (slots & (1u << slot)) != 0; }

// What each of the footer's button names does on what is shown: the key it stands for there.
// The team tab takes both details codes, as its guide may name either.
struct TeamSettingFooterRow {
    ObjTeamSetting::State state;
    uint32_t code;
    bool TeamSettingKeys::*key;
};
using FooterState = ObjTeamSetting::State;
constexpr TeamSettingFooterRow kTeamSettingFooterRows[] = {
    {FooterState::kTeamTab, ObjTeamSetting::kCodeBack, &TeamSettingKeys::back},
    {FooterState::kTeamTab, ObjTeamSetting::kCodeDecide, &TeamSettingKeys::decide},
    {FooterState::kTeamTab, ObjTeamSetting::kCodeCharacterDetails, &TeamSettingKeys::details},
    {FooterState::kTeamTab, ObjTeamSetting::kCodeCardDetails, &TeamSettingKeys::details},
    {FooterState::kTeamTab, ObjTeamSetting::kCodeRelease, &TeamSettingKeys::releaseCard},
    {FooterState::kTeamTab, ObjTeamSetting::kCodeDeleteCards, &TeamSettingKeys::deleteCards},
    {FooterState::kCharacterTab, ObjTeamSetting::kCodeBack, &TeamSettingKeys::back},
    {FooterState::kCharacterTab, ObjTeamSetting::kCodeDecide, &TeamSettingKeys::decide},
    {FooterState::kCharacterTab, ObjTeamSetting::kCodeVoice, &TeamSettingKeys::voiceChange},
    {FooterState::kCharacterTab, ObjTeamSetting::kCodeCharacterDetails, &TeamSettingKeys::details},
    {FooterState::kItemTab, ObjTeamSetting::kCodeBack, &TeamSettingKeys::back},
    {FooterState::kItemTab, ObjTeamSetting::kCodeDecide, &TeamSettingKeys::decide},
    {FooterState::kItemTab, ObjTeamSetting::kCodeFavourite, &TeamSettingKeys::favourite},
    {FooterState::kItemTab, ObjTeamSetting::kCodeDeleteCards, &TeamSettingKeys::deleteCards},
    {FooterState::kItemTab, ObjTeamSetting::kCodeCardDetails, &TeamSettingKeys::details},
    {FooterState::kItemTab, ObjTeamSetting::kCodeSort, &TeamSettingKeys::sortWindow},
    {FooterState::kItemTab, ObjTeamSetting::kCodeDiscardSelected, &TeamSettingKeys::deleteSelected},
    {FooterState::kCharacterWindow, ObjTeamSetting::kCodeBack, &TeamSettingKeys::back},
    {FooterState::kCharacterWindow, ObjTeamSetting::kCodeDecide, &TeamSettingKeys::decide},
    {FooterState::kCharacterWindow, ObjTeamSetting::kCodeExplain, &TeamSettingKeys::explainSkill},
    {FooterState::kItemCardWindow, ObjTeamSetting::kCodeBack, &TeamSettingKeys::back},
    {FooterState::kDiscardQuestion, ObjTeamSetting::kCodeBack, &TeamSettingKeys::back},
    {FooterState::kDiscardQuestion, ObjTeamSetting::kCodeDecide, &TeamSettingKeys::decide},
    {FooterState::kResetWarning, ObjTeamSetting::kCodeBack, &TeamSettingKeys::back},
    {FooterState::kResetWarning, ObjTeamSetting::kCodeDecide, &TeamSettingKeys::decide},
    {FooterState::kSaved, ObjTeamSetting::kCodeBack, &TeamSettingKeys::back},
    {FooterState::kSaved, ObjTeamSetting::kCodeDecide, &TeamSettingKeys::decide},
    {FooterState::kNothingToSave, ObjTeamSetting::kCodeBack, &TeamSettingKeys::back},
    {FooterState::kNothingToSave, ObjTeamSetting::kCodeDecide, &TeamSettingKeys::decide},
};

void MergeTeamSettingKeys(TeamSettingKeys& into, const TeamSettingKeys& from) {
    for (bool TeamSettingKeys::*key :
         {&TeamSettingKeys::up, &TeamSettingKeys::down, &TeamSettingKeys::left, &TeamSettingKeys::right,
          &TeamSettingKeys::decide, &TeamSettingKeys::back, &TeamSettingKeys::releaseCard, &TeamSettingKeys::details,
          &TeamSettingKeys::deleteCards, &TeamSettingKeys::voiceChange, &TeamSettingKeys::favourite,
          &TeamSettingKeys::deleteSelected, &TeamSettingKeys::sortWindow, &TeamSettingKeys::explainSkill}) {
        into.*key = into.*key || from.*key;
    }
}

}  // namespace

rk::game::GameObject* ObjTeamSetting::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjTeamSetting(allocator);
}

const rk::game::GameObjectClass* ObjTeamSetting::GetStaticClass() { return &kTeamSettingClass; }

ObjTeamSetting::ObjTeamSetting(qel::fnd::IAllocator* allocator) : TopMenuScreen(allocator, false) {}

ObjTeamSetting::~ObjTeamSetting() = default;

void ObjTeamSetting::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    AddHeader(kTeamSettingHeaderMain, kTeamSettingHeaderSub, kTeamSettingHeaderKind);
    MsgMenuBgDrawBg background(kTeamSettingBackground);
    SendToLayer(background);
    input_ = screen_layers::MakeInput(this, kTeamSettingActions, kSlotCount, true);
    sprite_ = screen_layers::MakeSprite(this, kTeamSettingProject, kTeamSettingPriority);
    MakeMydataScreenLayers(sprite_, kTeamSettingScene, kTeamSettingLayers, layers_);
    composition_ = screen_layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    if (!storeSet_) {
        store_ = TeamSettingStore::Primary();
        contentCards_ = std::make_unique<Ability::ContentCardSource>(Ability::ContentCardSource::Current());
        store_.content = contentCards_.get();
    }
    work_ = std::make_unique<TeamSettingWork>(store_);
    teamTab_ = std::make_unique<ObjTeamTab>(*work_, *this);
    charaTab_ = std::make_unique<ObjCharaSelectTab>(*work_, *this);
    itemTab_ = std::make_unique<ObjItemSelectTab>(*work_, *this);
    popup_ = std::make_unique<TeamSettingPopup>(*this);
    status_ = std::make_unique<ObjStatusTab>(*work_, *this);
    voice_ = std::make_unique<TeamSettingVoiceChange>(*work_, *this);
    sortWindow_ = std::make_unique<TeamSettingSortWindow>(*this);
    characterWindow_ = std::make_unique<TeamSettingCharacterWindow>(*work_, *this);
    itemCardWindow_ = std::make_unique<TeamSettingItemCardWindow>(*work_, *this);
    Play(screen_names::kStatus, "in");
    Play(screen_names::kWindow, "in");
    collider_ = screen_layers::MakeCollider(this);
    screen_layers::SetColliderEnabled(collider_, true);
    EnterTeamTab();
    SetPointerShapesFor(state_);
    ShowFooterLabel();
    RegisterFooterTouchListener(manager, this);
    ShowSkillKeys(screen_widgets::CurrentInputDevice(0) == screen_widgets::kKeyboardDevice);
}

bool ObjTeamSetting::DispatchMessage(rk::fnd::Message& message) {
    uint32_t device = 0;
    if (screen_widgets::ReadInputDeviceChange(message, &device)) ShowSkillKeys(device == screen_widgets::kKeyboardDevice);
    return TopMenuScreen::DispatchMessage(message);
}

// The pad's key preset the primary user chose: bits 13 to 16 of the first option word (0
// without save data).
uint32_t ObjTeamSetting::SavedKeyPreset() {
    constexpr uint32_t kPresetShift = 13;
    constexpr uint32_t kPresetMask = 0xF;
    const SaveMainBlock* save = GetPrimarySaveMain();
    if (save == nullptr) return 0;
    uint32_t word = 0;
    for (int i = 3; i >= 0; --i) word = (word << 8) | save->options[i];
    return (word >> kPresetShift) & kPresetMask;
}

void ObjTeamSetting::ShowSkillKeys(bool keyboard) {
    constexpr uint32_t kFirstSkillAction = 8;
    constexpr uint32_t kKeySlots = 3;
    if (!keyboard) {
        // A connected pad or not, the picture table is the one for the pads the preset names.
        const Input::InputPfInterface* input = Input::GetInstance();
        const uint32_t connected = input != nullptr && input->IsPadConnected(0) != 0 ? 1 : 0;
        status_->ShowPadButtons(Ability::GetTeamSettingButtons(SavedKeyPreset(), connected));
        return;
    }
    ObjStatusTab::SkillKeys labels{};
    Platform::InputConfig config;
    (void)Platform::GetInputConfig(&config);
    for (uint32_t m = 0; m < labels.size(); ++m) {
        for (uint32_t slot = 0; slot < kKeySlots; ++slot) {
            if (Input::GetKeyAssignLabel(&labels[m], kFirstSkillAction + m, slot, config.keySet)) break;
            labels[m].clear();
        }
    }
    status_->ShowSkillKeys(labels);
}

void ObjTeamSetting::OnRemovedFromGame(rk::game::GameManager* manager) {
    UnregisterFooterTouchListener(manager, this);
    TopMenuScreen::OnRemovedFromGame(manager);
}

bool ObjTeamSetting::FooterKeyOf(State state, uint32_t code, TeamSettingKeys* keys) {
    for (const TeamSettingFooterRow& row : kTeamSettingFooterRows) {
        if (row.state != state || row.code != code) continue;
        if (keys != nullptr) keys->*row.key = true;
        return true;
    }
    return false;
}

bool ObjTeamSetting::OnFooterButton(uint32_t button) { return FooterKeyOf(state_, button, &footerKeys_); }

// One collider for the whole screen holds the shapes of what is shown only: the hit test
// takes no heed of hidden layers, and a hidden grid over the team tab would take its pointer.
void ObjTeamSetting::SetPointerShapesFor(State state) {
    namespace shapes = teamsetting_mouse_area;
    shapesState_ = state;
    if (collider_ == nullptr) return;
    for (rk::ui::UIShape* shape : shapes_) collider_->RemoveShape(shape);
    shapes_.clear();
    char cast[32];
    switch (state) {
        case State::kTeamTab:
            AddPointerShape(screen_names::kTab, "tab_plate", shapes::kTeamRow);
            AddPointerShape(screen_names::kTab, "arrow_team_l", shapes::kTeamLeft);
            AddPointerShape(screen_names::kTab, "arrow_team_r", shapes::kTeamRight);
            AddPointerShape(screen_names::kTeam, "style_plate", shapes::kStyle);
            AddPointerShape(screen_names::kTeam, "arrow_style_l", shapes::kStyleLeft);
            AddPointerShape(screen_names::kTeam, "arrow_style_r", shapes::kStyleRight);
            for (int32_t m = 0; m < 3; ++m) {
                std::snprintf(cast, sizeof cast, "member_plate_%d", m + 1);
                AddPointerShape(screen_names::kTeam, cast, shapes::kFirstMember + m);
            }
            for (int32_t c = 0; c < 4; ++c) {
                std::snprintf(cast, sizeof cast, "card_slot_%d", c + 1);
                AddPointerShape(screen_names::kTeam, cast, shapes::kFirstCard + c);
            }
            AddPointerShape(screen_names::kTeam, "save_plate", shapes::kSave);
            break;
        case State::kCharacterTab:
            for (int32_t i = 0; i < static_cast<int32_t>(ObjCharaSelectTab::kCellCount); ++i) {
                std::snprintf(cast, sizeof cast, "cell_%02d", i);
                AddPointerShape(screen_names::kCharacter, cast, shapes::kFirstCharacterCell + i);
            }
            break;
        case State::kItemTab:
            for (int32_t i = 0; i < static_cast<int32_t>(ObjItemSelectTab::kPageCells); ++i) {
                std::snprintf(cast, sizeof cast, "item_cell_%02d", i);
                AddPointerShape(screen_names::kItem, cast, shapes::kFirstItemCell + i);
            }
            break;
        case State::kDiscardQuestion:
        case State::kResetWarning:
            AddPointerShape(screen_names::kPopup, "mode_select_box_black1", shapes::kPopupSurround);
            AddPointerShape(screen_names::kPopup, "popup_window", shapes::kWindowBody);
            AddPointerShape(screen_names::kPopup, "button_no", shapes::kPopupNo);
            AddPointerShape(screen_names::kPopup, "button_yes", shapes::kPopupYes);
            break;
        case State::kSaved:
        case State::kNothingToSave:
            AddPointerShape(screen_names::kPopup, "mode_select_box_black1", shapes::kPopupSurround);
            AddPointerShape(screen_names::kPopup, "popup_window", shapes::kWindowBody);
            AddPointerShape(screen_names::kPopup, "button_ok", shapes::kPopupOk);
            break;
        // The hit test tries the shapes added last first: each window's surround goes first, then
        // its body, which takes a click that hits no button, then its buttons.
        case State::kSortWindow:
            AddPointerShape(screen_names::kSort, "sort_surround", shapes::kSortOutside);
            AddPointerShape(screen_names::kSort, "sort_plate", shapes::kWindowBody);
            for (int32_t i = 0; i < static_cast<int32_t>(TeamSettingSortWindow::kSortTypeCount); ++i) {
                std::snprintf(cast, sizeof cast, "sort_button_%d", i + 1);
                AddPointerShape(screen_names::kSort, cast, shapes::kFirstSortButton + i);
            }
            break;
        case State::kCharacterWindow:
            // The skill pop-up's surround lies over the window's: one shape serves while it is up.
            if (characterWindow_->GetSkillPopup().IsOpen()) {
                AddPointerShape(screen_names::kSkillPopup, "skill_popup_surround", shapes::kSkillPopupOutside);
                AddPointerShape(screen_names::kSkillPopup, "skill_popup_window", shapes::kWindowBody);
                break;
            }
            AddPointerShape(screen_names::kCharacterWindow, "cw_surround", shapes::kWindowOutside);
            AddPointerShape(screen_names::kCharacterWindow, "cw_plate", shapes::kWindowBody);
            AddPointerShape(screen_names::kCharacterWindow, "cw_auto_plate", shapes::kAutoSkillButton);
            for (int32_t row = 0; row < static_cast<int32_t>(TeamSettingCharacterWindow::kSkillRows); ++row) {
                std::snprintf(cast, sizeof cast, "cw_skill_plate_%d", row + 1);
                AddPointerShape(screen_names::kCharacterWindow, cast, shapes::kFirstSkillRow + row);
            }
            break;
        case State::kItemCardWindow:
            AddPointerShape(screen_names::kItemCardWindow, "iw_surround", shapes::kWindowOutside);
            AddPointerShape(screen_names::kItemCardWindow, "iw_plate", shapes::kWindowBody);
            break;
        default: break;
    }
}

void ObjTeamSetting::AddPointerShape(const char* layer, const char* cast, int32_t id) {
    rk::ui::UIShape* shape = AddMydataPointerShape(collider_, FindLayer(layer), cast, 0, static_cast<uint32_t>(id));
    if (shape != nullptr) shapes_.push_back(shape);
}

void ObjTeamSetting::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Step(screen_layers::PressedSlots(input_));
    rk::game::GameManager* manager = GetManager();
    auto* texts = manager != nullptr ? static_cast<app::dbg::DevTextManager*>(
                                           manager->GetService(app::dbg::DevTextManager::GetClassRecordStatic()))
                                     : nullptr;
    // The input layer as the developer texts read it: the current input entry's player.
    const app::dbg::DevOverlayLinks& links = app::dbg::GetDevOverlayLinks();
    if (texts == nullptr || links.inputInitialized == nullptr || !links.inputInitialized()) return;
    if (links.currentPlayer == nullptr || links.heldButtons == nullptr || links.repeatButtons == nullptr) return;
    const uint32_t player = links.currentPlayer();
    status_->UpdateDeveloperCard(texts, links.heldButtons(player), links.repeatButtons(player));
}

TeamSettingKeys ObjTeamSetting::KeysOf(uint32_t pressedSlots, const Keys& footer) {
    TeamSettingKeys keys;
    keys.decide = footer.decide;
    keys.back = footer.back;
    keys.up = TeamSettingPressed(pressedSlots, kSlotUp);
    keys.down = TeamSettingPressed(pressedSlots, kSlotDown);
    keys.left = TeamSettingPressed(pressedSlots, kSlotLeft);
    keys.right = TeamSettingPressed(pressedSlots, kSlotRight);
    keys.releaseCard = TeamSettingPressed(pressedSlots, kSlotReleaseCard);
    keys.details = TeamSettingPressed(pressedSlots, kSlotDetails);
    keys.deleteCards = TeamSettingPressed(pressedSlots, kSlotDeleteItems);
    keys.voiceChange = TeamSettingPressed(pressedSlots, kSlotVoiceChange);
    keys.favourite = TeamSettingPressed(pressedSlots, kSlotFavourite);
    keys.deleteSelected = TeamSettingPressed(pressedSlots, kSlotDeleteSelected);
    keys.sortWindow = TeamSettingPressed(pressedSlots, kSlotSortWindow);
    keys.explainSkill = TeamSettingPressed(pressedSlots, kSlotExplainSkill);
    return keys;
}

void ObjTeamSetting::Step(uint32_t pressedSlots) {
    TeamSettingKeys keys = KeysOf(pressedSlots, TakeKeys(pressedSlots));
    MergeTeamSettingKeys(keys, footerKeys_);
    footerKeys_ = {};
    keys.hoverShape = pendingHover_;
    keys.clickShape = pendingClick_;
    pendingHover_ = pendingClick_ = -1;
    switch (state_) {
        case State::kTeamTab: StepTeamTab(keys); break;
        case State::kCharacterTab: StepCharacterTab(keys); break;
        case State::kItemTab: StepItemTab(keys); break;
        case State::kSortWindow:
            switch (sortWindow_->Step(keys)) {
                case TeamSettingSortWindow::kDecided:
                    itemTab_->SetSortType(sortWindow_->GetSortType());
                    itemTab_->Resort();
                    state_ = State::kItemTab;
                    break;
                case TeamSettingSortWindow::kCancelled:
                    itemTab_->ClearRequest();
                    state_ = State::kItemTab;
                    break;
                default: break;
            }
            break;
        case State::kDiscardQuestion:
        case State::kResetWarning:
        case State::kSaving:
        case State::kSaved:
        case State::kNothingToSave: StepPopup(keys); break;
        case State::kCharacterWindow:
        case State::kItemCardWindow: StepWindow(keys); break;
        case State::kOut:
            if (screen_layers::IsEnded(FindLayer(screen_names::kWindow))) state_ = State::kFinished;
            break;
        case State::kFinished: break;
    }
    const bool skillPopup = characterWindow_->GetSkillPopup().IsOpen();
    if (state_ != shapesState_ || skillPopup != shapesForSkillPopup_) {
        shapesForSkillPopup_ = skillPopup;
        SetPointerShapesFor(state_);
    }
    ShowFooterLabel();
}

int32_t ObjTeamSetting::FooterLabelNow() const {
    switch (state_) {
        case State::kTeamTab:
            switch (teamTab_->GetCursor().area) {
                case ObjTeamTab::kMember1:
                case ObjTeamTab::kMember2:
                case ObjTeamTab::kMember3: return kFooterDetails;
                case ObjTeamTab::kCards: return kFooterCards;
                default: return kFooterPlain;
            }
        case State::kCharacterTab:
            return TeamSettingVoiceChange::IsAvailable(charaTab_->CharacterUnderCursor()) ? kFooterVoice : kFooterDetails;
        case State::kItemTab:
            return itemTab_->GetMode() == ObjItemSelectTab::Mode::kDiscard ? kFooterDiscard : kFooterChooseCard;
        case State::kCharacterWindow: return characterWindow_->IsAutoMode() ? kFooterBackOnly : kFooterSkills;
        case State::kItemCardWindow: return kFooterBackOnly;
        default: return -1;
    }
}

// Sent only when it changes, so that the footer's touch places are made again only then.
void ObjTeamSetting::ShowFooterLabel() {
    const int32_t label = FooterLabelNow();
    if (label < 0 || label == footerLabel_) return;
    footerLabel_ = label;
    screen_widgets::ChangeFooterLabel(GetManager(), label);
}

void ObjTeamSetting::StepTeamTab(const TeamSettingKeys& keys) {
    switch (teamTab_->HandleInput(keys)) {
        case ObjTeamTab::kStyleChanged:
        case ObjTeamTab::kTeamSwitched:
        case ObjTeamTab::kCardReleased: status_->Recompute(); break;
        case ObjTeamTab::kCharacterSelect:
            teamTab_->Hide();
            charaTab_->Open();
            voice_->StartSelect();
            status_->PreviewMember(work_->GetMemberSlot(), charaTab_->CharacterUnderCursor());
            state_ = State::kCharacterTab;
            break;
        case ObjTeamTab::kSave:
            if (work_->IsChanged()) {
                work_->Save();
                OpenPopup(State::kSaving, TeamSettingPopup::kSaving, "mydata_save_popup00");
            } else {
                OpenPopup(State::kNothingToSave, TeamSettingPopup::kMessage, "mydata_save_popup02");
            }
            break;
        case ObjTeamTab::kUnsavedWarning:
            OpenPopup(State::kResetWarning, TeamSettingPopup::kQuestion, "mydata_save_popup03");
            break;
        case ObjTeamTab::kLeave: Leave(); break;
        case ObjTeamTab::kItemChoose:
            teamTab_->Hide();
            itemTab_->Open();
            status_->PreviewCard(work_->GetCardSlot(), itemTab_->CardUnderCursor());
            state_ = State::kItemTab;
            break;
        case ObjTeamTab::kItemDiscard:
            teamTab_->Hide();
            itemTab_->Open(ObjItemSelectTab::Mode::kDiscard);
            status_->PreviewCard(work_->GetCardSlot(), itemTab_->CardUnderCursor());
            state_ = State::kItemTab;
            break;
        case ObjTeamTab::kCharacterWindow:
            OpenCharacterWindow(State::kTeamTab, work_->GetRecord().members[work_->GetMemberSlot()].characterId);
            break;
        case ObjTeamTab::kItemWindow:
            OpenItemCardWindow(State::kTeamTab, work_->GetRecord().cardIds[work_->GetCardSlot()]);
            break;
        default: break;
    }
}

void ObjTeamSetting::StepCharacterTab(const TeamSettingKeys& keys) {
    const uint32_t cursor = charaTab_->GetCursor();
    if (keys.voiceChange && charaTab_->GetRequest() == ObjCharaSelectTab::kIdle) {
        if (voice_->Toggle(charaTab_->CharacterUnderCursor())) {
            Cue(kCueDecide);
            charaTab_->ShowVoice(work_->GetVoiceFlag() != 0);
        }
        return;
    }
    charaTab_->Step(keys);
    if (charaTab_->GetCursor() != cursor) {
        voice_->OnCursorChanged(charaTab_->CharacterUnderCursor());
        charaTab_->ShowVoice(work_->GetVoiceFlag() != 0);
        status_->PreviewMember(work_->GetMemberSlot(), charaTab_->CharacterUnderCursor());
    }
    switch (charaTab_->GetRequest()) {
        case ObjCharaSelectTab::kDecided:
            voice_->Decide();
            charaTab_->Close();
            EnterTeamTab();
            break;
        case ObjCharaSelectTab::kCancelled:
            voice_->Cancel();
            charaTab_->Close();
            EnterTeamTab();
            break;
        case ObjCharaSelectTab::kOpenWindow:
            charaTab_->ClearRequest();
            OpenCharacterWindow(State::kCharacterTab, charaTab_->CharacterUnderCursor());
            break;
        default: break;
    }
}

void ObjTeamSetting::StepItemTab(const TeamSettingKeys& keys) {
    const uint16_t card = itemTab_->CardUnderCursor();
    itemTab_->Step(keys);
    if (itemTab_->CardUnderCursor() != card) status_->PreviewCard(work_->GetCardSlot(), itemTab_->CardUnderCursor());
    switch (itemTab_->GetRequest()) {
        case ObjItemSelectTab::kDecided:
        case ObjItemSelectTab::kCancelled:
            itemTab_->Close();
            EnterTeamTab();
            break;
        case ObjItemSelectTab::kFavouriteChanged: itemTab_->ClearRequest(); break;
        case ObjItemSelectTab::kOpenCardWindow:
            itemTab_->ClearRequest();
            OpenItemCardWindow(State::kItemTab, itemTab_->CardUnderCursor());
            break;
        case ObjItemSelectTab::kOpenSortWindow:
            sortWindow_->Open();
            state_ = State::kSortWindow;
            break;
        case ObjItemSelectTab::kDiscardSelected:
            OpenPopup(State::kDiscardQuestion, TeamSettingPopup::kQuestion, "teamsettings_carddump_popup");
            break;
        default: break;
    }
}

void ObjTeamSetting::StepPopup(const TeamSettingKeys& keys) {
    if (state_ == State::kSaving && SaveData::PollWrites() != SaveData::kBusy) popup_->FinishSaving();
    if (!popup_->Step(keys)) return;
    switch (state_) {
        case State::kDiscardQuestion:
            if (popup_->GetAnswer() == TeamSettingPopup::kAnswerYes) itemTab_->DiscardSelected();
            else itemTab_->KeepSelection();
            state_ = State::kItemTab;
            break;
        case State::kResetWarning:
            if (popup_->GetAnswer() == TeamSettingPopup::kAnswerYes) {
                work_->Load(work_->GetTeamIndex());
                teamTab_->Reset();
            }
            EnterTeamTab();
            break;
        case State::kSaving:
            OpenPopup(State::kSaved, TeamSettingPopup::kMessage, "mydata_save_popup01");
            break;
        default: EnterTeamTab(); break;
    }
}

void ObjTeamSetting::EnterTeamTab() {
    state_ = State::kTeamTab;
    teamTab_->Show();
    status_->Recompute();
    voice_->Reset();
}

void ObjTeamSetting::OpenPopup(State state, TeamSettingPopup::Kind kind, const char* key) {
    state_ = state;
    popup_->Open(kind, key);
}

void ObjTeamSetting::OpenCharacterWindow(State from, uint8_t character) {
    windowReturn_ = from;
    state_ = State::kCharacterWindow;
    characterWindow_->Open(character);
}

void ObjTeamSetting::OpenItemCardWindow(State from, uint16_t card) {
    windowReturn_ = from;
    state_ = State::kItemCardWindow;
    itemCardWindow_->Open(card);
}

// A skill chosen in the character window goes to the tab it was opened from: the team tab
// writes it into the member at once, the character select keeps it for the character decided.
void ObjTeamSetting::StepWindow(const TeamSettingKeys& keys) {
    if (state_ == State::kItemCardWindow) {
        if (itemCardWindow_->Step(keys)) state_ = windowReturn_;
        return;
    }
    if (!characterWindow_->Step(keys)) return;
    state_ = windowReturn_;
    const int32_t skill = characterWindow_->GetDecidedSkill();
    if (skill < 0) return;
    if (windowReturn_ == State::kCharacterTab) {
        charaTab_->SetPendingSkill(static_cast<uint8_t>(skill));
        return;
    }
    SavedSkillBattleTeam record = work_->GetRecord();
    record.members[work_->GetMemberSlot()].specialSlot = static_cast<uint8_t>(skill);
    work_->SetRecord(record, false);
    teamTab_->Refresh();
    status_->Recompute();
}

void ObjTeamSetting::Leave() {
    state_ = State::kOut;
    teamTab_->Hide();
    for (const char* layer : {screen_names::kWindow, screen_names::kTab, screen_names::kStatus}) Play(layer, "out");
    PlayHeaderOut();
}

// The pointer's shapes wait for the next step, which hands them to the tab or pop-up shown.
void ObjTeamSetting::HandlePointer(uint32_t messageId, uint32_t shape) {
    if (messageId == rk::ui::UIPointerMessage::kEntered) pendingHover_ = static_cast<int32_t>(shape);
    if (messageId == rk::ui::UIPointerMessage::kTapped) pendingClick_ = static_cast<int32_t>(shape);
}

rk::ui::LayerController* ObjTeamSetting::FindLayer(const char* name) const {
    return FindMydataScreenLayer(kTeamSettingLayers, layers_, name);
}

void ObjTeamSetting::SetText(const char* element, const char* key) { screen_layers::SetText(composition_, element, key); }

void ObjTeamSetting::SetLiteral(const char* element, std::string_view text) {
    screen_layers::SetLiteralPreferIn(composition_, {}, element, text);
}

void ObjTeamSetting::SetTextVariable(const char* element, const char* variable, std::string_view value) {
    SetMydataTextVariable(composition_, element, variable, value);
}

void ObjTeamSetting::SetTextVariableKey(const char* element, const char* variable, const char* key) {
    SetMydataTextVariableKey(composition_, element, variable, key);
}

void ObjTeamSetting::SetCastVisible(const char* layer, const char* cast, bool visible) {
    screen_layers::SetCastVisible(FindLayer(layer), cast, visible);
}

void ObjTeamSetting::SetCastCrop(const char* layer, const char* cast, int32_t index) {
    if (rk::ui::LayerController* controller = FindLayer(layer)) (void)controller->SetCastCropIndex(cast, 0, index);
}

void ObjTeamSetting::SetLayerVisible(const char* layer, bool visible) { screen_layers::SetVisible(FindLayer(layer), visible); }

void ObjTeamSetting::Play(const char* layer, const char* animation) { screen_layers::Play(FindLayer(layer), animation); }

void ObjTeamSetting::ApplyPattern(const char* layer, const char* pattern) {
    screen_layers::ApplyPattern(FindLayer(layer), pattern);
}

void ObjTeamSetting::Cue(const char* cue) { (void)PlayMenuCue(sounds_, cue); }

}  // namespace app::ui::teamsetting
