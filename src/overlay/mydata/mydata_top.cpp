#include "src/overlay/mydata/mydata_top.h"

#include <string>
#include <string_view>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/network/league/network_radio_manager.h"
#include "src/sound/sound_front_end.h"
#include "src/system/network_manager.h"
#include "src/system/rich_presence.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/mydata/menu_bg_texture_set.h"
#include "src/overlay/mydata/mydata_option_obj.h"
#include "src/overlay/mydata/mydata_player.h"
#include "src/overlay/mydata/mydata_seiseki.h"
#include "src/overlay/mydata/mydata_shop.h"
#include "src/overlay/mydata/mydata_kansyou.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/mainmenu/ui_index.h"
#include "src/ui/outgameobject/entry_pointer.h"
#include "src/ui/outgameobject/screen_widgets.h"
#include "src/ui/topmenu/object_menu_screen.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;

constexpr uint8_t kTopScreenPriority = 40;
constexpr const char* kTopProject = "ui_mydata";
constexpr const char* kTopScene = "ui_mydata";
constexpr const char* kTopMessageLayer = "mess_panel";
constexpr const char* kTopHelpElement = "sysf_mess";
// The shared menu background behind the player-data screens.
constexpr uint32_t kTopMenuBackground = 3;
// The screen header: the player-data title, no sub line, the plain kind.
constexpr uint32_t kTopHeaderMain = 5;
constexpr uint32_t kTopHeaderSub = UIIndex::kSubIndexCount;
constexpr uint32_t kTopHeaderKind = UIIndex::kKindCount;
// The panels take the pointer by these hit shapes, panel n at kTopFirstShape + n.
constexpr uint32_t kTopFirstShape = 0;

constexpr const char* kTopActions[action::kCount] = {"MenuAdvance", "MenuBack", nullptr,    "MenuUp",
                                                  "MenuDown",    "MenuLeft", "MenuRight"};

// Two rows of three that wrap round both ways; the help keys and screens of each panel.
constexpr MydataMenuTask::Panel kTopPanels[MydataMenuTask::kPanelCount] = {
    {"player_panel", 3, 3, 2, 1, "mydata_mess_help04", 8},
    {"team_setting_panel", 4, 4, 0, 2, "mydata_mess_help05", 9},
    {"shop_panel", 5, 5, 1, 0, "mydata_mess_help03", 10},
    {"kansyou_panel", 0, 0, 5, 4, "mydata_mess_help01", 13},
    {"seiseki_panel", 1, 1, 3, 5, "mydata_mess_help00", 11},
    {"option_panel", 2, 2, 4, 3, "mydata_mess_help02", 12},
};

// The animations of a transition: the chosen panel's, the others', and the panel whose end
// stands for the whole transition's.
struct PanelTransitionLook {
    const char* chosen;
    const char* others;
    int32_t waitedPanel;
};
constexpr int32_t kTopOptionPanel = 5;
constexpr int32_t kTopGalleryPanel = 3;
constexpr PanelTransitionLook kTopTransitions[] = {
    {"in_on", "in_off", kTopOptionPanel},
    {"back_in_on", "back_in_off", kTopGalleryPanel},
    {"next_on", "next_off", kTopOptionPanel},
    {"out_on", "out_off", kTopGalleryPanel},
};

// The looks that mean "the cursor is on this panel".
bool IsLitPanelAnimation(std::string_view animation) {
    return animation == "on" || animation == "in_on" || animation == "back_in_on";
}
bool IsPanelShownOn(std::string_view animation) {
    return IsLitPanelAnimation(animation) || animation == "loop_on" || animation == "press";
}

bool IsPanelIndex(int32_t index) { return index >= 0 && index < MydataMenuTask::kPanelCount; }

const rk::game::GameObjectClass kTopClass("MydataMenuTask", sizeof(MydataMenuTask), &MydataMenuTask::Create);

CommonMenuTask* CreatePlayerDataMenu(TaskBase* parent, rk::game::GameManager* manager, uint32_t /*id*/,
                                     const MenuScreenSetup& /*setup*/) {
    if (manager == nullptr) return nullptr;
    rk::game::GameObject* screen = MydataMenuTask::Create(manager->GetAllocator());
    if (screen == nullptr) return nullptr;
    manager->AddGameObject(screen);
    return new ObjectMenuScreen(parent, screen);
}

}  // namespace

