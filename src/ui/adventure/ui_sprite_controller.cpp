#include "src/ui/adventure/ui_sprite_controller.h"

#include <string>

#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/ui/adventure/ui_unlock.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kSpriteHelpKey = "operationguide_01";
constexpr const char* kSpriteHelpGroup = "help";

}  // namespace

UISpriteController::~UISpriteController() = default;

void UISpriteController::Attach(UIUnlock* owner) {
    owner_ = owner;
    sprite_ = owner != nullptr ? owner->GetSprite() : nullptr;
    SetUp(owner);
    Hide();
}

// The notices share one composition: a notice opens once its texts are built.
bool UISpriteController::IsReady() const {
    const rk::ui::GOCUIComposition* composition = Composition();
    return composition == nullptr || composition->AreElementsReady();
}

void UISpriteController::PlayIn() {
    for (rk::ui::LayerController* layer : layers_) {
        layers::SetVisible(layer, true);
        layers::PlaySequence(layer, "in", "loop");
    }
}

void UISpriteController::PlayOut() {
    for (rk::ui::LayerController* layer : layers_) {
        layers::SetVisible(layer, true);
        layers::Play(layer, "out");
    }
}

bool UISpriteController::AnimationsDone(bool loopAllowed) const {
    for (const rk::ui::LayerController* layer : layers_) {
        if (layer == nullptr || layers::IsEnded(layer)) continue;
        if (!loopAllowed || !layers::IsCurrent(layer, "loop")) return false;
    }
    return true;
}

void UISpriteController::Hide() {
    for (rk::ui::LayerController* layer : layers_) layers::SetVisible(layer, false);
}

rk::ui::LayerController* UISpriteController::AddLayer(const char* scene, const char* name) {
    const uint16_t id = owner_ != nullptr ? owner_->TakeLayerId() : 0;
    layers_.push_back(layers::MakeLayer(sprite_, scene, name, id, false));
    return layers_.back();
}

rk::ui::LayerController* UISpriteController::AddRefCastLayer(rk::ui::LayerController* parent, const char* cast) {
    const uint16_t id = owner_ != nullptr ? owner_->TakeLayerId() : 0;
    layers_.push_back(layers::MakeRefCastLayer(sprite_, parent, cast, id));
    return layers_.back();
}

rk::ui::GOCUIComposition* UISpriteController::Composition() const {
    return owner_ != nullptr ? owner_->GetComposition() : nullptr;
}

bool UISpriteController::KeyboardInUse() const { return owner_ != nullptr && owner_->IsKeyboardInUse(); }

void UISpriteController::SetHelpText(const char* element) const {
    const std::string key = std::string(kSpriteHelpKey) + (KeyboardInUse() ? "_keyboard" : "");
    layers::SetTextPreferIn(Composition(), kSpriteHelpGroup, element, key.c_str());
}

}  // namespace app::ui
