#include "src/ui/title/title_object.h"

#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/game/color_universal_manager.h"
#include "src/game/match_setup_presets.h"
#include "src/game/mode/gumo_fever_mode.h"
#include "src/game/mode/gumo_gumo2klotan_mode.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/mydata/mydata_top.h"
#include "src/sound/sound_front_end.h"
#include "src/system/input.h"
#include "src/system/rich_presence.h"
#include "src/system/win/input_win.h"
#include "src/ui/outgameobject/device_disconnection_manager.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/outgameobject/entry_pointer.h"
#include "src/ui/outgameobject/orvanite_scene_player.h"
#include "src/ui/outgameobject/screen_widgets.h"
#include "src/ui/outgameobject/outgame_task.h"
#include "src/ui/title/obj_title_quit_popup.h"
#include "src/ui/title/press_start_input.h"
#include "src/ui/topmenu/later_notice.h"
#include "src/ui/topmenu/menu_sketch.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr uint32_t kSceneQuickGame = 7;
constexpr uint32_t kPresenceMenu = 0;
constexpr uint32_t kPresenceQuickBlob = 10;
constexpr uint32_t kPresenceQuickMarathon = 12;
constexpr int32_t kQuickBlobKind = 11;
constexpr int32_t kQuickMarathonKind = 12;
constexpr uint32_t kTitleMusicCue = 0;
constexpr uint32_t kMusicSlot = 0;
constexpr uint32_t kVoiceSlot = 0;
constexpr uint32_t kFadeOutFrames = 16;
// The first player's seat flags of a quick game: in use, not marked by a mode.
constexpr uint16_t kSeatClearBits = 0x5;
constexpr uint16_t kSeatInUse = 0x2;
constexpr uint16_t kFourBlockSeat = 1u << 14;
// The second seat stands by as computer 1.
constexpr uint16_t kStandbyKeep = 0xFD0A;
constexpr uint16_t kStandbySet = 0x10A;

constexpr const char* kProject = "ui_title";
constexpr const char* kScene = "ui_title_pc";
constexpr const char* kHitScene = "title";
constexpr const char* kMenuLayer = "menu_btn";
constexpr const char* kPressStartLayer = "press_start";
constexpr const char* kBackgroundLayer = "title_bg";
constexpr const char* kHitCast = "img_bg03";

// What the title's items carry in their value word; nothing reads it.
constexpr uint32_t kItemValue = 42;

TitleItemRecord Link(const char* name, int16_t left, int16_t right) {
    TitleItemRecord item;
    item.layerName = name;
    item.left = left;
    item.right = right;
    item.value = kItemValue;
    return item;
}

const TitleItemRecord kButtons[TitleObject::kButtonCount] = {
    Link("btn_mainmenu", 1, 2),
    Link("btn_gumo", 3, 0),
    Link("btn_klo", 0, 3),
    Link("btn_quit", 2, 1),
};
// The navigation between the four buttons: left and right only, wrapping through all four.
const NavigationTable kButtonTable{kButtons, TitleObject::kButtonCount};
// The buttons' hit shapes are their indices.
constexpr EntryPointer kButtonPointer{TitleObject::kButtonCount};

// The sketch's places on the 1920 x 1080 screen: four buttons in a row near the bottom.
constexpr float kSketchButtonX = 120.0f;
constexpr float kSketchButtonY = 780.0f;
constexpr float kSketchButtonWidth = 384.0f;
constexpr float kSketchButtonHeight = 106.0f;
constexpr float kSketchButtonStep = 432.0f;
constexpr float kSketchCursorMargin = 11.0f;
constexpr uint8_t kSketchPriority = 8;
// Each button's place in the row, from the left: the order the cursor walks to the right
// (main menu, four-block, exit, blob, then round again), so that every step of a direction
// goes to the neighbouring button.
constexpr std::array<int32_t, TitleObject::kButtonCount> kSketchSlots = {1, 0, 2, 3};

float SketchButtonLeft(int32_t button) {
    return kSketchButtonX + kSketchButtonStep * static_cast<float>(kSketchSlots[static_cast<size_t>(button)]);
}
constexpr const char* kSketchButtons[TitleObject::kButtonCount] = {"title_button_mainmenu", "title_button_gumo",
                                                                    "title_button_klo", "title_button_quit"};

const rk::game::GameObjectClass kClass("TitleObject", sizeof(TitleObject), &TitleObject::Create);

