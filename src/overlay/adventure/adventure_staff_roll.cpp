#include "src/overlay/adventure/adventure_staff_roll.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/resource/loader/resource_loader.h"
#include "engine/resource/resource/res_reflection.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/game/color_universal_manager.h"
#include "src/game/param/parameter_file_check.h"
#include "src/game/param/staff_roll_param.h"
#include "src/game/save_data.h"
#include "src/game/scene_sequence.h"
#include "src/graphic/draw_list.h"
#include "src/network/league/network_invite_checker_task.h"
#include "src/overlay/adventure/adventure_stage.h"
#include "src/overlay/adventure/adventure_params.h"
#include "src/overlay/adventure/primary_adventure_book.h"
#include "src/sound/sound_front_end.h"
#include "src/system/input.h"
#include "src/system/trophy_system.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/menu_selection_state.h"
#include "src/ui/outgameobject/resource_lookup.h"

namespace app::adventure::StaffRoll {
namespace {

constexpr const char* kRollProject = "ui_staffroll";
constexpr const char* kRollPackage = "ui/ui_staffroll";
constexpr const char* kPicturePackage = "ui/character/staffroll";
constexpr const char* kBackgroundPackageFormat = "ui/ingame_bg/ui_ingame_bg_00%02d";
constexpr const char* kBackgroundProjectFormat = "ui_ingame_bg_00%02d";
constexpr const char* kBackgroundLayer = "background";
constexpr uint8_t kRollDrawPriority = 40;
constexpr uint8_t kBackdropPriority = 4;
constexpr const char* kBackdropScene = "ui_staffroll_back";
constexpr const char* kBackdropLayer = "Back_Layer";
constexpr const char* kLayerNames[] = {"Fade_Layer",  "Chara_Layer_L", "Chara_Layer_R", "Plate_Layer",
                                       "Title_Layer", "VUSK_Layer",    "KLOTaN_Layer",  "Thank_Layer",
                                       "Name_Layer",  "Position_Layer"};
constexpr const char* kFadeCast = "Fade";
constexpr const char* kLeftPicture = "uiMIRVEK_dummy_chr_img01";
constexpr const char* kRightPicture = "uiMIRVEK_dummy_chr_img01_02";
constexpr const char* kNameTexts[] = {"sysf_name", "sysf_name_sub"};
constexpr const char* kPositionTexts[] = {"sysf_position", "sysf_position_sub"};
// The lines roll in a 1080-line space, y upwards from the screen's centre; the layout's
// texts stand in its 720 lines, y downwards, from their layer's centre, each line's shadow a
// little below and right of its words.
constexpr float kRollToLayout = -720.0f / 1080.0f;
constexpr float kStaffShadowOffset = 2.0f;

constexpr uint32_t kMusicSlot = 0;
constexpr uint32_t kMusicCue = 35;
constexpr uint8_t kRollScreen = 0;
constexpr uint16_t kSkipFadeFrames = 16;
constexpr uint32_t kRollPlayer = 0;
constexpr uint8_t kWhite = 255;
constexpr uint8_t kBlack = 0;
constexpr uint32_t kMainBlock = 0;
// The story's last stage: once it is cleared, the roll marks the story as finished.
constexpr int32_t kLastChapter = 7;
constexpr int32_t kLastStage = 8;
constexpr int32_t kStoryPlayContext = 8;
constexpr uint32_t kStoryFinishedFlag = 1;
constexpr uint32_t kStoryTrophyCategory = 5;
constexpr uint32_t kResumeSelectionMode = 0;
constexpr float kFramesPerSecond = 60.0f;

const rk::game::GameObjectClass kRollObjectClass("AdventureStaffRollObject", sizeof(AdventureStaffRollObject),
                                                 &AdventureStaffRollObject::Create);
const rk::game::GameObjectClass kRollBackgroundClass("AdventureStaffRollBackground",
                                                     sizeof(AdventureStaffRollBackground),
                                                     &AdventureStaffRollBackground::Create);

// A text of the file: it starts inside it and ends there.
bool StaffTextInFile(const qel::ut::DynamicString& text, const uint8_t* begin, const uint8_t* end) {
    const char* chars = text.GetRawText();
    if (chars == nullptr) return true;
    const auto* at = reinterpret_cast<const uint8_t*>(chars);
    if (at < begin || at >= end) return false;
    return std::memchr(at, 0, static_cast<size_t>(end - at)) != nullptr;
}

template <typename Element>
bool StaffListInFile(const qel::ut::Array<Element>& list, const uint8_t* begin, const uint8_t* end) {
    if (list.Count() == 0) return true;
    const auto* at = reinterpret_cast<const uint8_t*>(list.Data());
    return at >= begin && at <= end && list.Count() <= static_cast<uint64_t>(end - at) / sizeof(Element);
}

bool StaffNamesInFile(const qel::ut::Array<qel::ut::DynamicString>& names, const uint8_t* begin, const uint8_t* end) {
    if (!StaffListInFile(names, begin, end)) return false;
    for (uint64_t i = 0; i < names.Count(); ++i) {
        if (!StaffTextInFile(names.Data()[i], begin, end)) return false;
    }
    return true;
}

bool StoryFinishedNow() {
    const GameState::MatchSettings* settings = GetGameState();
    if (settings == nullptr || settings->playContext != kStoryPlayContext) return false;
    PrimaryAdventureBook primary;
    return IsStageCleared(primary.Book(), kLastChapter, kLastStage, 0);
}

}  // namespace

bool IsStaffRollParamPlayable(const app::rfl::StaffRollParam& p, const uint8_t* begin, uint64_t size) {
    if (begin == nullptr) return false;
    const uint8_t* end = begin + size;
    if (p.background_images.Count() == 0 || !StaffListInFile(p.background_images, begin, end)) return false;
    if (!StaffListInFile(p.staffs, begin, end)) return false;
    for (uint64_t i = 0; i < p.staffs.Count(); ++i) {
        const app::rfl::StaffParam& line = p.staffs.Data()[i];
        if (!StaffTextInFile(line.name_0, begin, end) || !StaffTextInFile(line.name_1, begin, end)) return false;
    }
    return StaffNamesInFile(p.left_character_names, begin, end) && StaffNamesInFile(p.right_character_names, begin, end);
}

const app::rfl::StaffRollParam* FindStaffRollParam() {
    rk::fnd::ResourceManager* manager = rk::fnd::ResourceManager::GetInstance();
    if (manager == nullptr) return nullptr;
    const rk::fnd::ManagedResource* found =
        manager->GetResource(kStaffRollParamName, rk::fnd::ResReflection::GetTypeInfo());
    const auto* param = static_cast<const app::rfl::StaffRollParam*>(
        app::game::CheckedParameterData(found, app::rfl::StaffRollParam::GetRflClass()));
    if (param == nullptr) return nullptr;
    const auto* begin = static_cast<const uint8_t*>(found->GetData());
    // A record put in place of the file at run time holds its own lists.
    const auto* at = reinterpret_cast<const uint8_t*>(param);
    const bool inFile = begin != nullptr && at >= begin && at < begin + found->GetSize();
    if (!inFile) return param->background_images.Count() != 0 ? param : nullptr;
    return IsStaffRollParamPlayable(*param, begin, found->GetSize()) ? param : nullptr;
}

// ---------------------------------------------------------------------------------------
// Loader

AdventureStaffRollResourceLoader::AdventureStaffRollResourceLoader(qel::fnd::IAllocator* allocator) {
    if (allocator == nullptr || rk::fnd::ResourceManager::GetInstance() == nullptr) {
        state_ = State::kReady;
        return;
    }
    loader_ = new (allocator) rk::fnd::ResourceLoader(allocator);
    if (loader_ == nullptr) {
        state_ = State::kReady;
        return;
    }
    loader_->AddRef();
    Queue(kStaffRollParamPackage);
}

AdventureStaffRollResourceLoader::~AdventureStaffRollResourceLoader() {
    if (loader_ == nullptr) return;
    loader_->UnloadAll();
    loader_->Release();
}

void AdventureStaffRollResourceLoader::Queue(const char* path) { app::ui::LoadPackfileByName(loader_, path, false); }

bool AdventureStaffRollResourceLoader::HasPending() const {
    return loader_ != nullptr && (loader_->GetRequestCount() != 0 || loader_->GetWaitingPackCount() != 0);
}

void AdventureStaffRollResourceLoader::Poll(const app::rfl::StaffRollParam*& param) {
    if (loader_ != nullptr) loader_->Update();
    if (state_ == State::kReady || HasPending()) return;
    // The parameter package is in: its record names the packages to load next.
    if (param == nullptr) param = FindStaffRollParam();
    if (state_ == State::kPackages || param == nullptr) {
        state_ = State::kReady;
        return;
    }
    Queue(kRollPackage);
    Queue(kPicturePackage);
    for (uint64_t i = 0; i < param->background_images.Count(); ++i) {
        char path[64];
        std::snprintf(path, sizeof(path), kBackgroundPackageFormat, param->background_images.Data()[i]);
        Queue(path);
    }
    state_ = State::kPackages;
}

// ---------------------------------------------------------------------------------------
// Game objects

rk::game::GameObject* AdventureStaffRollObject::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) AdventureStaffRollObject(allocator);
}
const rk::game::GameObjectClass* AdventureStaffRollObject::GetStaticClass() { return &kRollObjectClass; }
AdventureStaffRollObject::AdventureStaffRollObject(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetLayer(3);
}

