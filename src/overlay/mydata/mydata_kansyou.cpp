#include "src/overlay/mydata/mydata_kansyou.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <span>
#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/framework/game/goc_input.h"
#include "engine/framework/game/input_manager.h"
#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/overlay/mydata/mydata_screen_layers.h"
#include "src/overlay/mydata/mydata_top.h"
#include "src/overlay/mydata/key_config_pad_preset.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/network/league/network_radio_manager.h"
#include "src/overlay/replay/replay_viewing_settings.h"
#include "src/sound/sound_front_end.h"
#include "src/system/save/ext_save_data_utility.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/menu_selection_state.h"
#include "src/ui/outgame_context.h"
#include "src/ui/topmenu/object_menu_screen.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
namespace action = menu_action;

constexpr uint8_t kGalleryPriority = 40;
// The gallery's layout is packed with the player-data menu's.
constexpr const char* kGalleryProject = "ui_kansyou";
constexpr const char* kGalleryScene = "ui_kansyou";
constexpr uint32_t kGalleryBackground = 3;

// After the menu's own slots: the favourite star and delete-all of the replay lists.
constexpr uint32_t kGalleryFavouriteSlot = action::kCount;
constexpr uint32_t kGalleryDeleteAllSlot = action::kCount + 1;
constexpr uint32_t kGalleryActionCount = action::kCount + 2;
constexpr const char* kGalleryActions[kGalleryActionCount] = {"MenuAdvance", "MenuBack",  nullptr,        "MenuUp",
                                                              "MenuDown",    "MenuLeft",  "MenuRight",    "MenuFavorite",
                                                              "MenuDeleteItems"};
// The sound test, the story's scenes, then the two replay lists.
constexpr int32_t kGalleryTabs[] = {MydataKansyou_BGM_ADV_Tab::kSoundTab, MydataKansyou_BGM_ADV_Tab::kStoryTab,
                                    MydataKansyou_Replay_Tab::kOwnTab, MydataKansyou_Replay_Tab::kReceivedTab};

using GalleryLayer = MydataScreenLayer;
constexpr GalleryLayer kGalleryLayers[] = {
    {"kansyou_back", true},         {"setting_panel", true},       {"message_window", true},
    {"tab_Sound", false},           {"list_anatano_replay", false}, {"list_minnano_replay", false},
    {"total_panel", false},         {"info_panel", false},         {"userinfo_anatano", false},
    {"userinfo_minnano", false},    {"replay_popup", false},       {"tab_Story", false},
    {GalleryEffects::kNoteLayer, false}, {GalleryEffects::kBlobEmblemLayer, false},
    {GalleryEffects::kBlockEmblemLayer, false}, {"setting_arrow", true},
};
static_assert(std::size(kGalleryLayers) == 16);
constexpr const char* kGalleryTabArrowLayer = "setting_arrow";
// The tab plate, whose going out the screen waits for before it is left, and everything that
// goes out with it.
constexpr const char* kGalleryTabPlate = "setting_panel";
constexpr const char* kGalleryCommonPanel[] = {
    "kansyou_back",     "setting_panel",  "message_window",   "tab_Sound",        "tab_Story",
    "list_anatano_replay", "list_minnano_replay", "total_panel", "info_panel", "userinfo_anatano",
    "userinfo_minnano", GalleryEffects::kBlobEmblemLayer, GalleryEffects::kBlockEmblemLayer,
};
constexpr const char* kGalleryTabArrowCasts[2] = {"col1", "col0"};

const rk::game::GameObjectClass kGalleryClass("MydataKansyouObject", sizeof(MydataKansyouObject),
                                              &MydataKansyouObject::Create);

// Leaving for a watched replay: the screen fades to black, the replay's scene follows, and the
// main menu after it opens the gallery again (the menus' selection mode of the gallery, or of
// the online menus' replays when the online menu is on the way back).
constexpr uint8_t kGalleryFadeScreen = 0;
constexpr uint16_t kGalleryFadeFrames = 16;
constexpr uint32_t kGalleryReturnScene = SceneSequence::kSceneMainMenu;
constexpr uint32_t kGalleryReturnParam = 0;
constexpr uint32_t kGalleryOnlineMenuScreen = 17;
constexpr uint32_t kGallerySelectionMode = 7;
constexpr uint32_t kGalleryOnlineSelectionMode = 8;
// The story's dialogue scene and the staff roll, played from the story's page.
constexpr uint32_t kGalleryStoryScene = 19;
constexpr uint32_t kGalleryStaffRollScene = 20;
// The profile's bit of the story's ending seen: the ending is listed once it is.
constexpr uint8_t kGalleryEndingSeenBit = 1u << 6;
// The rows of the sound test and of the story take the pointer by their value plates.
constexpr const char* kGalleryPointerSoundLayer = "tab_Sound";
constexpr const char* kGalleryPointerStoryLayer = "tab_Story";
constexpr uint32_t kGalleryPointerPriority = 0;
constexpr const char* kGalleryPointerPopupLayer = "replay_popup";
constexpr uint32_t kGalleryPointerWindowPriority = 2;
constexpr uint32_t kGalleryPointerButtonPriority = 3;
// The gallery's message when a replay chosen there cannot be played back.
constexpr const char* kGalleryBrokenReplayText = "mydata_replay_broken";

