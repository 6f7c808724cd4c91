#include "src/ui/popup/obj_popup.h"

#include <array>
#include <cstdio>

#include "engine/core/string/text_conversion.h"
#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/framework/game/goc_input.h"
#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_collision_world.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/manager/ui_object_setup.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "engine/ui/text/res_text.h"
#include "engine/ui/text/text_app_module.h"
#include "engine/ui/text/text_variables.h"
#include "src/sound/sound_front_end.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

constexpr uint8_t kSecondPhase = 0x2;
constexpr uint8_t kFirstPhase = 0x1;
constexpr uint32_t kButtonShapeId = 0;
constexpr uint32_t kButtonPriority = 0;
constexpr const char* kWindowLayer = "window_popup_bg";
constexpr const char* kButtonLayer = "ok_button";
constexpr const char* kScrollbarLayer = "scrollbar";
constexpr const char* kButtonShadow = "ok_button_shadow";
constexpr const char* kDecideSound = "se_sys02_decide";
constexpr const char* kCursorSound = "se_sys05_cursor";
constexpr std::array<const char*, 1> kProjectWordsA = {"int"};
constexpr std::array<const char*, 1> kProjectWordsB = {"window01"};
constexpr const char* kScrollProject = "ui_window03_popup";
constexpr int32_t kSlotUp = 0;
constexpr int32_t kSlotDown = 1;
constexpr int32_t kSlotDecide = 4;
constexpr int32_t kSlotCancel = 5;

const rk::game::GameObjectClass kPopupClass("ObjPopup", sizeof(ObjPopup), &ObjPopup::Create);
const rk::game::GameObjectClass kScrollClass("ObjPopupScroll", sizeof(ObjPopupScroll), &ObjPopupScroll::Create);

void PlaySound(const char* name) {
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) (void)sound->PlaySeByName(name);
}

// The sprite of the project with its scene's layers as controllers 0.. in the order asked.
rk::ui::GOCSprite* MakeSprite(rk::game::GameObject* owner, rk::ui::ResOrvaniteProject* project) {
    if (project == nullptr) return nullptr;
    auto* sprite = static_cast<rk::ui::GOCSprite*>(owner->CreateComponent(rk::ui::GOCSprite::GetStaticClass()));
    if (sprite == nullptr) return nullptr;
    owner->AddComponent(sprite);
    rk::ui::GOCSprite::SetupDesc desc;
    desc.project = project;
    sprite->Setup(desc);
    return sprite;
}

// The controller of the layer in whichever scene holds it, hidden until the pop-up opens.
rk::ui::LayerController* MakeController(rk::ui::GOCSprite* sprite, const char* layer, uint16_t id) {
    return menu_layers::MakeLayer(sprite, nullptr, layer, id, false);
}

rk::ui::UITextElement* FindText(rk::ui::GOCUIComposition* composition, const char* name) {
    return composition != nullptr ? dynamic_cast<rk::ui::UITextElement*>(composition->FindElement(name)) : nullptr;
}

rk::ui::GOCUICollider* MakeButtonCollider(rk::game::GameObject* owner, rk::ui::LayerController* button) {
    rk::game::GameManager* manager = owner->GetManager();
    if (manager == nullptr || manager->GetService(rk::ui::UICollisionWorld::GetStaticClass()) == nullptr) return nullptr;
    auto* collider = static_cast<rk::ui::GOCUICollider*>(owner->CreateComponent(rk::ui::GOCUICollider::GetStaticClass()));
    if (collider == nullptr) return nullptr;
    owner->AddComponent(collider);
    Orvanite::Cast* shadow = button != nullptr ? button->FindCastDeep(kButtonShadow) : nullptr;
    if (shadow != nullptr) {
        if (rk::ui::UIShape* shape = collider->AddCastQuadShape(kButtonPriority, shadow)) {
            shape->SetUserValue(reinterpret_cast<const void*>(static_cast<uintptr_t>(kButtonShapeId)));
        }
    }
    return collider;
}