// The roll stands on black beneath its backgrounds, so that nothing of the screen before it
// shows through before the first background or between two.
void AdventureStaffRollObject::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    rk::ui::GOCSprite* backdrop = app::ui::menu_layers::MakeSprite(this, kRollProject, kBackdropPriority);
    (void)app::ui::menu_layers::MakeLayer(backdrop, kBackdropScene, kBackdropLayer, 0, true);
}

rk::game::GameObject* AdventureStaffRollBackground::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) AdventureStaffRollBackground(allocator);
}
const rk::game::GameObjectClass* AdventureStaffRollBackground::GetStaticClass() { return &kRollBackgroundClass; }
AdventureStaffRollBackground::AdventureStaffRollBackground(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetLayer(3);
}

void AdventureStaffRollBackground::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    char project[32];
    std::snprintf(project, sizeof(project), kBackgroundProjectFormat, id_);
    rk::ui::GOCSprite* sprite = app::ui::menu_layers::MakeSprite(this, project, kDrawPriority);
    layer_ = app::ui::menu_layers::MakeLayer(sprite, nullptr, kBackgroundLayer, 0, false);
    app::ui::menu_layers::Play(layer_, "loop");
    app::ui::menu_layers::SetVisible(layer_, shown_);
}

void AdventureStaffRollBackground::Show() {
    shown_ = true;
    app::ui::menu_layers::SetVisible(layer_, true);
}