rk::game::GameObject* MydataMenuTask::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) MydataMenuTask(allocator);
}

const rk::game::GameObjectClass* MydataMenuTask::GetStaticClass() { return &kTopClass; }

const MydataMenuTask::Panel& MydataMenuTask::GetPanel(int32_t index) { return kTopPanels[IsPanelIndex(index) ? index : 0]; }

MydataMenuTask::MydataMenuTask(qel::fnd::IAllocator* allocator) : TopMenuScreen(allocator, false) {
    animations_.fill("");
}

// A network error pending as the menu goes drops the hold at once; a menu left by a back out
// drops it now that the manager's request has ended.
MydataMenuTask::~MydataMenuTask() {
    const bool released = NetworkManager::HasPendingResult() && ReleaseBroadcastManagerOnError(true);
    StopScreenSounds(sounds_);
    if (!released && releaseOnDestroy_ && net::NetworkRadioManager::GetShared() != nullptr) {
        (void)ReleaseHeldBroadcastManager();
    }
}

// The hold names the manager it was taken on: one on a manager since let go is no hold, and
// dropping it must not take a reference that belongs to the manager's later users.
void MydataMenuTask::SetBroadcastManagerHeld(bool held) {
    OutgameContext::Current().playerDataBroadcastHold = held ? net::NetworkRadioManager::GetSharedGeneration() : 0;
}

bool MydataMenuTask::IsBroadcastManagerHeld() {
    const uint32_t hold = OutgameContext::Current().playerDataBroadcastHold;
    return hold != 0 && hold == net::NetworkRadioManager::GetSharedGeneration();
}

bool MydataMenuTask::ReleaseBroadcastManagerOnError(bool force) {
    if (!force && !NetworkManager::HasPendingResult()) return false;
    const bool released = ReleaseHeldBroadcastManager();
    RememberedCursor() = 0;
    FirstEntry() = 1;
    MydataKansyouObject::ResetRememberedState();
    return released;
}

bool MydataMenuTask::ReleaseHeldBroadcastManager() {
    const bool held = IsBroadcastManagerHeld();
    SetBroadcastManagerHeld(false);
    if (held) net::NetworkRadioManager::Release();
    return held;
}

// The hold is taken once per stay in the player-data area; a manager the online layer let go
// meanwhile took the hold with it, so one is made and held again. The saved replays are listed
// while the player chooses.
void MydataMenuTask::TakeBroadcastManager() {
    if (!IsBroadcastManagerHeld()) {
        (void)net::NetworkRadioManager::Acquire();
        SetBroadcastManagerHeld(true);
    }
    net::NetworkRadioManager* manager = net::NetworkRadioManager::GetShared();
    if (manager == nullptr) return;
    manager->SetMenuOpen(true);
    if (!manager->IsBusy()) (void)manager->CountLocalReplays();
}

// After a back out the menu goes on only once the manager's running request has ended.
bool MydataMenuTask::WaitForBroadcast() {
    net::NetworkRadioManager* manager = net::NetworkRadioManager::GetShared();
    if (!waitForBroadcast_ || manager == nullptr) return false;
    manager->Update();
    if (manager->IsBusy()) return true;
    waitForBroadcast_ = false;
    return false;
}