CommonMenuTask* CreateGalleryScreen(TaskBase* parent, rk::game::GameManager* manager, uint32_t /*id*/,
                                    const MenuScreenSetup& /*setup*/) {
    return AddMydataScreen(parent, manager, &MydataKansyouObject::Create);
}

}  // namespace

// What the gallery keeps while a replay chosen in its lists is watched. The broadcast manager's
// reference is kept with the lists, since their entries are the manager's listed replays.
struct GalleryKeep {
    GalleryReplayMemory memory;
    std::unique_ptr<RadioGalleryReplayStore> radioStore;
    bool holdsRadio = false;
    int32_t tab = 0;
    // The chapter, scene and row of a story scene played from the gallery.
    GalleryReturnRecord story;
    // The menus' selection from before the viewing, put back when the gallery returns.
    uint32_t savedMode = 0;
    uint8_t savedOptionA = 0;
    uint8_t savedOptionB = 0;

    GalleryKeep() = default;
    GalleryKeep(const GalleryKeep&) = delete;
    GalleryKeep& operator=(const GalleryKeep&) = delete;
    // Only a reference on the manager still shared is given back: one the online layer let
    // go with all the others is gone already.
    ~GalleryKeep() {
        const bool release = holdsRadio && radioStore != nullptr && radioStore->IsCurrent();
        radioStore.reset();
        if (release) net::NetworkRadioManager::Release();
    }
};

rk::game::GameObject* MydataKansyouObject::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) MydataKansyouObject(allocator);
}

const rk::game::GameObjectClass* MydataKansyouObject::GetStaticClass() { return &kGalleryClass; }

int32_t MydataKansyouObject::GetTabIndex() {
    const int32_t tab = OutgameContext::Current().galleryTabIndex;
    return std::find(std::begin(kGalleryTabs), std::end(kGalleryTabs), tab) != std::end(kGalleryTabs) ? tab : kGalleryTabs[0];
}

void MydataKansyouObject::ResetTabIndex() { OutgameContext::Current().galleryTabIndex = kGalleryTabs[0]; }

// The first tab, and nothing kept from a scene left for: the kept lists and their reference on
// the broadcast manager go.
void MydataKansyouObject::ResetRememberedState() {
    ResetTabIndex();
    OutgameContext::Current().galleryKeep.reset();
}

MydataKansyouObject::MydataKansyouObject(qel::fnd::IAllocator* allocator) : TopMenuScreen(allocator, false) {}

MydataKansyouObject::~MydataKansyouObject() {
    // The page's return record lives in the kept state: the page goes first.
    tab_.reset();
    popup_.reset();
    replayTab_.reset();
    menuStore_.reset();
    // The lists are no longer shown; a store the gallery was handed is its owner's.
    if (keep_ != nullptr && keep_->radioStore != nullptr) keep_->radioStore->SetMenuOpen(false);
    keep_.reset();
    (void)MydataMenuTask::ReleaseBroadcastManagerOnError(false);
    // The sound test's effects and voices end with the gallery.
    StopScreenSounds(sounds_);
}