void AdventureStaffRollBackground::SetPaused(bool paused) {
    if (layer_ != nullptr) layer_->SetSpeed(paused ? 0.0f : 1.0f);
}

// ---------------------------------------------------------------------------------------
// The names' layers: the roll's copies of the name and position layers, their two texts each.

class AdventureStaffRollBase::NameLayers final : public StaffNameLayers {
public:
    explicit NameLayers(AdventureStaffRollBase& roll) : roll_(roll) {}

    void SetText(Kind kind, uint32_t layer, std::string_view text) override {
        const app::ui::SceneLayerRef& ref = Ref(kind, layer);
        rk::ui::GOCUIComposition* composition = roll_.scene_ != nullptr ? roll_.scene_->GetComposition() : nullptr;
        if (ref.IsNull() || composition == nullptr) return;
        const std::string_view group = ref.Get()->GetName();
        for (const char* name : kind == Kind::kName ? kNameTexts : kPositionTexts) {
            if (kind == Kind::kName) {
                SetCompositionTextString(composition, group, name, std::string(text));
            } else {
                SetCompositionTextKey(composition, group, name, text);
            }
        }
    }
    void SetShown(Kind kind, uint32_t layer, bool shown) override {
        if (rk::ui::LayerController* controller = Ref(kind, layer).GetController()) controller->SetVisible(shown);
    }
    void SetY(Kind kind, uint32_t layer, float y) override {
        rk::ui::LayerController* controller = Ref(kind, layer).GetController();
        if (controller == nullptr) return;
        const char* const* names = kind == Kind::kName ? kNameTexts : kPositionTexts;
        const float at = y * kRollToLayout;
        (void)controller->SetCastPosition(names[0], {0.0f, at, 0.0f});
        (void)controller->SetCastPosition(names[1], {kStaffShadowOffset, at + kStaffShadowOffset, 0.0f});
    }

private:
    [[nodiscard]] const app::ui::SceneLayerRef& Ref(Kind kind, uint32_t layer) const {
        return kind == Kind::kName ? roll_.nameLayers_[layer] : roll_.positionLayers_[layer];
    }
    AdventureStaffRollBase& roll_;
};