// The match header a title starts from: nothing chosen, a local two-player blob game.
void ResetMatchSettings() {
    GameState::MatchSettings& settings = GameState::Get().matchSettings;
    settings.playContext = -1;
    settings.link = 0;
    settings.gameKind = 1;
    settings.localPlayerIndex = 0;
    settings.playerCount = 2;
    settings.reserved19 = 2;
}

Sound::SoundFrontEnd* Sound() { return Sound::GetFrontEnd(); }

}  // namespace

rk::game::GameObject* TitleObject::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) TitleObject(allocator);
}

const rk::game::GameObjectClass* TitleObject::GetStaticClass() { return &kClass; }

TitleObject::TitleObject(qel::fnd::IAllocator* allocator) : OutgameObject(allocator) {
    SetLayer(kLayer);
    if (ColorUniversalManager* colours = ColorUniversalManager::GetInstance()) colours->SetNeutralContext();
    // From the title on an unplugged pad is announced; the start-up notices had it off.
    if (DeviceDisconnectionManager* devices = DeviceDisconnectionManager::Find(rk::game::GameManager::GetInstance())) {
        devices->SetNoticeEnabled(true);
    }
}

TitleObject::~TitleObject() {
    if (Sound::SoundFrontEnd* sound = Sound()) {
        sound->StopAllSe();
        sound->StopAllVoices();
        sound->StopBgm(kMusicSlot, 0);
    }
    KillQuitPopup();
    if (rk::game::GameObject* notice = laterNotice_.Get()) notice->Kill();
    sketch_.KillTask();
    ResetReturnState();
}

void TitleObject::BuildSketch() {
    auto* sketch = new MenuSketch(nullptr);
    sketch_.Set(sketch);
    (void)sketch->Add("title_back", 0.0f, 0.0f, static_cast<float>(kVirtualWidth), static_cast<float>(kVirtualHeight),
                       kSketchPriority);
    for (int32_t i = 0; i < kButtonCount; ++i) {
        sketchButtons_[i] = sketch->Add(kSketchButtons[i], SketchButtonLeft(i), kSketchButtonY, kSketchButtonWidth,
                                         kSketchButtonHeight, kSketchPriority + 1);
    }
    sketchCursor_ = sketch->Add("title_cursor", 0.0f, 0.0f, kSketchButtonWidth + 2 * kSketchCursorMargin,
                                 kSketchButtonHeight + 2 * kSketchCursorMargin, kSketchPriority + 2);
    ShowSketchCursor();
}

MenuSketch* TitleObject::Sketch() const { return static_cast<MenuSketch*>(sketch_.Get()); }

void TitleObject::ShowSketchCursor() {
    MenuSketch* sketch = Sketch();
    if (sketch == nullptr) return;
    const int32_t cursor = GetCursor();
    if (cursor < 0 || cursor >= kButtonCount) return;
    sketch->Move(sketchCursor_, SketchButtonLeft(cursor) - kSketchCursorMargin, kSketchButtonY - kSketchCursorMargin);
}

int32_t TitleObject::HitTestSketch(uint32_t x, uint32_t y) const {
    const auto px = static_cast<float>(x);
    const auto py = static_cast<float>(y);
    if (py < kSketchButtonY || py >= kSketchButtonY + kSketchButtonHeight) return -1;
    for (int32_t i = 0; i < kButtonCount; ++i) {
        const float left = SketchButtonLeft(i);
        if (px >= left && px < left + kSketchButtonWidth) return i;
    }
    return -1;
}