void MydataKansyouObject::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    MsgMenuBgDrawBg background(kGalleryBackground);
    SendToLayer(background);
    input_ = layers::MakeInput(this, kGalleryActions, kGalleryActionCount, true);
    sprite_ = layers::MakeSprite(this, kGalleryProject, kGalleryPriority);
    MakeMydataScreenLayers(sprite_, kGalleryScene, kGalleryLayers, layers_);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    layers::Play(FindLayer("kansyou_back"), "in");
    BuildPointerItems();
    if (sound_ == nullptr) sound_ = &programSound_;
    tab_ = std::make_unique<MydataKansyou_BGM_ADV_Tab>(state_, *this, *sound_);
    const uint8_t* profile = GetPrimarySaveProfile();
    tab_->SetStory(&storyLinks_, profile != nullptr && (profile[0] & kGalleryEndingSeenBit) != 0);
    tab_->SetEffects(&effects_);
    OutgameContext& context = OutgameContext::Current();
    keep_ = std::static_pointer_cast<GalleryKeep>(std::move(context.galleryKeep));
    context.galleryKeep.reset();
    if (keep_ == nullptr) keep_ = std::make_shared<GalleryKeep>();
    tab_->SetReturnRecord(&keep_->story);
    const bool returningFromStory = keep_->story.returning;
    const bool returning = keep_->memory.remembered || returningFromStory;
    if (returning) {
        // Back from a watched replay: the menus' selection as it was before.
        MenuSelectionState::SetMode(keep_->savedMode);
        MenuSelectionState::SetOptionA(keep_->savedOptionA);
        MenuSelectionState::SetOptionB(keep_->savedOptionB);
    }
    // The online layer may have let the shared manager go meanwhile: the kept lists name its
    // entries, so they go with it and the store is listed afresh.
    if (keep_->radioStore != nullptr && !keep_->radioStore->IsCurrent()) {
        keep_->radioStore.reset();
        keep_->holdsRadio = false;
        keep_->memory.Reset();
    }
    if (ExtSaveDataUtility::GetInstance() == nullptr && context.openMenuReplayStore != nullptr) {
        menuStore_ = context.openMenuReplayStore();
    }
    if (replayStore_ == nullptr) {
        if (keep_->radioStore == nullptr) {
            keep_->radioStore = std::make_unique<RadioGalleryReplayStore>(net::NetworkRadioManager::Acquire());
            keep_->holdsRadio = true;
        }
        replayStore_ = keep_->radioStore.get();
    }
    state_.tab = returning ? keep_->tab : GetTabIndex();
    // The emblems come in with the sound test and the story; the replay lists show them only
    // while they are empty.
    if (!OnReplayTab()) {
        for (const char* emblem : {GalleryEffects::kBlobEmblemLayer, GalleryEffects::kBlockEmblemLayer}) {
            PlayFromStart(emblem, "in");
        }
    }
    replayTab_ = std::make_unique<MydataKansyou_Replay_Tab>(keep_->memory, *replayStore_, *this, *this);
    replayTab_->Leave();
    popup_ = std::make_unique<MydataKansyou_Popup>(*this, *this, replayTab_.get());
    if (keep_->memory.remembered && OnReplayTab()) {
        ComeBackFromReplay();
        return;
    }
    if (OnReplayTab()) {
        // The lists are listed afresh; the page enters once they are.
        SetText("sysf_tab_base", replayTab_->TitleKey());
        return;
    }
    keep_->memory.remembered = false;
    if (returningFromStory) state_.tab = MydataKansyou_BGM_ADV_Tab::kStoryTab;
    tab_->SelectTab(state_.tab);
    SetText("sysf_tab_base", tab_->TitleKey());
    tab_->Show();
    // Back from a story scene: its row, chapter and scene.
    tab_->RestoreReturnState();
}

// Back from a watched replay: the list and row it was chosen on.
void MydataKansyouObject::ComeBackFromReplay() {
    state_.tabRow = true;
    replayTab_->RestorePosition();
    if (replayTab_->IsInList()) state_.tabRow = false;
}

void MydataKansyouObject::SwitchTab(int32_t direction) {
    constexpr int32_t count = static_cast<int32_t>(std::size(kGalleryTabs));
    int32_t at = 0;
    while (at < count && kGalleryTabs[at] != state_.tab) ++at;
    const int32_t next = kGalleryTabs[(at + (direction < 0 ? count - 1 : 1)) % count];
    layers::Play(FindLayer(kGalleryTabArrowLayer), direction < 0 ? "press_l" : "press_r");
    if (OnReplayTab()) replayTab_->Leave();
    else tab_->Leave();
    state_.tab = next;
    OutgameContext::Current().galleryTabIndex = next;
    state_.cursor = 0;
    Cue(kCueCursor);
    if (OnReplayTab()) {
        replayTab_->Enter(next);
    } else {
        tab_->SelectTab(next);
        SetText("sysf_tab_base", tab_->TitleKey());
        tab_->Show();
    }
}

void MydataKansyouObject::LeaveToReplay(uint32_t scene) {
    if (scene == MydataKansyou_Replay_Tab::kNoScene) {
        // The replay could not be loaded or would not play back: the list takes input again
        // where it was, and the message says why nothing is shown.
        replayTab_->EndViewing();
        inputEnabled_ = true;
        SetText("sysf_window", kGalleryBrokenReplayText);
        Cue(kCueRefuse);
        return;
    }
    toReplay_ = true;
    replayScene_ = scene;
    keep_->tab = state_.tab;
    keep_->savedMode = MenuSelectionState::GetMode();
    keep_->savedOptionA = MenuSelectionState::GetOptionA();
    keep_->savedOptionB = MenuSelectionState::GetOptionB();
    MenuSelectionState::SetMode(MainMenuSeq::IsScreenInHistory(kGalleryOnlineMenuScreen) ? kGalleryOnlineSelectionMode
                                                                                          : kGallerySelectionMode);
    MenuSelectionState::SetOptionA(1);
    MenuSelectionState::SetOptionB(1);
    replayTab_->Leave();
}

