#include "src/ui/outgameobject/outgame_object.h"

#include <algorithm>
#include <string_view>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/network/league/network_invite_checker_task.h"
#include "src/ui/menu_selection_state.h"
#include "src/sound/sound_front_end.h"
#include "src/system/input.h"
#include "src/system/loading_driver.h"
#include "src/system/network_manager.h"
#include "src/system/win/input_win.h"
#include "src/ui/outgameobject/orvanite_scene_player.h"
#include "src/ui/outgameobject/outgame_input_steps.h"

namespace app::ui {
namespace {

namespace button = Input::button;

constexpr uint8_t kFadeScreen = 0;
constexpr uint32_t kInternetSessionMode = 1;
constexpr uint8_t kSessionFlagBits = 0x3;
constexpr uint32_t kInviteReturnMenu = 6;

const rk::game::GameObjectClass kClass("OutgameObject", sizeof(OutgameObject), &OutgameObject::Create);

bool CastTreeHits(const Orvanite::Cast* cast, const float point[2], bool (*test)(const Orvanite::Cast*, const float*, const void*),
                  const void* context) {
    if (cast == nullptr) return false;
    if (test(cast, point, context)) return true;
    for (const Orvanite::Cast* child : cast->GetChildren()) {
        if (CastTreeHits(child, point, test, context)) return true;
    }
    return false;
}

}  // namespace

rk::game::GameObject* OutgameObject::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) OutgameObject(allocator);
}

const rk::game::GameObjectClass* OutgameObject::GetStaticClass() { return &kClass; }

void OutgameObject::ResetSharedPointer() { SharedPointer() = ScreenPointer{}; }

ScreenPointer& OutgameObject::SharedPointer() {
    return OutgameContext::CurrentScreens().objectPointer;
}

OutgameObject::OutgameObject(qel::fnd::IAllocator* allocator)
    : rk::game::GameObject(allocator), returnScene_(SceneSequence::GetPreviousScene()) {
    SetOwnPhaseMask(0x1);
    DrawList::InitPriorityDepths(0.0f);
}

OutgameObject::~OutgameObject() { LoadingDriver::Release(&loadingGuard_); }

void OutgameObject::SetScenePlayer(std::unique_ptr<OrvaniteScenePlayer> player) { scenePlayer_ = std::move(player); }

void OutgameObject::Update(const rk::game::StepTiming& timing, uint32_t phase) {
    (void)phase;
    UpdateScreen(timing.deltaTime);
}

int32_t OutgameObject::HitTestItem(uint32_t /*x*/, uint32_t /*y*/) { return kPointerCodeNone; }

bool OutgameObject::IsDecideInput() { return GetInput()->IsPressed(0, decideMask_); }
bool OutgameObject::IsCancelInput() { return GetInput()->IsPressed(0, cancelMask_); }
bool OutgameObject::IsTopButtonInput() { return GetInput()->IsPressed(0, button::kFaceTop); }
bool OutgameObject::IsLeftButtonInput() { return GetInput()->IsPressed(0, button::kFaceLeft); }
bool OutgameObject::IsLeftShoulderInput() { return GetInput()->IsPressed(0, button::kLeftShoulder); }
bool OutgameObject::IsLeftTriggerInput() { return GetInput()->IsPressed(0, button::kLeftTrigger); }
bool OutgameObject::IsRightShoulderInput() { return GetInput()->IsPressed(0, button::kRightShoulder); }
bool OutgameObject::IsRightTriggerInput() { return GetInput()->IsPressed(0, button::kRightTrigger); }
bool OutgameObject::IsUpInput() { return GetInput()->IsPressed(0, button::kUp); }
bool OutgameObject::IsDownInput() { return GetInput()->IsPressed(0, button::kDown); }
bool OutgameObject::IsLeftInput() { return GetInput()->IsPressed(0, button::kLeft); }
bool OutgameObject::IsRightInput() { return GetInput()->IsPressed(0, button::kRight); }

bool OutgameObject::IsNetworkSessionActive() const { return IsOnlineSessionActive(); }