// ---------------------------------------------------------------------------------------
// The roll

AdventureStaffRollBase::AdventureStaffRollBase(TaskBase* parent, rk::game::GameManager* manager)
    : TaskBase(kTaskGroup, parent), manager_(manager) {
    ScreenFade::SetBrightness(kRollScreen, 0.0f);
}

AdventureStaffRollBase::~AdventureStaffRollBase() { AdventureStaffRollBase::Release(); }

AdventureStaffRollObject* AdventureStaffRollBase::GetObject() const {
    return static_cast<AdventureStaffRollObject*>(object_.Get());
}

AdventureStaffRollBackground* AdventureStaffRollBase::GetBackground() const {
    return static_cast<AdventureStaffRollBackground*>(background_.Get());
}

void AdventureStaffRollBase::Init() {
    if (manager_ != nullptr) {
        if (rk::game::GameObject* object = rk::game::GameObjectClass::Instantiate(&kRollObjectClass, manager_->GetAllocator())) {
            manager_->AddGameObject(object);
            TaskBase::AddChildObject(this, object);
            object_ = rk::game::GameObjectHandle(object);
        }
    }
    loader_ = std::make_unique<AdventureStaffRollResourceLoader>(manager_ != nullptr ? manager_->GetAllocator()
                                                                                     : nullptr);
    if (ColorUniversalManager* colours = ColorUniversalManager::GetInstance()) colours->SetNeutralContext();
    param_ = givenParam_ != nullptr ? givenParam_ : FindStaffRollParam();
    SetupStates();
}

void AdventureStaffRollBase::Release() {
    if (released_) return;
    released_ = true;
    // The story's finished mark goes into the save as the roll goes.
    if (names_ != nullptr && saveOnExit_) (void)WritePrimaryMainRecord();
    names_.reset();
    nameLayerPort_.reset();
    for (auto& ref : layers_) ref.Reset();
    for (auto& ref : nameLayers_) ref.Reset();
    for (auto& ref : positionLayers_) ref.Reset();
    scene_.reset();
    DeleteBackground();
    if (rk::game::GameObject* object = object_.Get()) object->Kill();
    loader_.reset();
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) {
        if (sound->IsBgmPlaying(kMusicSlot)) sound->StopBgm(kMusicSlot, 0);
        sound->StopAllSeFade(0);
        sound->StopAllSe();
        sound->StopAllVoices();
    }
}

// The invitation takes over from a roll it darkened: the menus resume where the invitation
// leads, and the checker goes on with the join.
void AdventureStaffRollBase::HandOverToInvitation() {
    MenuSelectionState::SetMode(kResumeSelectionMode);
    app::net::NetworkInviteCheckerTask::LeaveCurrentMode(app::net::NetworkInviteCheckerTask::GetCurrent());
}

void AdventureStaffRollBase::SetupStates() {
    states_[kStateLoading] = {&AdventureStaffRollBase::UpdateLoading, nullptr};
    states_[kStatePlay] = {&AdventureStaffRollBase::UpdatePlay, &AdventureStaffRollBase::EnterPlay};
    states_[kStateSkipFade] = {&AdventureStaffRollBase::UpdateSkipFade, &AdventureStaffRollBase::EnterSkipFade};
    states_[kStateHoldBlack] = {&AdventureStaffRollBase::UpdateHoldBlack, &AdventureStaffRollBase::EnterHoldBlack};
    states_[kStateWaitIdle] = {&AdventureStaffRollBase::UpdateWaitIdle, nullptr};
    states_[kStateClose] = {nullptr, &AdventureStaffRollBase::EnterClose};
}

void AdventureStaffRollBase::Begin() { ChangeState(kStateLoading); }

void AdventureStaffRollBase::ChangeState(uint32_t state) {
    if (state >= kStateCount) return;
    current_ = state;
    if (const StateRecord& next = states_[current_]; next.enter != nullptr) (this->*next.enter)();
}

void AdventureStaffRollBase::RunStates() {
    if (const StateRecord& record = states_[current_]; record.update != nullptr) (this->*record.update)();
}