// The screen goes dark, then the lists go to the menus' context and the replay's scene follows.
void MydataKansyouObject::StepLeavingToReplay() {
    if (!ScreenFade::StepToBlack(kGalleryFadeScreen, kGalleryFadeFrames)) return;
    leaving_ = true;
    // The replay's match opens the store for itself: this screen's goes first, its requests
    // run out.
    menuStore_.reset();
    OutgameContext::Current().galleryKeep = keep_;
    SceneSequence::SetParam(kGalleryReturnScene, kGalleryReturnParam);
    (void)SceneSequence::ChangeSceneUnwind(replayScene_);
    // The kept lists hold their own reference; the player-data area's hold ends with it.
    (void)MydataMenuTask::ReleaseHeldBroadcastManager();
}

// The replay must be one that plays back, and there must be a player of the menus' matches to
// hand it to; otherwise the gallery stays.
uint32_t MydataKansyouObject::PrepareViewing(bool ownList) {
    std::string error = "no replay was loaded";
    const std::span<const uint8_t> replay = replayStore_->GetLoadedReplay();
    const uint32_t scene = replay.empty() ? MydataKansyou_Replay_Tab::kNoScene
                                          : Gumo::Replay::StartMenuReplayViewing(
                                                replay, {1, static_cast<uint8_t>(ownList ? 1 : 0)}, &error);
    if (scene == MydataKansyou_Replay_Tab::kNoScene) std::fprintf(stderr, "gallery: the replay cannot be watched: %s\n", error.c_str());
    return scene;
}

void MydataKansyouObject::PlayEffect(uint32_t id) {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) (void)sound->PlaySe(id);
}

SaveMainBlock* MydataKansyouObject::MainRecord() { return GetPrimarySaveMain(); }

void MydataKansyouObject::WriteMainRecord() {
    if (SaveMainBlock* record = GetPrimarySaveMain()) (void)MydataOptionTab::KeyConfigPadPreset::WriteMainRecord(record);
}

void MydataKansyouObject::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    const rk::game::InputReceiver* receiver = input_ != nullptr ? input_->GetReceiver() : nullptr;
    uint32_t repeated = 0;
    uint32_t held = 0;
    for (const uint32_t slot : {action::kLeft, action::kRight}) {
        const uint8_t value = receiver != nullptr ? receiver->GetActionValue(static_cast<int32_t>(slot)) : 0;
        if ((value & rk::game::kActionRepeat) != 0) repeated |= 1u << slot;
        if ((value & rk::game::kActionDown) != 0) held |= 1u << slot;
    }
    Step(layers::PressedSlots(input_), repeated, held);
}

void MydataKansyouObject::Step(uint32_t pressedSlots, uint32_t repeatedSlots, uint32_t heldSlots) {
    const Keys keys = TakeKeys(pressedSlots);
    if (leaving_) {
        if (closing_) StepLeaving();
        return;
    }
    if (toReplay_) {
        StepLeavingToReplay();
        return;
    }
    if (toStory_) {
        StepLeavingToStory();
        return;
    }
    // Back from a story scene, which ends on a black screen, the page comes up again.
    if (ScreenFade::GetBrightness(kGalleryFadeScreen) != 0.0f) {
        (void)ScreenFade::StepToNormal(kGalleryFadeScreen, kGalleryFadeFrames);
    }
    if (IsNoticeShown()) return;
    ShowTabArrows();
    EnablePointerItems();
    tab_->Tick();
    effects_.UpdateNote();
    effects_.UpdateEmblems(EmblemListEntries());
    if (menuStore_ != nullptr) menuStore_->Update();
    if (replayTab_ != nullptr) replayTab_->UpdateRequests();
    if (popup_->IsOpen()) {
        StepPopup(keys, pressedSlots);
        return;
    }
    if (pendingPopup_ >= 0) {
        popup_->Enter(pendingPopup_);
        pendingPopup_ = -1;
        return;
    }
    // The menu input comes back once no deletion or viewing holds it, even when a request
    // ended without the notice that gives it back.
    if (!inputEnabled_ && !replayTab_->IsDeleting() && !replayTab_->IsViewingRequested()) inputEnabled_ = true;
    if (replayBusy_ || !inputEnabled_) return;
    if (state_.tabRow) {
        StepTabRow(keys, pressedSlots);
        return;
    }
    if (OnReplayTab()) {
        StepReplayList(keys, pressedSlots);
        return;
    }
    StepSoundOrStoryList(keys, pressedSlots, repeatedSlots, heldSlots);
}