bool OutgameObject::IsOnlineSessionActive() {
    if (!NetworkManager::IsActive()) return false;
    const GameState::MatchSettings& settings = GameState::Get().matchSettings;
    if (settings.onlineSessionFlag != 1) return false;
    return static_cast<uint32_t>(settings.link) != kInternetSessionMode ||
           (GameState::Get().networkSessionByte & kSessionFlagBits) != 0;
}

void OutgameObject::UpdateScreen(float /*dt*/) {
    if (LoadingDriver::IsActive()) LoadingDriver::Release(&loadingGuard_);
    if (app::net::NetworkInviteCheckerTask::IsAccepting()) return;
    switch (GetState()) {
        case kStateLeave:
            Leave();
            break;
        case kStateFadeInToStart:
            if (ScreenFade::StepToNormal(kFadeScreen, kFadeFrames)) SetState(kStateStart);
            break;
        case kStateFadeInToInput:
            if (ScreenFade::StepToNormal(kFadeScreen, kFadeFrames)) SetState(kStateInput);
            break;
        case kStateStart:
            SetState(kStateClose);
            break;
        case kStateInput:
            StepInputState();
            break;
        case kStateClose:
            SetState(kStateClosed);
            if (stopMusicOnClose_ && Sound::GetFrontEnd() != nullptr) Sound::GetFrontEnd()->StopAllBgm(kMusicStopFrames);
            break;
        case kStateClosed:
        case kStateClosedAlt:
            SetState(kStateLeave);
            break;
        default:
            break;
    }
}

void OutgameObject::Leave() {
    if (!CanLeave()) return;
    if (returnScene_ == kNoScene) {
        SceneSequence::PopScene();
        return;
    }
    if (pushScene_ != kNoScene) SceneSequence::PushScene(pushScene_);
    (void)SceneSequence::ChangeSceneUnwind(returnScene_);
}

bool OutgameObject::GetNavigationLinks(int32_t item, NavigationLinks* links) const {
    if (navigation_ == nullptr || navigation_->items == nullptr || item < 0 || item >= navigation_->count) return false;
    const TitleItemRecord& record = navigation_->items[item];
    *links = {{record.up, record.down, record.left, record.right},
              {record.repeatUp, record.repeatDown, record.repeatLeft, record.repeatRight}};
    return true;
}

bool OutgameObject::UpdatePointer(int32_t* code) {
    ScreenPointer& pointer = SharedPointer();
    bool read = false;
    const bool clicked =
        StepSharedPointer(pointer, [this](uint32_t x, uint32_t y) { return HitTestItem(x, y); }, code, &read);
    if (!read) return false;
    if (pointer.hoverCode > 0) {
        auto* platform = dynamic_cast<Input::InputPf*>(Input::IsInitialized() ? Input::GetInstance() : nullptr);
        if (platform != nullptr && platform->ConsumeMouseDecide(true)) {
            pointer.hoverCode = 0;
            pointer.cooldown = kPointerCooldownFrames;
        }
    }
    return clicked;
}

void OutgameObject::PlayLayerAnimationOnce(bool skip, bool lock, const char* layerName, const char* animation, bool force) {
    if (skip || scenePlayer_ == nullptr) return;
    SetPointerSuspended(lock);
    SetInputLocked(lock);
    rk::ui::LayerController* controller = scenePlayer_->GetLayerController(layerName);
    if (controller == nullptr) return;
    if (!force && controller->IsCurrentAnimation(animation)) return;
    (void)controller->PlayAnimation(animation);
}

void OutgameObject::SetupSceneLayers(const char* sceneName) {
    if (sceneName == nullptr || scenePlayer_ == nullptr || scenePlayer_->GetSprite() == nullptr) return;
    Orvanite::Project* project = scenePlayer_->GetSprite()->GetProject();
    Orvanite::Scene* scene = project != nullptr ? project->FindScene(sceneName) : nullptr;
    if (scene == nullptr) return;
    cachedLayers_.clear();
    for (const auto& layer : scene->GetLayers()) cachedLayers_.push_back(layer.get());
}

