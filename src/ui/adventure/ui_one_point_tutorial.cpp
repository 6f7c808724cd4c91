#include "src/ui/adventure/ui_one_point_tutorial.h"

#include <iterator>

#include "engine/framework/game/game_object_class.h"
#include "engine/render/gfx/resource/res_texture.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "src/ui/layout_text_helpers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kTutorialProject = "ui_adv_window";
constexpr const char* kTutorialScene = "ui_adv_window";
constexpr const char* kTutorialWindowLayer = "window_tutorial";
constexpr const char* kTutorialOkCast = "ref_ok_button";
constexpr const char* kTutorialOkShapeCast = "ok_button_panel";
constexpr const char* kTutorialHeader = "sysf_tut_header";
constexpr const char* kTutorialMessage = "sysf_tut_mess";
// The picture the window shows until it is given its rule's own.
constexpr const char* kTutorialPlaceholder = "uiMIRVEK_adv_tut_dummy00";
constexpr const char* kTutorialActions[] = {"UICursorUp", "UICursorDown", "UICursorLeft", "UICursorRight",
                                            "UIDecide",   "UICancel"};
constexpr uint32_t kTutorialActionCount = sizeof(kTutorialActions) / sizeof(kTutorialActions[0]);

constexpr UIOnePointTutorial::Entry kTutorialEntries[] = {
    {"adv_mode03", "ONE_POINT_VS_TEXT1", "uiMIRVEK_adv_tut_img03"},
    {"adv_mode04", "ONE_POINT_SWAP_TEXT1", "uiMIRVEK_adv_tut_img04"},
    {"adv_mode01", "ONE_POINT_MIX_TEXT1", "uiMIRVEK_adv_tut_img01"},
    {"adv_mode02", "ONE_POINT_BIGBANG_TEXT1", "uiMIRVEK_adv_tut_img02"},
    {"adv_mode05", "ONE_POINT_PARTY_TEXT1", "uiMIRVEK_adv_tut_img05"},
    {"adv_mode00", "ONE_POINT_ABILITY_TEXT1", "uiMIRVEK_adv_tut_img00"},
};

const rk::game::GameObjectClass kTutorialClass("UIOnePointTutorial", sizeof(UIOnePointTutorial), &UIOnePointTutorial::Create);

bool TutorialHas(uint32_t slots, uint32_t slot) { return (slots & (1u << slot)) != 0; }

const rk::gfnd::ResTexture* FindTutorialPicture(const char* name) {
    rk::fnd::ResourceManager* manager = rk::fnd::ResourceManager::GetInstance();
    if (manager == nullptr) return nullptr;
    return static_cast<const rk::gfnd::ResTexture*>(manager->GetResource(name, rk::gfnd::ResTexture::GetTypeInfo()));
}

}  // namespace

rk::game::GameObject* UIOnePointTutorial::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UIOnePointTutorial(allocator);
}

const rk::game::GameObjectClass* UIOnePointTutorial::GetStaticClass() { return &kTutorialClass; }

const UIOnePointTutorial::Entry* UIOnePointTutorial::FindEntry(uint32_t id) {
    return id < std::size(kTutorialEntries) ? &kTutorialEntries[id] : nullptr;
}

UIOnePointTutorial::UIOnePointTutorial(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetLayer(kLayer);
    SetOwnPhaseMask(kMenuUpdatePhase);
}

UIOnePointTutorial::~UIOnePointTutorial() = default;

void UIOnePointTutorial::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    input_ = layers::MakeInput(this, kTutorialActions, kTutorialActionCount, false);
    // The story's windows and the rules' pictures are in a resident pack.
    BuildLayout();
    Enter(State::kWait);
}

void UIOnePointTutorial::BuildLayout() {
    sprite_ = layers::MakeSprite(this, kTutorialProject, kDrawPriority);
    layers_[kWindow] = layers::MakeLayer(sprite_, kTutorialScene, kTutorialWindowLayer, kWindow, false);
    layers_[kOkButton] = layers::MakeRefCastLayer(sprite_, layers_[kWindow], kTutorialOkCast, kOkButton);
    for (rk::ui::LayerController* layer : layers_) layers::SetVisible(layer, false);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    collider_ = layers::MakeCollider(this);
    layers::AddCastShape(collider_, layers_[kOkButton], kTutorialOkShapeCast, kShapeOk);
}