void MydataKansyouObject::StepSoundOrStoryList(const Keys& keys, uint32_t pressedSlots, uint32_t repeatedSlots,
                                               uint32_t heldSlots) {
    const uint32_t stepping = pressedSlots | repeatedSlots;
    const bool right = action::Pressed(stepping, action::kRight);
    const bool left = action::Pressed(stepping, action::kLeft);
    const bool held = action::Pressed(heldSlots, action::kRight) || action::Pressed(heldSlots, action::kLeft);
    if (keys.back) {
        Cue(kCueCancel);
        BackToTabRow();
        return;
    }
    if (keys.decide) {
        tab_->Decide();
        TakeStoryLeave();
        return;
    }
    const bool moved = MoveFocusByArrows(pressedSlots, [this](uint32_t slot) {
        if (slot != action::kUp && slot != action::kDown) return false;
        const int32_t next = tab_->Neighbour(state_.cursor, slot == action::kUp ? MydataDirection::kUp : MydataDirection::kDown);
        if (next < 0 || !tab_->SetCursor(next)) return false;
        Cue(kCueCursor);
        return true;
    });
    if (!moved) tab_->Update(right, left, held);
    if (state_.backRequest) {
        state_.backRequest = false;
        state_.tabRow = true;
        tab_->Unfocus();
    }
}

void MydataKansyouObject::TakeStoryLeave() {
    using StoryLeave = MydataKansyou_BGM_ADV_Tab::StoryLeave;
    const StoryLeave leave = tab_->GetStoryLeave();
    if (leave == StoryLeave::kNone) return;
    const uint32_t scene = leave == StoryLeave::kStaffRoll ? kGalleryStaffRollScene : kGalleryStoryScene;
    if (!SceneSequence::IsSceneReady(scene)) {
        tab_->CancelStoryLeave();
        (void)OpenLaterNotice();
        return;
    }
    toStory_ = true;
    storyScene_ = scene;
    keep_->tab = MydataKansyou_BGM_ADV_Tab::kStoryTab;
    keep_->savedMode = MenuSelectionState::GetMode();
    keep_->savedOptionA = MenuSelectionState::GetOptionA();
    keep_->savedOptionB = MenuSelectionState::GetOptionB();
    MenuSelectionState::SetMode(MainMenuSeq::IsScreenInHistory(kGalleryOnlineMenuScreen) ? kGalleryOnlineSelectionMode
                                                                                          : kGallerySelectionMode);
    MenuSelectionState::SetOptionA(1);
}

// The screen goes dark, then the scene plays and the main menu after it opens the gallery
// again on the story's page.
void MydataKansyouObject::StepLeavingToStory() {
    if (!ScreenFade::StepToBlack(kGalleryFadeScreen, kGalleryFadeFrames)) return;
    leaving_ = true;
    tab_->Leave();
    menuStore_.reset();
    OutgameContext::Current().galleryKeep = keep_;
    if (storyScene_ == kGalleryStoryScene) tab_->WriteChosenSceneToStory();
    SceneSequence::PushScene(SceneSequence::GetCurrentScene());
    (void)SceneSequence::ChangeSceneUnwind(storyScene_);
    (void)MydataMenuTask::ReleaseHeldBroadcastManager();
}

void MydataKansyouObject::StepTabRow(const Keys& keys, uint32_t pressedSlots) {
    if (keys.back) {
        Leave();
        return;
    }
    if (action::Pressed(pressedSlots, action::kRight) || action::Pressed(pressedSlots, action::kLeft)) {
        SwitchTab(action::Pressed(pressedSlots, action::kRight) ? 1 : -1);
        return;
    }
    if (!keys.decide && !action::Pressed(pressedSlots, action::kDown)) return;
    if (OnReplayTab()) {
        replayTab_->Focus();
        if (!replayTab_->IsInList()) return;  // an empty list keeps the cursor on the tab row
    } else {
        tab_->Focus();
    }
    Cue(keys.decide ? kCueDecide : kCueCursor);
    state_.tabRow = false;
}

void MydataKansyouObject::StepReplayList(const Keys& keys, uint32_t pressedSlots) {
    if (keys.back) {
        Cue(kCueCancel);
        state_.tabRow = true;
        replayTab_->Unfocus();
        return;
    }
    if (keys.decide) {
        replayTab_->Decide();
        return;
    }
    if (action::Pressed(pressedSlots, kGalleryDeleteAllSlot)) {
        replayTab_->RequestDeleteAllPopup();
        return;
    }
    (void)MoveFocusByArrows(pressedSlots, [this](uint32_t slot) {
        if (slot != action::kUp && slot != action::kDown) return false;
        return replayTab_->SetCursor(slot == action::kUp ? 1 : 2);
    });
    replayTab_->Update(action::Pressed(pressedSlots, kGalleryFavouriteSlot));
}

