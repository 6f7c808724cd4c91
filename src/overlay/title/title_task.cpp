#include "src/overlay/title/title_task.h"

#include <cstring>

#include "engine/ui/orvanite/cast.h"
#include "src/game/color_universal_manager.h"
#include "src/game/match_setup_presets.h"
#include "src/game/mode/gumo_gumo2klotan_mode.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/graphic/layout/res_orvanite_project.h"
#include "src/msg/res_text.h"
#include "src/ui/menu_selection_state.h"
#include "src/overlay/title/title_flow_rules.h"
#include "src/sound/sound_front_end.h"
#include "src/system/file/narc_archive.h"
#include "src/system/input.h"
#include "src/system/random.h"
#include "src/system/rich_presence.h"
#include "src/system/win/input_win.h"

namespace {

namespace button = Input::button;

constexpr uint8_t kTitleFadeScreen = 0;
constexpr uint32_t kPathMode = 0;
constexpr const char* kTitleScene = "title";
constexpr const char* kBackgroundScene = "bg_0001";
constexpr const char* kPressStartLayer = "press_start";
constexpr const char* kSysFontCast = "sysfont";
// Key codes of the keyboard's scan table.
constexpr uint32_t kEscapeKey = 1;
constexpr uint32_t kEnterKey = 28;

constexpr uint32_t kMusicSlot = 0;
constexpr uint32_t kTitleMusicCue = 0;
constexpr uint32_t kSoundFadeFrames = 16;
constexpr uint32_t kDecideSe = 6;
constexpr const char* kDecideSeName = "se_sys02_decide";
constexpr const char* kCursorSeName = "se_sys05_cursor";
constexpr const char* kCancelSeName = "se_sys03_cancel";

constexpr uint32_t kPresenceMenu = 0;
constexpr uint32_t kPresenceLocalMatch = 2;
constexpr int32_t kLocalMatchKind = 1;
constexpr uint32_t kLocalMatchPlayers = 2;
// Player 0 in use; player 1 computer 1 (the seat flags of the control word).
constexpr uint16_t kFirstSeatClear = 0x5;
constexpr uint16_t kFirstSeatSet = 0x2;
constexpr uint16_t kSecondSeatClear = 0x2F5;
constexpr uint16_t kSecondSeatSet = 0x10A;

constexpr const char* kDecideAnimation = "press";
constexpr const char* kKeyboardPose = "typ_keyboard";
constexpr const char* kGamepadPose = "typ_gamepad";

// The items are reached only by the pointer and by their order: no pad links.
constexpr OutgameNavItem NavItem(const char* name) { return OutgameNavItem{name, {-1, -1, -1, -1}, {}}; }
constexpr std::array<OutgameNavItem, TitleTask::kItemCount> kNavItems = {
    NavItem("mainmenu"), NavItem("gumo2"), NavItem("gumofever"), NavItem("challenge"), NavItem("game_quit")};
constexpr OutgameNavTable kNavTable{kNavItems.data(), TitleTask::kItemCount};

uint32_t TitleRandomBelow(uint32_t n) { return static_cast<uint32_t>(GlobalQuickRandom(static_cast<uint16_t>(n))); }

// The title's shuffle word is the first word of the session title state's 8-byte value.
void DrawTitlePick() {
    GameState::SessionValue* session = GetSessionTitleState();
    uint32_t words[2];
    std::memcpy(words, &session->value, sizeof(words));
    (void)TitleFlow::PickTitleVariation(&words[0], &TitleRandomBelow);
    std::memcpy(&session->value, words, sizeof(words));
}

// The header a title starts from: nothing chosen yet, the blob game.
void ResetMatchSettings() {
    GameState::MatchSettings& settings = GameState::Get().matchSettings;
    settings.playContext = -1;
    settings.gameKind = 1;
}

void SetSeat(uint32_t seat, uint16_t clear, uint16_t set) {
    uint16_t& control = GameState::Get().playerSetups[seat].control;
    control = static_cast<uint16_t>((control & ~clear) | set);
}

Sound::SoundFrontEnd* FrontEnd() { return Sound::GetFrontEnd(); }

void PlaySeByName(const char* name) {
    if (Sound::SoundFrontEnd* sound = FrontEnd()) (void)sound->PlaySeByName(name);
}

// An archive's project, or none when the archive is missing or damaged.
std::unique_ptr<ResOrvaniteProject> OpenProject(int32_t archive) {
    if (archive == File::kNoArchive) return nullptr;
    auto project = std::make_unique<ResOrvaniteProject>(nullptr, archive, TitleTask::kProjectMember,
                                                        TitleTask::kTextureMember, 0);
    if (project->GetProject() == nullptr) return nullptr;
    return project;
}

}  // namespace