bool OutgameObject::HitTestPlayerCast(const OrvaniteScenePlayer* player, const Orvanite::Layer* layer,
                                      const Orvanite::Cast* cast, const float point[2]) {
    if (player == nullptr || layer == nullptr || cast == nullptr) return false;
    const SceneLayerRef own = player->GetLayer(layer->GetName());
    if (own.IsNull()) return false;
    const Orvanite::Cast* found = own.Get()->FindCast(cast->GetName());
    return CastTreeHits(found, point,
                        [](const Orvanite::Cast* c, const float* p, const void*) {
                            return OrvaniteCastRef(const_cast<Orvanite::Cast*>(c)).HitTestPointer(p);
                        },
                        nullptr);
}

bool OutgameObject::HitTestNamedCast(const Orvanite::Layer* layer, const Orvanite::Cast* cast, const float point[2]) const {
    const OrvaniteScenePlayer* player = hitTestPlayer_ != nullptr ? hitTestPlayer_ : scenePlayer_.get();
    if (player == nullptr || layer == nullptr || cast == nullptr) return false;
    const SceneLayerRef own = player->GetLayer(layer->GetName());
    if (own.IsNull()) return false;
    const Orvanite::Cast* found = own.Get()->FindCast(cast->GetName());
    return CastTreeHits(found, point,
                        [](const Orvanite::Cast* c, const float* p, const void*) {
                            return OrvaniteCastRef(const_cast<Orvanite::Cast*>(c)).HitTestPointer(p);
                        },
                        nullptr);
}

bool OutgameObject::HitTestCast(const Orvanite::Layer* layer, const float point[2]) const {
    if (layer == nullptr) return false;
    for (const Orvanite::Cast* root : layer->GetRootCasts()) {
        if (HitTestNamedCast(layer, root, point)) return true;
    }
    return false;
}

int32_t OutgameObject::HitTestItems(uint32_t x, uint32_t y, OrvaniteScenePlayer* player, int32_t layerCount,
                                    const TitleItemRecord* items, int32_t itemCount) const {
    if (items == nullptr) return -1;
    const float point[2] = {static_cast<float>(x), static_cast<float>(y)};
    const auto layers = static_cast<int32_t>(std::min<size_t>(cachedLayers_.size(), static_cast<size_t>(std::max(layerCount, 0))));
    for (int32_t i = itemCount - 1; i >= 0; --i) {
        if (items[i].layerName == nullptr) continue;
        for (int32_t l = 0; l < layers; ++l) {
            const Orvanite::Layer* layer = cachedLayers_[static_cast<size_t>(l)];
            if (layer->GetName() != items[i].layerName) continue;
            for (const Orvanite::Cast* root : layer->GetRootCasts()) {
                if (HitTestPlayerCast(player, layer, root, point)) return i;
            }
        }
    }
    return -1;
}

bool OutgameObject::TryClose() {
    if (!app::net::NetworkInviteCheckerTask::IsAccepting()) return false;
    const bool canClose = CanClose();
    const bool black = ScreenFade::StepToBlack(kFadeScreen, kFadeFrames);
    if (canClose && black && !closed_) {
        Kill();
        closed_ = true;
    }
    return true;
}

void OutgameObject::ResetReturnState() {
    if (!app::net::NetworkInviteCheckerTask::IsAccepting() || !closed_) return;
    MenuSelectionState::SetMenuFlag(0);
    MenuSelectionState::SetFirstValue(kInviteReturnMenu);
    MenuSelectionState::SetOptionA(0);
    MenuSelectionState::SetMode(0);
    app::net::NetworkInviteCheckerTask::LeaveCurrentMode(app::net::NetworkInviteCheckerTask::GetCurrent());
}

CommonMenuObject::CommonMenuObject(qel::fnd::IAllocator* allocator) : OutgameObject(allocator) {
    ScreenFade::SetFadeColor(0, kWhite555);
}

}  // namespace app::ui