bool IsButtonTap(const rk::fnd::Message& message) {
    if (message.GetId() != rk::ui::UIPointerMessage::kTapped) return false;
    const auto& pointer = static_cast<const rk::ui::UIPointerMessage&>(message);
    return reinterpret_cast<uintptr_t>(pointer.GetUserValue()) == kButtonShapeId;
}

}  // namespace

rk::game::GameObject* ObjPopup::Create(qel::fnd::IAllocator* allocator) { return new (allocator) ObjPopup(allocator); }

const rk::game::GameObjectClass* ObjPopup::GetStaticClass() { return &kPopupClass; }

ObjPopup::ObjPopup(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(kLayer);
    SetOwnPhaseMask(kSecondPhase);
}

std::string ObjPopup::GetProjectName() const {
    char name[64];
    std::snprintf(name, sizeof(name), "ui_%s_%s_popup", kProjectWordsA[static_cast<size_t>(projectWordA_)],
                  kProjectWordsB[static_cast<size_t>(projectWordB_)]);
    return name;
}

void ObjPopup::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    input_ = static_cast<rk::game::GOCInput*>(CreateComponent(rk::game::GOCInput::GetStaticClass()));
    if (input_ != nullptr) {
        rk::game::GOCInputSetup setup;
        setup.playerIndex = static_cast<uint32_t>(inputSlot_);
        setup.actionSlotCount = 2;
        input_->Setup(setup);
        AddComponent(input_);
        if (rk::game::InputReceiver* receiver = input_->GetReceiver()) {
            (void)receiver->BindAction("MenuAdvance", 0);
            (void)receiver->BindAction("MenuBack", 1);
            receiver->SetEnabled(true);
        }
    }
    if (project_ == nullptr) project_ = rk::ui::GetProjectResource(GetProjectName().c_str());
    sprite_ = MakeSprite(this, project_);
    rk::ui::GOCUIComposition* composition = menu_layers::MakeComposition(this, sprite_);
    window_ = MakeController(sprite_, kWindowLayer, 0);
    button_ = MakeController(sprite_, kButtonLayer, 1);
    if (rk::ui::GOCUICollider* collider = helpKind_ == 0 ? MakeButtonCollider(this, button_) : nullptr) {
        collider->SetEnabled(true);
    }
    const char* help = helpKey_ != nullptr ? helpKey_ : (helpKind_ == 0 ? kDefaultHelpKey : nullptr);
    if (rk::ui::UITextElement* text = FindText(composition, "sysf_popup_help"); text != nullptr && help != nullptr) text->SetText(help);
    for (const char* name : {"sysf_btn_deco", "sysf_btn_base"}) {
        if (rk::ui::UITextElement* text = FindText(composition, name)) text->SetText("window_OK");
    }
    if (composition != nullptr) composition->StartElements();
    for (rk::ui::LayerController* layer : {window_, button_}) {
        if (layer == nullptr) continue;
        layer->ClearQueue();
        layer->QueueAnimation("in");
        layer->QueueAnimation("loop");
        layer->PlayQueue();
        layer->SetVisible(true);
    }
    open_ = true;
}

void ObjPopup::OnRemovedFromGame(rk::game::GameManager* manager) {
    window_ = nullptr;
    button_ = nullptr;
    rk::game::GameObject::OnRemovedFromGame(manager);
}

void ObjPopup::Update(const rk::game::StepTiming& /*timing*/, uint32_t phase) {
    if (phase != 1 || inputSuspended_ || !open_ || input_ == nullptr || input_->GetReceiver() == nullptr || decided_) return;
    const rk::game::InputReceiver* receiver = input_->GetReceiver();
    const bool pressed = ((receiver->GetActionValue(0) | receiver->GetActionValue(1)) & rk::game::kActionPressed) != 0;
    if (!pressed && !touchDecided_) return;
    PlaySound(kDecideSound);
    decided_ = true;
    if (button_ == nullptr || !button_->PlayAnimationWithCallback("press", [this](rk::ui::LayerController*, const char*) { OnPressEnded(); })) {
        OnPressEnded();
    }
}