TitleTask::TitleTask(TaskBase* parent, rk::game::GameManager* /*manager*/)
    : OutgameTask(parent),
      titleArchive_(File::OpenArchive(kTitleArchive, kPathMode, true)),
      backgroundArchive_(File::OpenArchive(kBackgroundArchive, kPathMode, true)) {
    if (Sound::SoundFrontEnd* sound = FrontEnd()) sound->StopAllSeFade(kSoundFadeFrames);
    ResetMatchSettings();
    MenuSelectionState::Reset();
    OpenTitle();
    messages_ = new MessageManager(this, kGroup);
    StartItems();
    ChangeBgm(kMusicSlot, kTitleMusicCue);
    if (Sound::SoundFrontEnd* sound = FrontEnd()) (void)sound->PlayBgm(kMusicSlot, 0);
    DrawTitlePick();
    SetNavigationTable(&kNavTable);
    SetState(kStateFadeInToInput);
    RichPresence::GetInstance().SetActivity(kPresenceMenu);
    RichPresence::GetInstance().Publish();
    OpenBackground();
    if (ColorUniversalManager* colours = ColorUniversalManager::GetInstance()) colours->SetNeutralContext();
}

TitleTask::~TitleTask() {
    // The players draw from the projects, the projects read the archives.
    SetScenePlayer(nullptr);
    background_.reset();
    titleProject_.reset();
    backgroundProject_.reset();
    if (titleArchive_ != File::kNoArchive) File::CloseArchive(titleArchive_);
    if (backgroundArchive_ != File::kNoArchive) File::CloseArchive(backgroundArchive_);
}

void TitleTask::OpenTitle() {
    titleProject_ = OpenProject(titleArchive_);
    if (titleProject_ == nullptr) return;
    SetScenePlayer(std::make_unique<OrvaniteScenePlayer>(this, titleProject_->GetSceneSource(nullptr), kTitleScene));
}

void TitleTask::OpenBackground() {
    backgroundProject_ = OpenProject(backgroundArchive_);
    if (backgroundProject_ == nullptr) return;
    background_ = std::make_unique<OrvaniteScenePlayer>(this, backgroundProject_->GetSceneSource(nullptr),
                                                        kBackgroundScene);
    background_->SetPriority(kBackgroundPriority);
}

bool TitleTask::HasTitle() const { return GetScenePlayer() != nullptr && GetScenePlayer()->GetScene() != nullptr; }

bool TitleTask::HasBackground() const { return background_ != nullptr && background_->GetScene() != nullptr; }

// Only the first item enters lit; the others enter dark and stay hidden.
void TitleTask::StartItems() {
    for (int32_t i = 0; i < itemCount_; ++i) {
        const bool first = i == kItemMainMenu;
        PlayOnLayer(kItemNames[i], kAnimationNames[first ? kAnimInOn : kAnimInOff]);
        if (OrvaniteScenePlayer* player = GetScenePlayer(); player != nullptr && !first) {
            const OrvaniteLayerRef layer = player->GetLayer(kItemNames[i]);
            if (!layer.IsNull()) layer.SetVisible(false);
        }
    }
}

void TitleTask::PlayOnLayer(std::string_view layer, std::string_view animation) {
    OrvaniteScenePlayer* player = GetScenePlayer();
    if (player == nullptr) return;
    const OrvaniteLayerRef ref = player->GetLayer(layer);
    if (!ref.IsNull()) ref.PlayAnimation(ref.FindAnimation(animation), true);
}