void TitleObject::OnAddedToGame(rk::game::GameManager* manager) {
    OutgameObject::OnAddedToGame(manager);
    if (Sound::SoundFrontEnd* sound = Sound()) sound->StopAllSeFade(kFadeOutFrames);
    ResetMatchSettings();
    MydataMenuTask::ResetRememberedCursor();
    if (rk::ui::ResOrvaniteProject* project = rk::ui::GetProjectResource(kProject)) {
        SetScenePlayer(std::make_unique<OrvaniteScenePlayer>(this, project, kScene, false));
    }
    if (OrvaniteScenePlayer* player = GetScenePlayer()) {
        menuLayer_ = player->GetLayerController(kMenuLayer);
        pressStart_ = player->GetLayerController(kPressStartLayer);
        layers::SetCastVisible(menuLayer_, "btn_oss", false);
        player->SetDrawPriority(kDrawPriority);
        player->SetVisibleAll(true);
    }
    if (GetScenePlayer() == nullptr) BuildSketch();
    SetupSceneLayers(kHitScene);
    for (int32_t i = 0; i < kButtonCount; ++i) {
        buttons_[i] = menuLayer_ != nullptr ? menuLayer_->GetRefCastLayer(kButtonNames[i], static_cast<uint16_t>(10 + i))
                                            : nullptr;
    }
    collider_ = layers::MakeCollider(this);
    for (int32_t i = 0; i < kButtonCount; ++i) layers::AddCastShape(collider_, buttons_[i], kHitCast, static_cast<uint32_t>(i));
    layers::Play(pressStart_, "in");
    ShowInputType(screen_widgets::CurrentInputDevice(0));
    PlayLayerAnimationOnce(false, false, kBackgroundLayer, "in", false);
    SetBgmIfChanged(kMusicSlot, kTitleMusicCue);
    if (Sound::SoundFrontEnd* sound = Sound()) (void)sound->PlayBgm(kMusicSlot, 0);
    SetItemTable(&kButtonTable);
    SetState(static_cast<int32_t>(kStateLoading));
    SetCursorValue(kButtonMainMenu);
    for (int32_t i = 0; i < kButtonCount; ++i) PlayButton(i, i == kButtonMainMenu ? "act_loop" : "loop");
    RichPresence::GetInstance().SetActivity(kPresenceMenu);
    RichPresence::GetInstance().Publish();
}

ObjTitleQuitPopup* TitleObject::GetQuitPopup() const { return static_cast<ObjTitleQuitPopup*>(quitPopup_.Get()); }

void TitleObject::ShowInputType(uint32_t kind) { ShowPressStartInput(pressStart_, this, kind == screen_widgets::kKeyboardDevice); }

bool TitleObject::DispatchMessage(rk::fnd::Message& message) {
    uint32_t shape = 0;
    if (ReadPointerShape(message, &shape)) {
        HandlePointer(message.GetId(), shape);
        return true;
    }
    uint32_t device = 0;
    if (screen_widgets::ReadInputDeviceChange(message, &device)) {
        ShowInputType(device);
        return true;
    }
    return OutgameObject::DispatchMessage(message);
}

void TitleObject::HandlePointer(uint32_t messageId, uint32_t button) {
    if (quitPopupOpen_ || laterNoticeOpen_ || GetState() != kStateInput || ScreenFade::GetBrightness(kMenuFadeScreen) != 0.0f) return;
    const EntryPointer::Step step = kButtonPointer.Read(messageId, button, static_cast<uint32_t>(GetCursor()));
    const auto index = static_cast<int32_t>(step.entry);
    if (step.action == EntryPointer::kDecide) {
        animationChangePending_ = true;
        DecideTapped(index);
    } else if (step.action == EntryPointer::kFocus) {
        PlayMenuCue(sounds_, kCueCursor);
        layers::PlaySequence(buttons_[GetCursor()], "act_out", "loop");
        layers::PlaySequence(buttons_[index], "act_in", "act_loop");
        SetCursorValue(index);
    }
    // A tap anywhere leaves the buttons to what it started.
    if (messageId == rk::ui::UIPointerMessage::kTapped) layers::SetColliderEnabled(collider_, false);
}

int32_t TitleObject::HitTestItem(uint32_t x, uint32_t y) {
    const int32_t hit = !sketch_.IsEmpty() ? HitTestSketch(x, y)
                                           : HitTestItems(x, y, GetScenePlayer(), static_cast<int32_t>(GetCachedLayers().size()),
                                                          kButtons, kButtonCount);
    if (hit < 0) return kPointerCodeNone;
    SetCursorValue(hit);
    return kHitCodeFirstButton + hit;
}

void TitleObject::OpenQuitPopup() {
    if (quitPopup_.Get() != nullptr || quitPopupOpen_) return;
    PlayMenuCue(sounds_, kCueDecide);
    idleSeconds_ = 0.0f;
    rk::game::GameObject* popup = ObjTitleQuitPopup::Create(GetAllocator());
    if (popup == nullptr) return;
    if (rk::game::GameManager* manager = GetManager()) manager->AddGameObject(popup);
    quitPopup_ = rk::game::GameObjectHandle(popup);
    quitPopupOpen_ = true;
    menuEnabled_ = false;
    layers::SetColliderEnabled(collider_, false);
}

void TitleObject::KillQuitPopup() {
    if (rk::game::GameObject* popup = quitPopup_.Get()) popup->Kill();
    quitPopup_ = rk::game::GameObjectHandle();
}