bool AdventureStaffRollBase::SkipPressed(bool withPointer) {
    const uint32_t mask = withPointer ? kSkipButtons | kSkipPointer : kSkipButtons;
    const bool byHand = (pressedByHand_ & mask) != 0;
    if (byHand || !Input::IsInitialized()) return byHand;
    return Input::IsRepeat(kRollPlayer, kSkipButtons) || (withPointer && Input::IsRepeat(kRollPlayer, kSkipPointer));
}

void AdventureStaffRollBase::Exec() {
    if (SceneSequence::GetCurrentScene() == kStaffRollScene && app::net::NetworkInviteCheckerTask::IsAccepting() &&
        LoaderReady()) {
        if (ScreenFade::StepToBlack(kRollScreen, kSkipFadeFrames)) {
            HandOverToInvitation();
            TaskBase::Kill(this);
        }
        pressedByHand_ = 0;
        return;
    }
    RunStates();
    pressedByHand_ = 0;
    if (scene_ != nullptr) scene_->UpdateHook(nullptr);
}

void AdventureStaffRollBase::PollLoader() {
    if (loader_ != nullptr) loader_->Poll(param_);
}

// --- Loading ---------------------------------------------------------------------------

void AdventureStaffRollBase::UpdateLoading() {
    PollLoader();
    if (param_ == nullptr) param_ = FindStaffRollParam();
    if (!LoaderReady()) return;
    // Nothing to play: the scene closes without showing anything.
    if (param_ == nullptr || param_->background_images.Count() == 0) {
        ChangeState(kStateWaitIdle);
        return;
    }
    if (manager_ != nullptr && !object_.IsAlive()) return;
    LoadScene();
    SetupLayers();
    ComputeTimeline();
    // The scene opens covered; the roll brings each layer in when its time comes.
    PlayOn(kLayerFade, "on");
    if (Layer(kLayerFade) != nullptr) Layer(kLayerFade)->SetVisible(true);
    CreateNameManager();
    ChangeState(kStatePlay);
}

void AdventureStaffRollBase::LoadScene() {
    AdventureStaffRollObject* object = GetObject();
    rk::ui::ResOrvaniteProject* project = rk::ui::GetProjectResource(kRollProject);
    if (object == nullptr || project == nullptr) return;
    scene_ = std::make_unique<app::ui::OrvaniteScenePlayer>(object, project, kRollProject, true);
    scene_->SetDrawPriority(kRollDrawPriority);
}

void AdventureStaffRollBase::ComputeTimeline() {
    StaffRollAnimationLengths lengths;
    lengths.title = AnimationLength(kLayerTitle, "anim");
    lengths.plateIn = AnimationLength(kLayerPlate, "in");
    lengths.charInL = AnimationLength(kLayerCharaL, "in_L");
    lengths.fadeIn = AnimationLength(kLayerFade, "in");
    lengths.fadeOut = AnimationLength(kLayerFade, "out");
    timeline_ = ComputeStaffRollTimeline(*param_, lengths);
}

void AdventureStaffRollBase::CreateNameManager() {
    // The story counts as finished the first time its last stage's roll plays.
    if (StoryFinishedNow()) {
        saveOnExit_ = TrophySystem::MarkAdventureCleared(kStoryFinishedFlag);
        if (TrophySystem* trophies = TrophySystem::GetInstance()) trophies->CheckTrophies(kStoryTrophyCategory);
    }
    nameLayerPort_ = std::make_unique<NameLayers>(*this);
    names_ = std::make_unique<StaffRollNameManager>(StaffLinesOf(*param_), timeline_.nameDuration,
                                                    scene_ != nullptr ? nameLayerPort_.get() : nullptr);
}

rk::ui::LayerController* AdventureStaffRollBase::Layer(size_t which) const {
    return which < kLayerCount ? layers_[which].GetController() : nullptr;
}

void AdventureStaffRollBase::PlayOn(size_t which, std::string_view animation) {
    if (rk::ui::LayerController* layer = Layer(which)) (void)layer->PlayAnimation(animation);
}

uint16_t AdventureStaffRollBase::AnimationLength(size_t which, std::string_view animation) const {
    const Orvanite::Layer* layer = which < kLayerCount ? layers_[which].Get() : nullptr;
    if (layer == nullptr || layer->GetAnimationIndex(animation) < 0) return 0;
    // The layer answers in seconds; the roll counts frames.
    const float frames = std::clamp(std::round(layer->GetAnimationDuration(animation) * kFramesPerSecond), 0.0f, 65535.0f);
    return static_cast<uint16_t>(frames);
}