void MydataKansyouObject::StepPopup(const Keys& keys, uint32_t pressedSlots) {
    if (keys.back) popup_->Cancel();
    else if (keys.decide) popup_->Decide();
    else if (action::Pressed(pressedSlots, action::kRight)) popup_->MoveCursor(1);
    else if (action::Pressed(pressedSlots, action::kLeft)) popup_->MoveCursor(-1);
    (void)popup_->Update();
}

int32_t MydataKansyouObject::EmblemListEntries() const {
    if (state_.tab == MydataKansyou_Replay_Tab::kOwnTab) return replayTab_->GetOwnCount();
    if (state_.tab == MydataKansyou_Replay_Tab::kReceivedTab) return replayTab_->GetReceivedCount();
    return -1;
}

bool MydataKansyouObject::IsShown(const char* layer) const {
    const rk::ui::LayerController* controller = FindLayer(layer);
    return controller != nullptr && controller->IsVisible();
}

bool MydataKansyouObject::IsCurrent(const char* layer, const char* animation) const {
    const rk::ui::LayerController* controller = FindLayer(layer);
    return controller != nullptr && controller->IsCurrentAnimation(animation);
}

bool MydataKansyouObject::HasEnded(const char* layer) const {
    const rk::ui::LayerController* controller = FindLayer(layer);
    return controller != nullptr && controller->IsAnimationEnd();
}

void MydataKansyouObject::PlayFromStart(const char* layer, const char* animation) {
    if (rk::ui::LayerController* controller = FindLayer(layer)) (void)controller->PlayAnimation(animation);
}

void MydataKansyouObject::SetShown(const char* layer, bool shown) { SetLayerVisible(layer, shown); }

void MydataKansyouObject::ShowTabArrows() {
    layers::SetVisible(FindLayer(kGalleryTabArrowLayer), state_.tabRow && !leaving_ && !popup_->IsOpen());
}

void MydataKansyouObject::BackToTabRow() {
    state_.tabRow = true;
    if (OnReplayTab()) replayTab_->Unfocus();
    else tab_->Unfocus();
}

// Everything shown goes out first; the screen is left once the tab plate has gone.
void MydataKansyouObject::Leave() {
    leaving_ = true;
    closing_ = true;
    MydataKansyou_BGM_ADV_Tab::ClearStoryPlayback();
    layers::SetColliderEnabled(collider_, false);
    layers::SetVisible(FindLayer(kGalleryTabArrowLayer), false);
    effects_.StopEmblems();
    Cue(kCueCancel);
    HideCommonPanel();
}

// Layers that are hidden stay so: only what is shown is seen going.
void MydataKansyouObject::HideCommonPanel() {
    for (const char* layer : kGalleryCommonPanel) {
        if (IsShown(layer)) PlayFromStart(layer, "out");
    }
}

void MydataKansyouObject::StepLeaving() {
    // Without the layout there is nothing to wait for.
    if (left_ || !layers::IsEnded(FindLayer(kGalleryTabPlate))) return;
    left_ = true;
    tab_->Leave();
    replayTab_->Leave();
    MainMenuSeq::RequestScreen(MainMenuSeq::kScreenBack);
}

void MydataKansyouObject::AddPointerItem(const PointerItem& item, const char* layer, const char* cast,
                                         uint32_t priority) {
    PointerItem added = item;
    added.shape = AddMydataPointerShape(collider_, FindLayer(layer), cast, priority,
                                        static_cast<uint32_t>(pointerItems_.size()));
    pointerItems_.push_back(added);
}