void TitleObject::EnableMenu() {
    menuEnabled_ = true;
    layers::SetColliderEnabled(collider_, true);
}

void TitleObject::PlayButton(int32_t button, const char* animation) {
    if (button >= 0 && button < kButtonCount) layers::Play(buttons_[button], animation);
}

bool TitleObject::IsButtonEnded(int32_t button) const {
    return button < 0 || button >= kButtonCount || layers::IsEnded(buttons_[button]);
}

bool TitleObject::EscapePressed() const {
    auto* platform = dynamic_cast<Input::InputPf*>(Input::IsInitialized() ? Input::GetInstance() : nullptr);
    return platform != nullptr && platform->IsKeyPressed(kEscapeKey);
}

// The exit question's answer, taken as soon as it is given; true while the question is up.
bool TitleObject::StepQuitAnswer() {
    ObjTitleQuitPopup* popup = GetQuitPopup();
    if (popup == nullptr || !quitPopupOpen_) return false;
    if (!popup->IsAnswered()) return true;
    quitPopupOpen_ = false;
    if (popup->GetSelection() == ObjTitleQuitPopup::kYes) {
        SetReturnScene(SceneSequence::kExitScene);
        SetState(kStateLeave);
        return true;
    }
    SetState(kStateInput);
    if (GetCursor() == kButtonQuit) PlayButton(kButtonQuit, "act_loop");
    return true;
}

void TitleObject::UpdateScreen(float dt) {
    if (TryClose()) return;
    if (StepQuitAnswer()) return;
    if (StepLaterNotice()) return;
    OutgameObject::UpdateScreen(dt);
    switch (GetState()) {
        case kStateLoading:
            // The title voice is played by name from the sound banks, so there is nothing to
            // wait for before the fade.
            SetState(kStateFadeInToInput);
            break;
        case kStateInput:
            if (!StepMenu()) return;
            break;
        case kStateDecided:
            StepDecided();
            break;
        default:
            break;
    }
    StepTail(dt);
    ShowSketchCursor();
}

// The menu state; false when the frame ends here without the idle timer moving.
bool TitleObject::StepMenu() {
    if (laterNoticeOpen_) return false;
    if (ObjTitleQuitPopup* popup = GetQuitPopup()) {
        if (!popup->IsClosed()) return false;
        KillQuitPopup();
        EnableMenu();
    }
    if (!voiceStarted_) {
        voiceStarted_ = true;
        if (Sound::SoundFrontEnd* sound = Sound()) sound->PlayVoiceInSlot(kVoiceSlot, "title_call");
    }
    if (ScreenFade::GetBrightness(kMenuFadeScreen) != 0.0f) {
        (void)ScreenFade::StepToNormal(kMenuFadeScreen, kMenuFadeFrames);
        return false;
    }
    if (!layers::IsEnded(menuLayer_)) return false;
    if (!menuEnabled_ && quitPopup_.Get() == nullptr) EnableMenu();
    if (EscapePressed() || GetInput()->IsRepeated(0, kDefaultCancelMask)) {
        OpenQuitPopup();
        return true;
    }
    FollowCursor();
    return true;
}

// Buttons follow the cursor: the new one lights, every other one goes back to rest.
void TitleObject::FollowCursor() {
    if (animationChangePending_ && IsButtonEnded(GetCursor())) {
        animationChangePending_ = false;
        return;
    }
    if (!moved) return;
    moved = false;
    for (int32_t i = 0; i < kButtonCount; ++i) {
        rk::ui::LayerController* layer = buttons_[i];
        if (i == GetCursor()) {
            if (layers::IsCurrent(layer, "act_loop")) continue;
            layers::Play(layer, "act_loop");
        } else {
            if (layers::IsCurrent(layer, "act_out") || layers::IsCurrent(layer, "loop")) continue;
            layers::Play(layer, "act_out");
        }
        PlayMenuCue(sounds_, kCueCursor);
    }
    animationChangePending_ = true;
}

void TitleObject::StepDecided() {
    if (!menuEnabled_) {
        SetState(kStateInput);
        return;
    }
    const int32_t button = GetCursor();
    if (button == kButtonMainMenu && !ScreenFade::StepToBlack(kMenuFadeScreen, kMenuFadeFrames)) return;
    if ((button == kButtonBlob || button == kButtonFourBlock) && !ScreenFade::StepToWhite(kMenuFadeScreen, kMenuFadeFrames)) return;
    if (!IsButtonEnded(button)) return;
    if (Sound::SoundFrontEnd* sound = Sound(); sound != nullptr && decideSound_ != 0 && sound->IsSePlaying(decideSound_)) {
        return;
    }
    if (button == kButtonMainMenu) {
        SetReturnScene(SceneSequence::kSceneMainMenu);
        SetState(kStateLeave);
    } else {
        SetState(kStateClose);
    }
}

