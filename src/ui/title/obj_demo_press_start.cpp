#include "src/ui/title/obj_demo_press_start.h"

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "src/system/input.h"
#include "src/system/win/input_win.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/outgameobject/screen_widgets.h"
#include "src/ui/title/press_start_input.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

// The prompt's scene is a project of its own: the title's texts and the prompt's never meet
// in one composition.
constexpr const char* kProject = "ui_title_demo";
constexpr const char* kScene = "ui_title_demo";
constexpr const char* kPressStartLayer = "press_start";
constexpr uint16_t kPressStartId = 0;
// Whether any player's input comes from the keyboard.
constexpr int32_t kAnyPlayer = -1;

const rk::game::GameObjectClass kClass("ObjDemoPressStart", sizeof(ObjDemoPressStart), &ObjDemoPressStart::Create);

}  // namespace

rk::game::GameObject* ObjDemoPressStart::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjDemoPressStart(allocator);
}

const rk::game::GameObjectClass* ObjDemoPressStart::GetStaticClass() { return &kClass; }

ObjDemoPressStart::ObjDemoPressStart(qel::fnd::IAllocator* allocator) : GameObject(allocator) { SetLayer(kLayer); }

void ObjDemoPressStart::OnAddedToGame(rk::game::GameManager* manager) {
    GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kProject, kDrawPriority);
    pressStart_ = layers::MakeLayer(sprite_, kScene, kPressStartLayer, kPressStartId, true);
    layers::Play(pressStart_, "loop");
    if (sprite_ != nullptr) {
        composition_ = static_cast<rk::ui::GOCUIComposition*>(CreateComponent(rk::ui::GOCUIComposition::GetStaticClass()));
        if (composition_ != nullptr) {
            composition_->Setup(rk::ui::GOCUIComposition::SetupDesc{});
            AddComponent(composition_);
            composition_->BuildSceneElements(sprite_->GetProject(), kScene);
            composition_->StartElements();
        }
    }
    ShowInputType(screen_widgets::CurrentInputDevice(kAnyPlayer));
}

void ObjDemoPressStart::ShowInputType(uint32_t kind) {
    shownKind_ = kind == kKeyboardDevice ? kKeyboardDevice : 0;
    ShowPressStartInput(pressStart_, this, shownKind_ == kKeyboardDevice);
}

bool ObjDemoPressStart::DispatchMessage(rk::fnd::Message& message) {
    uint32_t device = 0;
    if (screen_widgets::ReadInputDeviceChange(message, &device)) {
        ShowInputType(device);
        return true;
    }
    return GameObject::DispatchMessage(message);
}

}  // namespace app::ui