// A layer the title lacks has nothing left to play.
bool TitleTask::LayerEnded(std::string_view layer) {
    OrvaniteScenePlayer* player = GetScenePlayer();
    if (player == nullptr) return true;
    const OrvaniteLayerRef ref = player->GetLayer(layer);
    return ref.IsNull() || ref.IsAnimationEnded();
}

bool TitleTask::KeyPressed(uint32_t key) const {
    const auto* platform = dynamic_cast<const Input::InputPf*>(Input::IsInitialized() ? Input::GetInstance() : nullptr);
    return platform != nullptr && platform->IsKeyPressed(key);
}

// Posing a layer holds its animation back for the frame: only a change of device poses.
void TitleTask::ShowInputDevice() {
    OrvaniteScenePlayer* player = GetScenePlayer();
    if (player == nullptr) return;
    const uint8_t keyboard = Input::IsInitialized() && Input::IsPlayerUsingKeyboard(0) ? 1 : 0;
    if (keyboard == shownDevice_) return;
    shownDevice_ = keyboard;
    const char* pose = keyboard != 0 ? kKeyboardPose : kGamepadPose;
    for (const char* name : {kPressStartLayer, kItemNames[kItemQuit]}) {
        const OrvaniteLayerRef layer = player->GetLayer(name);
        if (!layer.IsNull()) player->ApplyLayerPoseAtStart(layer, pose);
    }
}

void TitleTask::Update() {
    ++frame_;
    ShowInputDevice();
    if (exitOpen_ != 0) {
        UpdateExit();
        return;
    }
    if (GetState() == kStateFadeInToInput) {
        if (ScreenFade::StepToNormal(kTitleFadeScreen, kFadeFrames)) SetState(kStateInput);
        return;
    }
    if (GetState() == kStateInput && menuReady_ == 0 && LayerEnded(kItemNames[kItemMainMenu])) {
        menuReady_ = 1;
        PlayOnLayer(kItemNames[kItemMainMenu], kAnimationNames[kAnimLoopOn]);
    }
    OutgameTask::Update();
    if (GetState() == kStateInput) UpdateMenu();
    else if (GetState() == kStateDecided) UpdateDecided();
}

void TitleTask::UpdateMenu() {
    Results& results = GetResults();
    const bool cancelled = results.cancelled != 0;
    results.cancelled = 0;
    if (!cancelled && !KeyPressed(kEscapeKey)) return;
    PlaySeByName(kDecideSeName);
    OpenExit();
}

void TitleTask::UpdateDecided() {
    if (decided_ == 0 || !LayerEnded(kItemNames[DecidedItem()])) return;
    if (DecidedItem() == kItemQuit) {
        decided_ = 0;
        SetState(kStateInput);
        OpenExit();
        return;
    }
    SetState(kStateClose);
}

int32_t TitleTask::DecidedItem() const {
    const int32_t item = decidedResult_ >= kPointerItemBase ? decidedResult_ - kPointerItemBase : decidedResult_;
    return item >= 0 && item < itemCount_ ? item : kItemMainMenu;
}

int32_t TitleTask::HitTestPointer(uint32_t x, uint32_t y) {
    const float point[2] = {static_cast<float>(x), static_cast<float>(y)};
    for (int32_t i = itemCount_ - 1; i >= 0; --i) {
        if (!HitTestCast(kItemNames[i], point)) continue;
        SetCursorValue(i);
        return i + kPointerItemBase;
    }
    return kPointerNone;
}

bool TitleTask::CanLeave() {
    Sound::SoundFrontEnd* sound = FrontEnd();
    return decideSound_ == 0 || sound == nullptr || !sound->IsSePlaying(decideSound_);
}

void TitleTask::OnDecide(int32_t result) {
    if (menuReady_ == 0) {
        // The base took the press as a decision; the menu is not open for one yet.
        if (GetState() == kStateDecided) SetState(kStateInput);
        GetResults().decided = 0;
        return;
    }
    decided_ = 1;
    decidedResult_ = result;
    const bool mainMenu = result == kItemMainMenu || result == kItemMainMenu + kPointerItemBase;
    if (result == kItemMatch || result == kItemMatch + kPointerItemBase) StartMatchAgainstComputer();
    if (mainMenu) SetReturnScene(SceneSequence::kSceneMainMenu);
    else SetSeat(1, kSecondSeatClear, kSecondSeatSet);
    ShowDecidedItem();
    GameState::Get().matchSettings.titleFlag = 1;
    if (Sound::SoundFrontEnd* sound = FrontEnd()) {
        decideSound_ = result == kItemQuit ? sound->PlaySeByName(kDecideSeName) : sound->PlaySe(kDecideSe);
    }
}