void TitleObject::StepTail(float dt) {
    if (ObjTitleQuitPopup* popup = GetQuitPopup(); popup != nullptr && popup->IsClosed()) {
        KillQuitPopup();
        EnableMenu();
    }
    if (quitPopup_.Get() == nullptr && GetState() == kStateInput) {
        if (GetInput()->IsPressed(0, kAnyButton)) {
            idleSeconds_ = 0.0f;
        } else if (idleSeconds_ >= kIdleSecondsToDemo) {
            SetReturnScene(SceneSequence::kSceneDemo);
            SetPushScene(SceneSequence::GetCurrentScene());
            SetState(kStateClose);
            SetStopMusicOnClose(true);
        }
    }
    idleSeconds_ += dt;
}

void TitleObject::OnDecide(int32_t button) {
    if (!menuEnabled_ || quitPopup_.Get() != nullptr) return;
    switch (button) {
        case kButtonMainMenu:
            SetState(kStateDecided);
            decideSound_ = PlayMenuCue(sounds_, kCueStart);
            break;
        case kButtonBlob:
        case kButtonFourBlock:
            StartQuickGame(button);
            break;
        case kButtonQuit:
            OpenQuitPopup();
            break;
        default:
            break;
    }
    PlayButton(button, "press_in");
}

rk::game::GameObject* TitleObject::GetLaterNotice() const { return laterNotice_.Get(); }

// The buttons wait under the notice; once it has gone they take keys again where they were.
void TitleObject::ShowLaterNotice() {
    rk::game::GameObject* notice = CreateLaterNotice(this);
    if (notice == nullptr) return;
    laterNotice_ = rk::game::GameObjectHandle(notice);
    laterNoticeOpen_ = true;
    menuEnabled_ = false;
    layers::SetColliderEnabled(collider_, false);
    SetState(kStateInput);
}

// True while the notice shows, and on the frame it is found gone, so that the key that
// closed it is not taken by the buttons too.
bool TitleObject::StepLaterNotice() {
    if (!laterNoticeOpen_) return false;
    idleSeconds_ = 0.0f;
    rk::game::GameObject* notice = laterNotice_.Get();
    if (notice != nullptr && !notice->IsKilled()) return true;
    laterNotice_ = rk::game::GameObjectHandle();
    laterNoticeOpen_ = false;
    EnableMenu();
    SetState(kStateInput);
    PlayButton(GetCursor(), "act_loop");
    return true;
}

// A one-player endless game straight from the title, with the second seat standing by. Its
// scene may still be to be built: then the title says so and keeps its buttons.
void TitleObject::StartQuickGame(int32_t button) {
    if (!SceneSequence::IsSceneReady(kSceneQuickGame)) {
        PlayMenuCue(sounds_, kCueDecide);
        ShowLaterNotice();
        return;
    }
    const bool fourBlock = button == kButtonFourBlock;
    if (fourBlock) Gumo::GameMode::FeverMode::ResetRuleSettings();
    else Gumo::GameMode::Gumo2KlotanMode::ResetRuleSettings();
    MatchSetupPresets::SetMatchSetupKind5(fourBlock ? kQuickMarathonKind : kQuickBlobKind, 1, 0);
    GameState& state = GameState::Get();
    state.matchSettings.fromTitle = 1;
    RichPresence::GetInstance().SetActivity(fourBlock ? kPresenceQuickMarathon : kPresenceQuickBlob);
    GameState::PlayerSetup& first = state.playerSetups[0];
    first.control = static_cast<uint16_t>((first.control & ~kSeatClearBits) | kSeatInUse);
    if (fourBlock) first.klotLevel |= kFourBlockSeat;
    SceneSequence::SetParam(0, 0);
    SetReturnScene(kSceneQuickGame);
    GameState::PlayerSetup& second = state.playerSetups[1];
    second.control = static_cast<uint16_t>((second.control & kStandbyKeep) | kStandbySet);
    state.matchSettings.titleFlag = 1;
    decideSound_ = PlayMenuCue(sounds_, kCueStart);
}

}  // namespace app::ui