// --- Play ------------------------------------------------------------------------------

void AdventureStaffRollBase::EnterPlay() {
    CreateBackground(0);
    SetCharacterPictures(0);
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->SetBgm(kMusicSlot, kMusicCue);
    backgroundStep_ = 1;
    PlayOn(kLayerFade, "on");
    PlayOn(kLayerPlate, "in");
    // Playing shows a layer: the plate waits hidden for its time, as the others do.
    for (const size_t hidden : {kLayerFade, kLayerKlotan, kLayerPosition, kLayerName, kLayerPlate}) {
        if (Layer(hidden) != nullptr) Layer(hidden)->SetVisible(false);
    }
}

void AdventureStaffRollBase::UpdatePlay() {
    if (SkipPressed(true)) {
        skipped_ = true;
        ChangeState(kStateSkipFade);
    }
    if (!skipped_ && frame_ >= timeline_.endFrame) {
        ChangeState(kStateHoldBlack);
        return;
    }
    if (backgroundStep_ != 0) PollLoader();
    StepMusicAndShows();
    const bool stall = !StepBackgrounds();
    SetStall(stall);
    if (stall) return;
    if (namesOn_ && names_ != nullptr) names_->Step();
    ++frame_;
}

void AdventureStaffRollBase::SetMusicVolume(float volume) {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->SetBgmVolume(kMusicSlot, volume);
}

void AdventureStaffRollBase::StepMusicAndShows() {
    const rfl::StaffRollParam& p = *param_;
    const StaffRollTimeline& t = timeline_;
    const uint32_t f = frame_;
    if (!musicStarted_ && f >= t.musicStart) {
        musicStarted_ = true;
        if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) (void)sound->PlayBgm(kMusicSlot, 0);
        if (p.bgm_fade_in_frame != 0) SetMusicVolume(0.0f);
    }
    if (musicStarted_ && f - t.musicStart < p.bgm_fade_in_frame) {
        SetMusicVolume(static_cast<float>(f - t.musicStart) / static_cast<float>(p.bgm_fade_in_frame));
    }
    if (!titleShown_ && f >= t.title) {
        titleShown_ = true;
        if (rk::ui::LayerController* title = Layer(kLayerTitle)) {
            title->SetSpeed(1.0f);
            title->SetVisible(true);
            (void)title->PlayAnimation("anim");
        }
    }
    if (!firstBgShown_ && f >= t.firstBackground) {
        firstBgShown_ = true;
        if (AdventureStaffRollBackground* background = GetBackground()) background->Show();
        SetFadeColour(kBlack);
        if (Layer(kLayerFade) != nullptr) Layer(kLayerFade)->SetVisible(true);
        PlayOn(kLayerFade, "out");
    }
    if (!plateShown_ && f >= t.plate) {
        plateShown_ = true;
        if (rk::ui::LayerController* plate = Layer(kLayerPlate)) {
            plate->SetSpeed(1.0f);
            plate->SetVisible(true);
            (void)plate->PlayAnimation("in");
        }
    }
    if (!namesOn_ && f >= t.namesStart) namesOn_ = true;
    if (!thankShown_ && f >= t.thanks) {
        thankShown_ = true;
        ShowThankYou();
    }
    if (p.bgm_fade_out_frame != 0 && f >= t.musicFadeOut && f - t.musicFadeOut < p.bgm_fade_out_frame) {
        SetMusicVolume(1.0f - static_cast<float>(f - t.musicFadeOut) / static_cast<float>(p.bgm_fade_out_frame));
    }
    if (f >= t.finalFade && finalFadeCounter_ < p.last_fade_out_frame) {
        ScreenFade::SetBrightness(kRollScreen, static_cast<float>(finalFadeCounter_) /
                                                   static_cast<float>(p.last_fade_out_frame) * ScreenFade::kBlack);
        ++finalFadeCounter_;
    }
}