void ObjPopup::OnPressEnded() {
    open_ = false;
    if (button_ != nullptr) (void)button_->PlayAnimation("out");
    if (window_ == nullptr ||
        !window_->PlayAnimationWithCallback("out", [this](rk::ui::LayerController*, const char*) { OnWindowOutEnded(); })) {
        OnWindowOutEnded();
    }
}

void ObjPopup::OnWindowOutEnded() { Kill(); }

bool ObjPopup::DispatchMessage(rk::fnd::Message& message) {
    if (IsButtonTap(message)) {
        if (helpKind_ == 0) touchDecided_ = true;
        return true;
    }
    return rk::game::GameObject::DispatchMessage(message);
}

rk::game::GameObject* ObjPopupScroll::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjPopupScroll(allocator);
}

const rk::game::GameObjectClass* ObjPopupScroll::GetStaticClass() { return &kScrollClass; }

ObjPopupScroll::ObjPopupScroll(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(kLayer);
    SetOwnPhaseMask(kFirstPhase);
}

void ObjPopupScroll::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    if (project_ == nullptr) project_ = rk::ui::GetProjectResource(kScrollProject);
    sprite_ = MakeSprite(this, project_);
    const char* names[3] = {kWindowLayer, kButtonLayer, kScrollbarLayer};
    for (uint16_t i = 0; i < 3; ++i) layers_[i] = MakeController(sprite_, names[i], i);
    if (rk::ui::LayerController* window = layers_[0]) {
        (void)window->PlayAnimation("in");
        (void)window->ApplyAnimationAtFrame(big_ ? "PRM_size_big" : "PRM_size_normal", 0.0f);
        window->SetVisible(false);
    }
    rk::ui::GOCUIComposition* composition = menu_layers::MakeComposition(this, sprite_);
    BuildMessage();
    if (rk::ui::UITextElement* text = FindText(composition, "sysf_message")) text->SetLiteralText(message_);
    if (composition != nullptr) composition->StartElements();
    rk::ui::UIInputNames inputNames{};
    inputNames[8] = "MouseWheel";
    input_ = rk::ui::SetupUIInput(this, rk::ui::UIInputSettings{}, inputNames, nullptr);
    collider_ = MakeButtonCollider(this, layers_[1]);
    if (collider_ != nullptr) collider_->SetEnabled(false);
}

void ObjPopupScroll::BuildMessage() {
    message_.clear();
    std::u16string expanded;
    std::vector<char> line(kLineBytes);
    for (const std::string& key : lines_) {
        const rk::ui::TextEntry* entry = rk::ui::FindTextProject(key);
        if (entry == nullptr) continue;
        expanded.clear();
        if (rk::ui::TextVariableChain* variables = rk::ui::GetGlobalTextVariables()) {
            variables->Expand(entry->text, &expanded);
        } else {
            expanded.assign(entry->text);
        }
        (void)qel::ut::ConvertUtf16ToUtf8(line.data(), expanded.c_str(), line.size());
        line.back() = '\0';
        if (!message_.empty()) message_ += "\n\n";
        message_ += line.data();
    }
}

void ObjPopupScroll::PlayOnAll(const char* animation) {
    for (rk::ui::LayerController* layer : layers_) {
        if (layer == nullptr) continue;
        layer->SetVisible(true);
        (void)layer->PlayAnimation(animation);
    }
}

bool ObjPopupScroll::AllEnded() const {
    for (const rk::ui::LayerController* layer : layers_) {
        if (layer != nullptr && !layer->IsAnimationEnd()) return false;
    }
    return true;
}