// A hidden layer stands still: the decided item shows while it plays its decide animation.
void TitleTask::ShowDecidedItem() {
    OrvaniteScenePlayer* player = GetScenePlayer();
    if (player == nullptr) return;
    const OrvaniteLayerRef layer = player->GetLayer(kItemNames[DecidedItem()]);
    if (layer.IsNull()) return;
    layer.SetVisible(true);
    layer.PlayAnimation(layer.FindAnimation(kDecideAnimation), true);
}

void TitleTask::StartMatchAgainstComputer() {
    Gumo::GameMode::Gumo2KlotanMode::ResetRuleSettings();
    MatchSetupPresets::SetLocalMatchSetup(kLocalMatchKind, kLocalMatchPlayers, nullptr);
    SetSeat(0, kFirstSeatClear, kFirstSeatSet);
    RichPresence::GetInstance().SetActivity(kPresenceLocalMatch);
    SceneSequence::SetParam(SceneSequence::GetCurrentScene(), 0);
    SetReturnScene(SceneSequence::kSceneMatch);
}

void TitleTask::OpenExit() {
    exitOpen_ = 1;
    exitPhase_ = ExitPhase::kShowing;
    exitChoice_ = kExitYes;
    PlayOnLayer(kPressStartLayer, "ShowExit");
}

void TitleTask::UpdateExit() {
    OrvaniteScenePlayer* player = GetScenePlayer();
    const OrvaniteLayerRef pressStart = player != nullptr ? player->GetLayer(kPressStartLayer) : OrvaniteLayerRef();
    if (const Orvanite::Cast* text = pressStart.IsNull() ? nullptr : pressStart.FindCast(kSysFontCast)) {
        if (text->GetWidth() > 0.0f && messages_ != nullptr) messages_->SetScale(text->GetWidth());
    }
    switch (exitPhase_) {
        case ExitPhase::kShowing:
            if (!LayerEnded(kPressStartLayer)) return;
            exitPhase_ = ExitPhase::kChoosing;
            PlayOnLayer(kPressStartLayer, "YesOn");
            return;
        case ExitPhase::kHiding:
            if (!LayerEnded(kPressStartLayer)) return;
            exitOpen_ = 0;
            PlayOnLayer(kPressStartLayer, "loop");
            return;
        case ExitPhase::kChoosing: break;
    }
    app::ui::CommonInput* input = GetInput();
    if (input->IsPressed(0, button::kLeft)) ChooseExit(kExitNo);
    else if (input->IsPressed(0, button::kRight)) ChooseExit(kExitYes);
    else if (KeyPressed(kEnterKey) || input->IsPressed(0, button::kDecide)) AnswerExit();
}

void TitleTask::ChooseExit(uint32_t choice) {
    if (choice == exitChoice_) return;
    exitChoice_ = choice;
    PlayOnLayer(kPressStartLayer, choice == kExitYes ? "YesOn" : "NoOn");
    PlaySeByName(kCursorSeName);
}

void TitleTask::AnswerExit() {
    if (exitChoice_ == kExitYes) {
        // As the title screen's quit question: leave to the scene that ends the program.
        exitOpen_ = 0;
        SetReturnScene(SceneSequence::kExitScene);
        SetPushScene(kNoScene);
        SetState(kStateLeave);
        return;
    }
    PlaySeByName(kCancelSeName);
    PlayOnLayer(kPressStartLayer, "HideExit");
    exitPhase_ = ExitPhase::kHiding;
    if (GetCursor() == kItemQuit) PlayOnLayer(kItemNames[kItemQuit], kAnimationNames[kAnimLoopOn]);
}

TaskBase* CreateTitleTask(TaskBase* parent, rk::game::GameManager* manager) { return new TitleTask(parent, manager); }