void UIOnePointTutorial::RequestOpen() {
    openRequest_ = 1;
    confirmed_ = 0;
    closed_ = 0;
}

void UIOnePointTutorial::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    HandleInput(layers::PressedSlots(input_));
    Step();
}

bool UIOnePointTutorial::DispatchMessage(rk::fnd::Message& message) {
    uint32_t shape = 0;
    if (!ReadPointerShape(message, &shape)) return rk::game::GameObject::DispatchMessage(message);
    HandlePointer(message.GetId(), shape);
    return true;
}

void UIOnePointTutorial::HandleInput(uint32_t pressedSlots) {
    if (!listening_ || openRequest_ == 0) return;
    if (TutorialHas(pressedSlots, kSlotDecide) || TutorialHas(pressedSlots, kSlotCancel)) confirmed_ = 1;
}

void UIOnePointTutorial::HandlePointer(uint32_t messageId, uint32_t shape) {
    if (state_ == State::kActive && messageId == rk::ui::UIPointerMessage::kTapped && shape == kShapeOk) confirmed_ = 1;
}

// An id without an entry shows no texts and keeps the placeholder picture.
void UIOnePointTutorial::ShowEntry() {
    const Entry* entry = FindEntry(tutorialId_);
    if (entry == nullptr) return;
    SetSceneTextKey(this, kTutorialWindowLayer, kTutorialHeader, entry->titleKey);
    SetSceneTextKey(this, kTutorialWindowLayer, kTutorialMessage, entry->messageKey);
    rk::ui::ProjectInstance* instance = sprite_ != nullptr ? sprite_->GetProjectInstance() : nullptr;
    const rk::gfnd::ResTexture* picture = FindTutorialPicture(entry->picture);
    if (instance != nullptr && picture != nullptr) (void)rk::ui::SetProjectTexture(picture, *instance, "", kTutorialPlaceholder);
}

void UIOnePointTutorial::SetListening(bool on) {
    listening_ = on;
    layers::SetInputEnabled(input_, on);
}

void UIOnePointTutorial::Enter(State state) {
    state_ = state;
    switch (state) {
        case State::kOpening:
            for (rk::ui::LayerController* layer : layers_) {
                layers::SetVisible(layer, true);
                layers::PlaySequence(layer, "in", "loop");
            }
            PlayMenuCue(sounds_, kCueDecide);
            break;
        case State::kActive: layers::SetColliderEnabled(collider_, true); break;
        case State::kPressed:
            layers::SetColliderEnabled(collider_, false);
            if (rk::ui::LayerController* ok = layers_[kOkButton]) {
                ok->ClearQueue();
                ok->QueueAnimation("on");
                ok->QueueAnimation("press");
                ok->QueueAnimation("loop");
                ok->PlayQueue();
            }
            PlayMenuCue(sounds_, kCueDecide);
            break;
        case State::kClosing:
            for (rk::ui::LayerController* layer : layers_) layers::Play(layer, "out");
            break;
        case State::kClosed: closed_ = 1; break;
        default: break;
    }
}

void UIOnePointTutorial::Step() {
    switch (state_) {
        case State::kWait:
            if (openRequest_ == 0) return;
            ShowEntry();
            SetListening(true);
            Enter(State::kOpening);
            return;
        case State::kOpening: {
            bool opened = true;
            for (const rk::ui::LayerController* layer : layers_) {
                if (layer != nullptr && !layers::IsCurrent(layer, "loop")) opened = false;
            }
            if (opened) Enter(State::kActive);
            return;
        }
        case State::kActive:
            if (confirmed_ != 0) Enter(State::kPressed);
            return;
        case State::kPressed: {
            const rk::ui::LayerController* ok = layers_[kOkButton];
            if (ok != nullptr && !layers::IsCurrent(ok, "loop")) return;
            SetListening(false);
            openRequest_ = 0;
            Enter(State::kClosing);
            return;
        }
        case State::kClosing:
            if (!layers::IsEnded(layers_[kWindow])) return;
            for (rk::ui::LayerController* layer : layers_) layers::SetVisible(layer, false);
            Enter(State::kClosed);
            return;
        case State::kClosed:
            // A new request after the window closed opens it again.
            if (openRequest_ != 0) Enter(State::kWait);
            return;
        default: return;
    }
}

}  // namespace app::ui
