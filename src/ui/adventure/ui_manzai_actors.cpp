#include "src/ui/adventure/ui_manzai_actors.h"

#include <cstring>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kActProject = "ui_adv_mz_act";
constexpr const char* kActScene = "ui_adv_mz_act";
constexpr uint8_t kActPriority = 45;
constexpr const char* kActLayers[UIManzaiActors::kSideCount] = {"mz_act_L", "mz_act_R"};
// The figure's cast: one crop per character id.
constexpr const char* kActCast = "chara_act";
constexpr int32_t kActCharacterCount = 42;
constexpr const char* kActIdle = "idle";
// The keys by slot: decide, start, the auto switch and back.
constexpr const char* kActKeys[] = {"MenuAdvance", "MenuStart", "MenuHint", "MenuBack"};
constexpr uint32_t kActSlotDecide = 1u << 0;
constexpr uint32_t kActSlotStart = 1u << 1;
constexpr uint32_t kActSlotAuto = 1u << 2;
constexpr uint32_t kActSlotBack = 1u << 3;

const rk::game::GameObjectClass kActorsClass("UIManzaiActors", sizeof(UIManzaiActors), &UIManzaiActors::Create);

}  // namespace

rk::game::GameObject* UIManzaiActors::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UIManzaiActors(allocator);
}

const rk::game::GameObjectClass* UIManzaiActors::GetStaticClass() { return &kActorsClass; }

UIManzaiActors::UIManzaiActors(qel::fnd::IAllocator* allocator) : GameObject(allocator) { acts_.fill(""); }

UIManzaiActors::~UIManzaiActors() = default;

void UIManzaiActors::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kActProject, kActPriority);
    for (int32_t side = 0; side < kSideCount; ++side) {
        sides_[side] = layers::MakeLayer(sprite_, kActScene, kActLayers[side], static_cast<uint16_t>(side), true);
        layers::SetCastVisible(sides_[side], kActCast, false);
    }
    input_ = layers::MakeInput(this, kActKeys, static_cast<uint32_t>(std::size(kActKeys)), true);
}

void UIManzaiActors::ShowCharacter(int32_t side, int32_t character) {
    if (!IsSide(side)) return;
    characters_[side] = character;
    rk::ui::LayerController* layer = sides_[side];
    Orvanite::Cast* cast = layer != nullptr ? layer->FindCastDeep(kActCast) : nullptr;
    if (cast == nullptr) return;
    (void)cast->SetCropIndex(character >= 0 && character < kActCharacterCount ? character : 0);
    cast->SetHidden(false);
}

void UIManzaiActors::HideCharacter(int32_t side) {
    if (!IsSide(side)) return;
    characters_[side] = -1;
    layers::SetCastVisible(sides_[side], kActCast, false);
}

void UIManzaiActors::Act(int32_t side, const char* animation) {
    if (!IsSide(side) || animation == nullptr) return;
    acts_[side] = animation;
    if (std::strcmp(animation, kActIdle) == 0) {
        layers::Play(sides_[side], animation);
        return;
    }
    // Entering and stepping up settle on the idle loop; leaving stays where it ends.
    const bool settles = std::strcmp(animation, "enter") == 0 || std::strcmp(animation, "down") == 0;
    if (settles) {
        layers::PlaySequence(sides_[side], animation, kActIdle);
    } else {
        layers::Play(sides_[side], animation);
    }
}

bool UIManzaiActors::IsActing(int32_t side, const char* animation) const {
    return IsSide(side) && animation != nullptr && std::strcmp(acts_[side], animation) == 0;
}

bool UIManzaiActors::IsActEnded(int32_t side) const {
    if (!IsSide(side)) return true;
    if (sides_[side] == nullptr) return true;
    // A settling act has ended once the idle loop took over.
    return layers::IsEnded(sides_[side]) || layers::IsCurrent(sides_[side], kActIdle);
}

const char* UIManzaiActors::GetAct(int32_t side) const { return IsSide(side) ? acts_[side] : ""; }

bool UIManzaiActors::IsCharacterShown(int32_t side) const { return IsSide(side) && characters_[side] >= 0; }

int32_t UIManzaiActors::GetCharacter(int32_t side) const { return IsSide(side) ? characters_[side] : -1; }

// The keyboard's Enter is both start and decide: only a start without decide (the pad's start
// button) skips, as back does on both.
uint32_t UIManzaiActors::PressedKeys() const {
    const uint32_t slots = layers::PressedSlots(input_);
    uint32_t keys = 0;
    if ((slots & kActSlotDecide) != 0) keys |= kKeyDecide;
    if (((slots & kActSlotStart) != 0 && (slots & kActSlotDecide) == 0) || (slots & kActSlotBack) != 0) keys |= kKeySkip;
    if ((slots & kActSlotAuto) != 0) keys |= kKeyAutoText;
    return keys;
}

}  // namespace app::ui