bool AdventureStaffRollBase::StepBackgrounds() {
    const uint32_t f = frame_;
    const size_t i = bgIndex_;
    const size_t count = timeline_.start.size();
    if (i >= count) return true;
    const StaffRollTimeline& t = timeline_;
    switch (backgroundStep_) {
        case 1:
            if (f >= t.charIn[i]) {
                ShowCharacters();
                backgroundStep_ = 2;
            }
            return true;
        case 2:
            if (f < t.char2In[i]) return true;
            if (!LoaderReady()) return false;
            backgroundStep_ = i + 1 == count ? 10 : 3;
            return true;
        case 3:
            if (f >= t.fadeOutStart[i]) {
                SetFadeColour(kWhite);
                if (Layer(kLayerFade) != nullptr) Layer(kLayerFade)->SetVisible(true);
                PlayOn(kLayerFade, "in");
                backgroundStep_ = 4;
            }
            return true;
        case 4:
            if (f >= t.end[i]) {
                DeleteBackground();
                backgroundStep_ = 5;
            }
            return true;
        case 5:
            if (!LoaderReady()) return false;
            ++bgIndex_;
            if (param_->background_images.Data()[bgIndex_] == param_->staff_name_disp_end_before_bg_id) {
                PlayOn(kLayerPlate, "out");
            }
            backgroundStep_ = 6;
            return true;
        case 6:
            CreateBackground(bgIndex_);
            backgroundStep_ = 7;
            return true;
        case 7: backgroundStep_ = 8; return true;
        case 8:
            if (LoaderReady()) {
                SetCharacterPictures(i);
                backgroundStep_ = 9;
                return true;
            }
            return f + 1 < t.start[i];
        case 9:
            if (f < t.start[i]) return true;
            if (AdventureStaffRollBackground* background = GetBackground()) background->Show();
            if (Layer(kLayerFade) != nullptr) Layer(kLayerFade)->SetVisible(true);
            PlayOn(kLayerFade, "out");
            if (f == t.start[i]) {
                ShowCharacters();
                backgroundStep_ = 2;
            } else {
                backgroundStep_ = 1;
            }
            return true;
        case 10:
            if (f >= t.fadeOutStart[i]) backgroundStep_ = 0;
            return true;
        default: return true;
    }
}

// A background that is not loaded in time holds the whole roll: music and animations pause
// and the frame counter stands until it is.
void AdventureStaffRollBase::SetStall(bool stall) {
    if (stall == paused_) return;
    paused_ = stall;
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->PauseBgm(kMusicSlot, stall);
    const float speed = stall ? 0.0f : 1.0f;
    for (const auto& ref : layers_) {
        if (ref.GetController() != nullptr) ref.GetController()->SetSpeed(speed);
    }
    if (AdventureStaffRollBackground* background = GetBackground()) background->SetPaused(stall);
}

void AdventureStaffRollBase::CreateBackground(size_t index) {
    DeleteBackground();
    if (manager_ == nullptr || param_ == nullptr || index >= param_->background_images.Count()) return;
    auto* background = static_cast<AdventureStaffRollBackground*>(rk::game::GameObjectClass::Instantiate(&kRollBackgroundClass, manager_->GetAllocator()));
    if (background == nullptr) return;
    background->SetBackgroundId(param_->background_images.Data()[index]);
    manager_->AddGameObject(background);
    TaskBase::AddChildObject(this, background);
    background_ = rk::game::GameObjectHandle(background);
}

void AdventureStaffRollBase::DeleteBackground() {
    if (rk::game::GameObject* background = background_.Get()) background->Kill();
    background_ = rk::game::GameObjectHandle();
}

void AdventureStaffRollBase::SetCharacterPictures(size_t index) {
    if (scene_ == nullptr || param_ == nullptr) return;
    const auto picture = [](const qel::ut::Array<qel::ut::DynamicString>& names, size_t i) -> const char* {
        if (i >= names.Count()) return nullptr;
        const char* name = names.Data()[i].GetCString();
        return name != nullptr && *name != '\0' ? name : nullptr;
    };
    // The right picture's entry is named after the left one's, so it is replaced by its whole name first.
    if (const char* right = picture(param_->right_character_names, index)) {
        (void)scene_->ReplaceListTexture(kRightPicture, app::ui::GetTextureResource(right), nullptr);
    }
    if (const char* left = picture(param_->left_character_names, index)) {
        (void)scene_->ReplaceListTexture(kLeftPicture, app::ui::GetTextureResource(left), nullptr);
    }
}

