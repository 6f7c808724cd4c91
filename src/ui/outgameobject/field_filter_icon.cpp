#include "src/ui/outgameobject/field_filter_icon.h"

#include <string_view>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace layers = app::ui::menu_layers;

namespace {

constexpr const char* kScene = "ui_color_icon";
constexpr const char* kMainLayer = "color_icon";
constexpr const char* kCommandLayer = "command";
constexpr const char* kIconCasts[FieldFilterIcon::kIconCount] = {"icon", "icon1", "icon2", "icon3"};
constexpr const char* kPlayerPoses[FieldFilterIcon::kIconCount] = {"PRM_1p", "PRM_2p", "PRM_3p", "PRM_4p"};
constexpr const char* kLayoutAnimations[3] = {"typ_2p", "typ_3p", "typ_4p"};
constexpr uint16_t kMainId = 1;
constexpr uint16_t kCommandId = 2;
constexpr uint16_t kFirstIconId = 3;
constexpr std::string_view kOut = "out";

const rk::game::GameObjectClass kFieldFilterIconClass("FieldFilterIcon", sizeof(FieldFilterIcon),
                                                      &FieldFilterIcon::Create);

}  // namespace

rk::game::GameObject* FieldFilterIcon::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) FieldFilterIcon(allocator);
}

const rk::game::GameObjectClass* FieldFilterIcon::GetStaticClass() { return &kFieldFilterIconClass; }

FieldFilterIcon::FieldFilterIcon(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(kObjectLayer);
}

void FieldFilterIcon::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kProject, kDrawPriority);
    main_ = layers::MakeLayer(sprite_, kScene, kMainLayer, kMainId, false);
    commandLayer_ = layers::MakeLayer(sprite_, kScene, kCommandLayer, kCommandId, false);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    for (uint32_t i = 0; i < kIconCount; ++i) {
        icons_[i] = layers::MakeRefCastLayer(sprite_, main_, kIconCasts[i], static_cast<uint16_t>(kFirstIconId + i));
        if (icons_[i] != nullptr) (void)icons_[i]->ApplyAnimationAtIntFrame(kPlayerPoses[i], 0);
        layers::SetVisible(icons_[i], false);
    }
}

void FieldFilterIcon::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    if (command_ == kCommandHiding && layers::IsEnded(commandLayer_)) {
        layers::SetVisible(commandLayer_, false);
        command_ = kCommandHidden;
    }
}

rk::ui::LayerController* FieldFilterIcon::GetIconLayer(uint32_t icon) const {
    return icon < kIconCount ? icons_[icon] : nullptr;
}

void FieldFilterIcon::ShowIcons(int32_t layout, uint8_t targetBits, bool hint) {
    if (shown_ != kShown) {
        layers::SetVisible(main_, true);
        shown_ = kShown;
    }
    ApplyLayout(layout, targetBits, hint);
}

void FieldFilterIcon::ApplyLayout(int32_t layout, uint8_t targetBits, bool hint) {
    const int32_t clamped = layout < 0 ? 0 : (layout > 2 ? 2 : layout);
    layers::Play(main_, kLayoutAnimations[clamped]);
    for (uint32_t i = 0; i < kIconCount; ++i) {
        PlayIconState(i, (targetBits & (1u << i)) != 0);
        layers::SetVisible(icons_[i], static_cast<int32_t>(i) <= clamped + 1);
    }
    if (hint && command_ != kCommandShown) {
        layers::PlaySequence(commandLayer_, "in", "loop");
        layers::SetVisible(commandLayer_, true);
        command_ = kCommandShown;
    } else if (!hint && command_ == kCommandShown) {
        layers::Play(commandLayer_, kOut);
        command_ = kCommandHiding;
    }
}

void FieldFilterIcon::HideIcons() {
    layers::SetVisible(main_, false);
    for (rk::ui::LayerController* icon : icons_) layers::SetVisible(icon, false);
    if (command_ == kCommandShown) {
        layers::Play(commandLayer_, kOut);
        command_ = kCommandHiding;
    }
    shown_ = kHidden;
}

// Starting an animation shows its layer: an icon the layout leaves out stays hidden.
void FieldFilterIcon::PlayIconState(uint32_t icon, bool on) {
    if (icon >= kIconCount || icons_[icon] == nullptr) return;
    const bool shown = icons_[icon]->IsVisible();
    layers::Play(icons_[icon], on ? "on" : "off");
    icons_[icon]->SetVisible(shown);
}
