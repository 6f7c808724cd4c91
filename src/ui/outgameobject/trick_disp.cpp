#include "src/ui/outgameobject/trick_disp.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/framework/game/game_object_handle.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "src/game/state/app_heap_manager.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/outgame_context.h"

namespace app {
namespace {

namespace layers = ui::menu_layers;

constexpr const char* kScene = "ui_info_command";
constexpr const char* kLayer = "info_command";
constexpr const char* kTextElement = "sysf_command";
constexpr uint16_t kLayerId = 1;
constexpr uint8_t kUpdatePhaseMask = 0x1;

constexpr const char* kCommandKeys[TrickDisp::kCommandCount] = {
    "command00_forcevictory",        "command01_comlv9",           "command02_playercom",
    "command03_playercomlv9",        "command04_fullopen",         "command05_tokotonmaxspeed",
    "command05_tokotonmaxspeed_on",  "command05_tokotonmaxspeed_off", "command01_comlv9_on",
    "command02_playercom_on",        "command03_playercomlv9_on",  "command01_comlv9off_off",
    "command02_playercom_off",       "command03_playercomlv9_off"};

const rk::game::GameObjectClass kTrickDispClass("TrickDisp", sizeof(TrickDisp), &TrickDisp::CreateObject);

}  // namespace

TrickDisp* TrickDisp::Create(rk::game::GameManager* manager, qel::fnd::IAllocator* allocator) {
    if (TrickDisp* existing = GetTrickDisp()) return existing;
    if (manager == nullptr) return nullptr;
    if (allocator == nullptr) allocator = fnd::GetResidentAllocator();
    if (allocator == nullptr) return nullptr;
    auto* display = static_cast<TrickDisp*>(CreateObject(allocator));
    if (display == nullptr) return nullptr;
    manager->AddGameObject(display);
    ui::OutgameContext::Current().trickDisplay = rk::game::GameObjectHandle(display);
    return display;
}

void TrickDisp::Destroy() {
    rk::game::GameObjectHandle& handle = ui::OutgameContext::Current().trickDisplay;
    if (rk::game::GameObject* display = handle.Get()) display->Kill();
    handle = rk::game::GameObjectHandle();
}

rk::game::GameObject* TrickDisp::CreateObject(qel::fnd::IAllocator* allocator) {
    return new (allocator) TrickDisp(allocator);
}

const rk::game::GameObjectClass* TrickDisp::GetStaticClass() { return &kTrickDispClass; }

const char* TrickDisp::GetCommandKey(int32_t command) {
    return command >= 0 && command < kCommandCount ? kCommandKeys[command] : "";
}

// The one display of the out-game context; a handle, so a display killed with its game is not
// reached.
TrickDisp* GetTrickDisp() { return static_cast<TrickDisp*>(ui::OutgameContext::Current().trickDisplay.Get()); }

TrickDisp::TrickDisp(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(kObjectLayer);
    // Without a phase of its own the game never runs Update: the message would stay forever.
    SetOwnPhaseMask(kUpdatePhaseMask);
}

void TrickDisp::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kProject, kDrawPriority);
    layer_ = layers::MakeLayer(sprite_, kScene, kLayer, kLayerId, false);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
}

void TrickDisp::ShowCommand(int32_t command) {
    pending_ = command;
    layers::SetText(composition_, kTextElement, GetCommandKey(command));
    StartIn();
}

void TrickDisp::StartIn() {
    layers::SetVisible(layer_, true);
    layers::Play(layer_, "in");
    state_ = kStateIn;
}

void TrickDisp::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    switch (state_) {
        case kStateIdle:
            if (pending_ != kNoCommand) StartIn();
            break;
        case kStateIn:
            if (layers::IsEnded(layer_)) {
                layers::Play(layer_, "loop");
                timer_ = kShownFrames;
                state_ = kStateShown;
            }
            break;
        case kStateShown:
            --timer_;
            if (timer_ < 1) {
                layers::Play(layer_, "out");
                state_ = kStateOut;
            }
            break;
        case kStateOut:
            if (layers::IsEnded(layer_)) {
                layers::SetVisible(layer_, false);
                pending_ = kNoCommand;
                state_ = kStateIdle;
            }
            break;
        default:
            break;
    }
}

}  // namespace app