// Every item is made once; which of them take the pointer follows the screen.
void MydataKansyouObject::BuildPointerItems() {
    collider_ = layers::MakeCollider(this);
    layers::SetColliderEnabled(collider_, true);
    pointerItems_.clear();
    AddPointerItem({kPointerHeader, 0, -1, nullptr}, "setting_panel", "tab_on_panel_shadow");
    for (int32_t side = 0; side < 2; ++side) {
        AddPointerItem({kPointerTabArrow, side, -1, nullptr}, kGalleryTabArrowLayer, kGalleryTabArrowCasts[side]);
    }
    const auto addRows = [this](int32_t kind, const char* layer, const char* word, int32_t first, int32_t count) {
        for (int32_t row = first; row < first + count; ++row) {
            const std::string suffix = std::string(word) + std::to_string(row);
            AddPointerItem({kind, row, -1, nullptr}, layer, ("row_" + suffix).c_str());
            for (int32_t side = 0; side < 2; ++side) {
                AddPointerItem({kPointerArrow, side, row, nullptr}, layer,
                               ((side == 0 ? "arrow_left_" : "arrow_right_") + suffix).c_str());
            }
        }
    };
    addRows(kPointerSoundRow, kGalleryPointerSoundLayer, "Sound_", 0, MydataKansyou_BGM_ADV_Tab::kRowCount);
    addRows(kPointerStoryRow, kGalleryPointerStoryLayer, "Story_", MydataKansyou_BGM_ADV_Tab::kChapterRow,
            MydataKansyou_BGM_ADV_Tab::kStoryRowCount);
    // Both lists draw their rows on the same plates; each list's items take the pointer only
    // while it is shown.
    for (int32_t row = 0; row < MydataKansyou_Replay_Tab::kRowsPerPage; ++row) {
        const std::string cast = "row_" + std::to_string(row);
        AddPointerItem({kPointerOwnReplayRow, row, -1, nullptr}, "list_anatano_replay", cast.c_str());
        AddPointerItem({kPointerReceivedReplayRow, row, -1, nullptr}, "list_anatano_replay", cast.c_str());
    }
    // The pop-up's buttons are tested before its window, the window before the backdrop.
    for (int32_t button = 0; button < MydataKansyou_Popup::kButtonCount; ++button) {
        AddPointerItem({kPointerPopupButton, button, -1, nullptr}, kGalleryPointerPopupLayer,
                       MydataKansyou_Popup::ButtonLayer(button), kGalleryPointerButtonPriority);
    }
    for (const int32_t kind : {MydataKansyou_Popup::kMenu, MydataKansyou_Popup::kDeleteQuestion,
                               MydataKansyou_Popup::kDeleting, MydataKansyou_Popup::kFavouriteRefused}) {
        AddPointerItem({kPointerPopupWindow, kind, -1, nullptr}, kGalleryPointerPopupLayer, MydataKansyou_Popup::WindowCast(kind),
                       kGalleryPointerWindowPriority);
    }
    AddPointerItem({kPointerPopupBackdrop, 0, -1, nullptr}, kGalleryPointerPopupLayer, "mode_select_box_black1",
                   kGalleryPointerPriority);
}

int32_t MydataKansyouObject::FindPointerItem(int32_t kind, int32_t index, int32_t row) const {
    for (size_t id = 0; id < pointerItems_.size(); ++id) {
        const PointerItem& item = pointerItems_[id];
        if (item.kind == kind && item.index == index && item.row == row) return static_cast<int32_t>(id);
    }
    return -1;
}

// Only what is shown takes the pointer: the plate while nothing else holds the screen, the
// rows of the page shown, the arrows beside the cursor's row of a list (the staff roll has
// none).
bool MydataKansyouObject::IsPointerItemEnabled(const PointerItem& item) const {
    if (leaving_ || toReplay_ || toStory_ || popup_ == nullptr) return false;
    const bool popupItem = item.kind >= kPointerPopupButton;
    if (popup_->IsOpen() || popupItem) return popup_->IsOpen() && popupItem && IsPopupItemEnabled(item);
    if (replayBusy_ || !inputEnabled_) return false;
    switch (item.kind) {
        case kPointerHeader: return true;
        case kPointerTabArrow: return state_.tabRow;
        case kPointerSoundRow: return state_.tab == MydataKansyou_BGM_ADV_Tab::kSoundTab;
        case kPointerStoryRow: return state_.tab == MydataKansyou_BGM_ADV_Tab::kStoryTab;
        case kPointerOwnReplayRow:
        case kPointerReceivedReplayRow: {
            const int32_t tab = item.kind == kPointerOwnReplayRow ? MydataKansyou_Replay_Tab::kOwnTab
                                                                  : MydataKansyou_Replay_Tab::kReceivedTab;
            return state_.tab == tab && replayTab_->GetKind() == tab && item.index < replayTab_->GetVisible() &&
                   !replayTab_->IsViewingRequested() && !replayTab_->IsDeleting();
        }
        case kPointerArrow:
            return !OnReplayTab() && !state_.tabRow && item.row == state_.cursor &&
                   item.row != MydataKansyou_BGM_ADV_Tab::kStaffRollRow &&
                   (item.row < MydataKansyou_BGM_ADV_Tab::kRowCount) == (state_.tab == MydataKansyou_BGM_ADV_Tab::kSoundTab);
        default: return false;
    }
}

// With the pop-up open only its own items take the pointer: the buttons it offers, the window
// of its kind, and the backdrop unless it says replays are being deleted.
bool MydataKansyouObject::IsPopupItemEnabled(const PointerItem& item) const {
    if (!popup_->TakesAnswers()) return false;
    const int32_t kind = popup_->GetKind();
    switch (item.kind) {
        case kPointerPopupButton: return popup_->IsButtonOffered(item.index);
        case kPointerPopupWindow:
            return std::string_view(MydataKansyou_Popup::WindowCast(kind)) == MydataKansyou_Popup::WindowCast(item.index);
        case kPointerPopupBackdrop: return kind != MydataKansyou_Popup::kDeleting;
        default: return false;
    }
}