void ObjPopupScroll::Enter(Phase phase) {
    rk::game::InputReceiver* receiver = input_ != nullptr ? input_->GetReceiver() : nullptr;
    if (phase_ == Phase::kInput) {
        if (receiver != nullptr) {
            receiver->SetEnabled(false);
            receiver->RemoveInputListener(this);
        }
        if (collider_ != nullptr) collider_->SetEnabled(false);
    }
    phase_ = phase;
    switch (phase) {
        case Phase::kOpening:
            PlayOnAll("in");
            break;
        case Phase::kInput:
            PlayOnAll("loop");
            if (receiver != nullptr) {
                receiver->SetEnabled(true);
                receiver->AddInputListener(this);
            }
            if (collider_ != nullptr) collider_->SetEnabled(true);
            break;
        case Phase::kPress:
            if (layers_[1] != nullptr) (void)layers_[1]->PlayAnimation("press");
            PlaySound(kDecideSound);
            break;
        case Phase::kClosing:
            PlayOnAll("out");
            break;
        case Phase::kFinished:
            requests_ |= kRequestFinished;
            break;
        case Phase::kIdle:
            break;
    }
}

void ObjPopupScroll::Update(const rk::game::StepTiming& timing, uint32_t /*phase*/) {
    switch (phase_) {
        case Phase::kIdle:
            if ((requests_ & kRequestStart) != 0) {
                requests_ &= static_cast<uint8_t>(~kRequestStart);
                Enter(Phase::kOpening);
            }
            break;
        case Phase::kOpening:
            if (AllEnded()) Enter(Phase::kInput);
            break;
        case Phase::kInput:
            StepInput(timing.deltaTime);
            break;
        case Phase::kPress:
            if (layers_[1] == nullptr || layers_[1]->IsAnimationEnd()) Enter(Phase::kClosing);
            break;
        case Phase::kClosing:
            if (AllEnded()) Enter(Phase::kFinished);
            break;
        case Phase::kFinished:
            break;
    }
}

void ObjPopupScroll::StepInput(float dt) {
    const bool up = (requests_ & kRequestScrollUp) != 0;
    const bool down = (requests_ & kRequestScrollDown) != 0;
    if ((up && scroll_.ScrollUp()) || (down && scroll_.ScrollDown())) {
        PlaySound(kCursorSound);
        ++scrollSounds_;
    }
    if (up || down) ApplyPosition();
    requests_ &= static_cast<uint8_t>(~(kRequestScrollUp | kRequestScrollDown));
    openTime_ += dt;
    if ((requests_ & kRequestClose) != 0) Enter(Phase::kPress);
}

void ObjPopupScroll::ApplyPosition() {
    if (layers_[0] != nullptr) {
        (void)layers_[0]->ApplyAnimationAtRatio(big_ ? "PRM_pos_1000f_big" : "PRM_pos_1000f_normal", scroll_.GetMessageRatio());
    }
    // The bar's ratio is 0 for an empty range rather than a division by zero.
    if (layers_[2] != nullptr) (void)layers_[2]->ApplyAnimationAtRatio("PRM_pos_1000f", scroll_.GetBarRatio());
}

void ObjPopupScroll::OnAction(const rk::game::InputActionEvent& event) {
    if (phase_ != Phase::kInput) return;
    if (event.slot == kSlotUp && (event.bits & rk::game::kActionRepeat) != 0) requests_ |= kRequestScrollUp;
    if (event.slot == kSlotDown && (event.bits & rk::game::kActionRepeat) != 0) requests_ |= kRequestScrollDown;
    const bool decide = event.slot == kSlotDecide || event.slot == kSlotCancel;
    if (decide && (event.bits & rk::game::kActionPressed) != 0 && openTime_ >= kDecideDelaySeconds) requests_ |= kRequestClose;
}

void ObjPopupScroll::OnAxis(const rk::game::InputAxisEvent& event) {
    if (phase_ != Phase::kInput) return;
    if (event.value > 0.0f) requests_ |= kRequestScrollDown;
    if (event.value < 0.0f) requests_ |= kRequestScrollUp;
}

bool ObjPopupScroll::DispatchMessage(rk::fnd::Message& message) {
    if (IsButtonTap(message)) {
        if (phase_ == Phase::kInput) requests_ |= kRequestClose;
        return true;
    }
    return rk::game::GameObject::DispatchMessage(message);
}

}  // namespace app::ui