void MydataMenuTask::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    if (!IsPanelIndex(RememberedCursor())) RememberedCursor() = 0;
    cursor_ = RememberedCursor();
    TakeBroadcastManager();
    AddHeader(kTopHeaderMain, kTopHeaderSub, kTopHeaderKind);
    MsgMenuBgDrawBg background(kTopMenuBackground);
    SendToLayer(background);
    input_ = layers::MakeInput(this, kTopActions, action::kCount, false);
    sprite_ = layers::MakeSprite(this, kTopProject, kTopScreenPriority);
    for (int32_t i = 0; i < kPanelCount; ++i) {
        panels_[i] = layers::MakeLayer(sprite_, kTopScene, kTopPanels[i].layer, static_cast<uint16_t>(i), true);
    }
    messagePanel_ = layers::MakeLayer(sprite_, kTopScene, kTopMessageLayer, kPanelCount, true);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    collider_ = layers::MakeCollider(this);
    for (int32_t i = 0; i < kPanelCount; ++i) {
        const std::string shadow = std::string(kTopPanels[i].layer) + "_shadow";
        layers::AddCastShape(collider_, panels_[i], shadow.c_str(), kTopFirstShape + static_cast<uint32_t>(i));
    }
    screen_widgets::ChangeFooterLabel(manager, 0);
    transition_ = FirstEntry() != 0 ? Transition::kFirstEntry : Transition::kReturn;
    if (transition_ == Transition::kFirstEntry) MydataKansyouObject::ResetRememberedState();
    RunTransition(true, cursor_);
    ShowHelp(cursor_);
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) (void)sound->PlayBgmIfChanged(kMusicCue, kMusicSlot);
    RichPresence::GetInstance().SetActivity(kPresenceActivity);
    RichPresence::GetInstance().Publish();
}

void MydataMenuTask::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    Step(layers::PressedSlots(input_));
}

void MydataMenuTask::Step(uint32_t pressedSlots) {
    if (WaitForBroadcast()) return;
    StepState(pressedSlots);
    if (net::NetworkRadioManager* manager = net::NetworkRadioManager::GetShared()) manager->Update();
}

void MydataMenuTask::StepState(uint32_t pressedSlots) {
    switch (state_) {
        case State::kOpening:
            if (AdvanceOpening(WaitedLayer())) FinishEntry();
            return;
        case State::kSelection:
            StepSelection(pressedSlots);
            return;
        case State::kPressing:
            // The press plays out, then every panel leaves for the chosen screen.
            if (!layers::IsEnded(panels_[cursor_])) return;
            transition_ = Transition::kToScreen;
            RunTransition(false, RememberedCursor());
            return;
        case State::kLeaving:
            if (layers::IsEnded(WaitedLayer())) FinishLeaving();
            return;
        case State::kIdle:
            return;
    }
}

rk::ui::LayerController* MydataMenuTask::WaitedLayer() const {
    return panels_[kTopTransitions[static_cast<uint8_t>(transition_)].waitedPanel];
}

void MydataMenuTask::PlayPanel(int32_t index, const char* animation) {
    animations_[index] = animation;
    layers::Play(panels_[index], animation);
}

const char* MydataMenuTask::GetPanelAnimation(int32_t index) const { return IsPanelIndex(index) ? animations_[index] : ""; }

void MydataMenuTask::RunTransition(bool in, int32_t chosen) {
    const PanelTransitionLook& look = kTopTransitions[static_cast<uint8_t>(transition_)];
    if (!in) PlayHeaderOut();
    layers::SetVisible(messagePanel_, true);
    layers::Play(messagePanel_, in ? "in" : "out");
    for (int32_t i = 0; i < kPanelCount; ++i) {
        layers::SetVisible(panels_[i], true);
        PlayPanel(i, i == chosen ? look.chosen : look.others);
    }
    state_ = in ? State::kOpening : State::kLeaving;
}

// The entry has played: the lit panel settles on its loop, the others on theirs.
void MydataMenuTask::FinishEntry() {
    int32_t shown = kNoPanel;
    for (int32_t i = 0; i < kPanelCount; ++i) {
        if (IsLitPanelAnimation(animations_[i])) {
            PlayPanel(i, "loop_on");
            shown = i;
        } else {
            PlayPanel(i, "loop_off");
        }
    }
    if (shown != kNoPanel) ShowHelp(shown);
    state_ = State::kSelection;
    layers::SetInputEnabled(input_, true);
    layers::SetColliderEnabled(collider_, true);
    screen_widgets::SetReturnButtonInput(GetManager(), true);
}

void MydataMenuTask::StepSelection(uint32_t pressedSlots) {
    const Keys keys = TakeKeys(pressedSlots);
    if (keys.decide) {
        Decide(cursor_);
        return;
    }
    if (keys.back) {
        Cancel();
        return;
    }
    (void)MoveFocusByArrows(pressedSlots, [this](uint32_t slot) {
        const Panel& panel = kTopPanels[cursor_];
        const int32_t next = slot == action::kUp     ? panel.up
                             : slot == action::kDown ? panel.down
                             : slot == action::kLeft ? panel.left
                                                     : panel.right;
        MoveTo(next);
        return true;
    });
}