void AdventureStaffRollBase::ShowCharacters() {
    const size_t i = bgIndex_;
    const std::pair<size_t, const qel::ut::Array<qel::ut::DynamicString>*> sides[] = {
        {kLayerCharaL, &param_->left_character_names}, {kLayerCharaR, &param_->right_character_names}};
    for (const auto& [which, names] : sides) {
        rk::ui::LayerController* layer = Layer(which);
        if (layer == nullptr) continue;
        layer->SetSpeed(1.0f);
        const char* name = i < names->Count() ? names->Data()[i].GetCString() : nullptr;
        const bool present = name != nullptr && *name != '\0';
        layer->SetVisible(present);
        if (present) (void)layer->PlayAnimation(which == kLayerCharaL ? "in_L" : "in_R");
    }
}

void AdventureStaffRollBase::SetFadeColour(uint8_t value) {
    rk::ui::LayerController* fade = Layer(kLayerFade);
    if (fade == nullptr) return;
    const uint32_t rgba = (uint32_t{value} << 24) | (uint32_t{value} << 16) | (uint32_t{value} << 8) | 0xFFu;
    (void)fade->SetCastColor(kFadeCast, rgba);
}

// --- The end ---------------------------------------------------------------------------

void AdventureStaffRollBase::EnterSkipFade() { SetMusicVolume(0.0f); }

void AdventureStaffRollBase::UpdateSkipFade() {
    if (namesOn_ && names_ != nullptr) names_->Step();
    if (ScreenFade::StepToBlack(kRollScreen, kSkipFadeFrames)) ChangeState(kStateWaitIdle);
}

void AdventureStaffRollBase::EnterHoldBlack() { holdCounter_ = 0; }

void AdventureStaffRollBase::UpdateHoldBlack() {
    if (SkipPressed(false)) {
        skipped_ = true;
        ChangeState(kStateSkipFade);
        return;
    }
    if (holdCounter_ > param_->after_play_staffroll_fadeout_stop_frame) {
        ScreenFade::SetBrightness(kRollScreen, ScreenFade::kBlack);
        ChangeState(kStateWaitIdle);
        return;
    }
    ++holdCounter_;
}

void AdventureStaffRollBase::UpdateWaitIdle() {
    if (SaveData::PollBlockWrite(kMainBlock) == SaveData::kBusy) return;
    if (!LoaderReady()) {
        PollLoader();
        return;
    }
    ChangeState(kStateClose);
}

void AdventureStaffRollBase::EnterClose() {
    ScreenFade::SetBrightness(kRollScreen, 0.0f);
    TaskBase::Kill(this);
    if (SceneSequence::GetCurrentScene() == kStaffRollScene) SceneSequence::PopScene();
}

// ---------------------------------------------------------------------------------------

TaskBase* AdventureStaffRoll::Create(TaskBase* parent, rk::game::GameManager* manager) {
    auto* roll = new AdventureStaffRoll(parent, manager);
    if (SceneSequence::GetCurrentScene() == kStaffRollScene) {
        roll->Init();
        roll->Begin();
    }
    return roll;
}

void AdventureStaffRoll::Register() { (void)SceneSequence::SetSceneTaskCreator(kStaffRollScene, &AdventureStaffRoll::Create); }

void AdventureStaffRoll::SetupLayers() {
    app::ui::OrvaniteScenePlayer* scene = GetScene();
    if (scene == nullptr) return;
    for (size_t i = 0; i < kLayerCount; ++i) {
        layers_[i] = scene->GetLayer(kLayerNames[i]);
        if (rk::ui::LayerController* layer = layers_[i].GetController()) layer->SetVisible(false);
    }
    for (uint32_t n = 0; n < StaffRollNameManager::kLayerCount; ++n) {
        char name[48];
        std::snprintf(name, sizeof(name), "%s_%u", kLayerNames[kLayerName], n);
        nameLayers_[n] = scene->DuplicateLayerNamed(layers_[kLayerName], name);
        std::snprintf(name, sizeof(name), "%s_%u", kLayerNames[kLayerPosition], n);
        positionLayers_[n] = scene->DuplicateLayerNamed(layers_[kLayerPosition], name);
        for (const auto* ref : {&nameLayers_[n], &positionLayers_[n]}) {
            if (rk::ui::LayerController* layer = ref->GetController()) layer->SetVisible(false);
        }
    }
    scene->CreateCompositionForScene(kRollProject, true);
}

void AdventureStaffRoll::ShowThankYou() {
    rk::ui::LayerController* thanks = Layer(kLayerThank);
    if (thanks == nullptr) return;
    thanks->SetVisible(true);
    (void)thanks->PlayAnimation("anim");
}

}  // namespace app::adventure::StaffRoll