void MydataKansyouObject::PointAtPopup(const PointerItem& item, bool tapped) {
    if (item.kind == kPointerPopupButton) {
        if (!tapped) {
            if (popup_->GetCursor() != item.index && popup_->SetCursor(item.index)) Cue(kCueCursor);
            return;
        }
        (void)popup_->SetCursor(item.index);
        popup_->Decide();
        return;
    }
    if (item.kind == kPointerPopupBackdrop && tapped) popup_->Cancel();
}

void MydataKansyouObject::EnablePointerItems() {
    for (PointerItem& item : pointerItems_) {
        if (item.shape != nullptr) item.shape->SetEnabled(IsPointerItemEnabled(item));
    }
}

void MydataKansyouObject::HandlePointer(uint32_t messageId, uint32_t shape) {
    if (shape >= pointerItems_.size() || IsNoticeShown()) return;
    const PointerItem& item = pointerItems_[shape];
    // Messages come later in the frame: one for an item that no longer takes the pointer is
    // dropped.
    if (!IsPointerItemEnabled(item)) return;
    const bool entered = messageId == rk::ui::UIPointerMessage::kEntered;
    const bool tapped = messageId == rk::ui::UIPointerMessage::kTapped;
    if (!entered && !tapped) return;
    switch (item.kind) {
        case kPointerHeader:
            if (entered && !state_.tabRow) {
                Cue(kCueCursor);
                BackToTabRow();
            }
            break;
        case kPointerArrow:
            // A tap is one fresh press of that direction.
            if (tapped) tab_->Update(item.index == 1, item.index == 0, true);
            break;
        case kPointerTabArrow:
            if (tapped) SwitchTab(item.index == 1 ? 1 : -1);
            break;
        case kPointerOwnReplayRow:
        case kPointerReceivedReplayRow: PointAtReplayRow(item.index, tapped); break;
        case kPointerPopupButton:
        case kPointerPopupWindow:
        case kPointerPopupBackdrop: PointAtPopup(item, tapped); break;
        default: PointAtRow(item.index, tapped); break;
    }
    EnablePointerItems();
}

// As a sound test's row: moving onto a shown replay puts the cursor there, entering the list
// from the tab row; a tap on the cursor's replay opens its menu.
void MydataKansyouObject::PointAtReplayRow(int32_t row, bool tapped) {
    if (state_.tabRow) {
        replayTab_->Focus();
        if (!replayTab_->IsInList()) return;
        state_.tabRow = false;
    }
    const int32_t offset = replayTab_->GetTop() + row - replayTab_->GetCursor();
    if (offset != 0) {
        if (replayTab_->MoveCursor(offset)) Cue(kCueCursor);
        return;
    }
    if (tapped) replayTab_->Decide();
}

// Moving onto a row puts the cursor there, entering the rows from the tab row; a tap on the
// cursor's row decides it.
void MydataKansyouObject::PointAtRow(int32_t row, bool tapped) {
    if (state_.tabRow) {
        state_.tabRow = false;
        tab_->Focus();
    }
    if (state_.cursor != row) {
        if (!tab_->SetCursor(row)) return;
        Cue(kCueCursor);
        return;
    }
    if (!tapped) return;
    tab_->Decide();
    TakeStoryLeave();
}

rk::ui::LayerController* MydataKansyouObject::FindLayer(const char* name) const {
    return FindMydataScreenLayer(kGalleryLayers, layers_, name);
}

void MydataKansyouObject::SetText(const char* element, const char* key) { layers::SetText(composition_, element, key); }

void MydataKansyouObject::SetLiteral(const char* element, std::string_view text) {
    layers::SetLiteralPreferIn(composition_, {}, element, text);
}

void MydataKansyouObject::SetTextVariable(const char* element, const char* variable, std::string_view value) {
    SetMydataTextVariable(composition_, element, variable, value);
}

void MydataKansyouObject::SetTextVariableKey(const char* element, const char* variable, const char* key) {
    SetMydataTextVariableKey(composition_, element, variable, key);
}

void MydataKansyouObject::SetCastVisible(const char* layer, const char* cast, bool visible) {
    layers::SetCastVisible(FindLayer(layer), cast, visible);
}

void MydataKansyouObject::SetLayerVisible(const char* layer, bool visible) { layers::SetVisible(FindLayer(layer), visible); }

void MydataKansyouObject::Play(const char* layer, const char* animation) { layers::Play(FindLayer(layer), animation); }

void MydataKansyouObject::Cue(const char* cue) { (void)PlayMenuCue(sounds_, cue); }

void RegisterGalleryScreen() { (void)MainMenuSeq::SetScreenCreator(MydataKansyouObject::kMenuId, &CreateGalleryScreen); }

}  // namespace app::ui