void MydataMenuTask::MoveTo(int32_t panel) {
    if (!IsPanelIndex(panel) || panel == cursor_) return;
    PlayPanel(panel, "on");
    for (int32_t i = 0; i < kPanelCount; ++i) {
        if (i != panel && IsPanelShownOn(animations_[i])) PlayPanel(i, "off");
    }
    cursor_ = panel;
    ShowHelp(panel);
    PlayMenuCue(sounds_, kCueCursor);
}

void MydataMenuTask::Decide(int32_t panel) {
    if (decided_ || !IsPanelIndex(panel)) return;
    decided_ = true;
    cursor_ = panel;
    PlayPanel(panel, "press");
    for (int32_t i = 0; i < kPanelCount; ++i) {
        if (i != panel) PlayPanel(i, "loop_off");
    }
    FirstEntry() = 0;
    RememberedCursor() = panel;
    layers::SetInputEnabled(input_, false);
    layers::SetColliderEnabled(collider_, false);
    PlayMenuCue(sounds_, kCueDecide);
    state_ = State::kPressing;
}

void MydataMenuTask::Cancel() {
    if (decided_) return;
    decided_ = true;
    waitForBroadcast_ = true;
    RememberedCursor() = kNoPanel;
    releaseOnDestroy_ = net::NetworkRadioManager::GetShared() != nullptr && IsBroadcastManagerHeld();
    MsgMenuBgChange change;
    SendToLayer(change);
    layers::SetInputEnabled(input_, false);
    layers::SetColliderEnabled(collider_, false);
    transition_ = Transition::kToMainMenu;
    RunTransition(false, cursor_);
    FirstEntry() = 1;
    screen_widgets::PressReturnButton(GetManager(), true);
    PlayMenuCue(sounds_, kCueCancel);
}

// The panels have left: on to the chosen screen, or back to the main menu after a cancel.
void MydataMenuTask::FinishLeaving() {
    state_ = State::kIdle;
    if (net::NetworkRadioManager* manager = net::NetworkRadioManager::GetShared()) manager->SetMenuOpen(false);
    const int32_t chosen = RememberedCursor();
    if (IsPanelIndex(chosen)) {
        if (chosen == kTopGalleryPanel) MydataKansyouObject::ResetTabIndex();
        MainMenuSeq::RequestScreen(kTopPanels[chosen].menuId);
        return;
    }
    RememberedCursor() = 0;
    MainMenuSeq::RequestScreen(MainMenuSeq::kScreenBack);
}

void MydataMenuTask::ShowHelp(int32_t panel) {
    if (!IsPanelIndex(panel) || panel == helpPanel_) return;
    helpPanel_ = panel;
    layers::SetText(composition_, kTopHelpElement, kTopPanels[panel].helpKey);
}

void MydataMenuTask::HandlePointer(uint32_t messageId, uint32_t shape) {
    if (state_ != State::kSelection) return;
    const EntryPointer::Step step =
        EntryPointer{kPanelCount, kTopFirstShape}.Read(messageId, shape, static_cast<uint32_t>(cursor_));
    const auto panel = static_cast<int32_t>(step.entry);
    if (step.action == EntryPointer::kFocus) {
        MoveTo(panel);
        return;
    }
    if (step.action != EntryPointer::kDecide) return;
    if (step.focusMoves) MoveTo(panel);
    Decide(panel);
}

void RegisterPlayerDataScreens() {
    (void)MainMenuSeq::SetScreenCreator(MydataMenuTask::kMenuId, &CreatePlayerDataMenu);
    OutgameContext::Current().releaseBroadcastOnError = &MydataMenuTask::ReleaseBroadcastManagerOnError;
    OutgameContext::Current().releaseHeldBroadcast = &MydataMenuTask::ReleaseHeldBroadcastManager;
    OutgameContext::Current().makePersistentMenuBg = &MenuBgTextureSet::Make;
    RegisterOptionsScreen();
    RegisterProfileScreen();
    RegisterRecordsScreen();
    RegisterShopScreen();
    RegisterGalleryScreen();
}

}  // namespace app::ui
