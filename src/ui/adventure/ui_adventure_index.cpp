#include "src/ui/adventure/ui_adventure_index.h"

#include <cstdio>
#include <iterator>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/system/input.h"
#include "src/system/win/input_win.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kIndexProject = "ui_adv_index";
constexpr const char* kIndexScene = "ui_index_adv";
constexpr uint8_t kIndexPriority = 41;
constexpr const char* kIndexBandLayer = "adv_index";
constexpr const char* kIndexSubLayer = "adv_subindex";
constexpr const char* kIndexSlotCasts[] = {"sub1", "sub2", "sub3"};
constexpr const char* kIndexOneSlot = "PRM_sub1";
constexpr const char* kIndexThreeSlots = "PRM_sub3";
constexpr const char* kIndexLeftKeyCast = "sysf_sub2_key";
constexpr const char* kIndexRightKeyCast = "sysf_sub3_key";

constexpr UIAdventureIndex::AreaLook kIndexAreaLooks[] = {
    {"PRM_harlow", "ADV_MAP_AREA_HARLOW", {"sysf_sub1_harlow", "sysf_sub2_harlow", "sysf_sub3_harlow"}},
    {"PRM_klot", "ADV_MAP_AREA_KLOT", {"sysf_sub1_klot", "sysf_sub2_klot", "sysf_sub3_klot"}},
    {"PRM_quennet", "ADV_MAP_AREA_QUENNET", {"sysf_sub1_quennet", "sysf_sub2_quennet", "sysf_sub3_quennet"}},
    {"PRM_dovrin", "ADV_MAP_AREA_DOVRIN", {"sysf_sub1_dovrin", "sysf_sub2_dovrin", "sysf_sub3_dovrin"}},
    {"PRM_space", "ADV_MAP_AREA_STARRY", {"sysf_sub1_space", "sysf_sub2_space", "sysf_sub3_space"}},
    {"PRM_boss", "ADV_MAP_AREA_BOSS", {"sysf_sub1_boss", "sysf_sub2_boss", "sysf_sub3_boss"}},
};

const rk::game::GameObjectClass kIndexClass("UIAdventureIndex", sizeof(UIAdventureIndex), &UIAdventureIndex::Create);

bool IndexKeyboardInUse() { return ::Input::IsInitialized() && ::Input::GetLastInputDevice(); }

}  // namespace

rk::game::GameObject* UIAdventureIndex::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UIAdventureIndex(allocator);
}

const rk::game::GameObjectClass* UIAdventureIndex::GetStaticClass() { return &kIndexClass; }

const UIAdventureIndex::AreaLook* UIAdventureIndex::FindAreaLook(int32_t area) {
    return area >= 0 && area < kAreaCount ? &kIndexAreaLooks[area] : nullptr;
}

const char* UIAdventureIndex::KeyHintKey(Slot slot, bool keyboard) {
    if (slot == kLeft) return keyboard ? "ADV_subheader_operation_L_keyboard" : "ADV_subheader_operation_L";
    if (slot == kRight) return keyboard ? "ADV_subheader_operation_R_keyboard" : "ADV_subheader_operation_R";
    return "";
}

UIAdventureIndex::UIAdventureIndex(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetLayer(3);
    SetOwnPhaseMask(kMenuUpdatePhase);
}

UIAdventureIndex::~UIAdventureIndex() = default;

void UIAdventureIndex::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kIndexProject, kIndexPriority);
    layers_[kIndexLayer] = layers::MakeLayer(sprite_, kIndexScene, kIndexBandLayer, kIndexLayer, false);
    layers_[kSubIndexLayer] = layers::MakeLayer(sprite_, kIndexScene, kIndexSubLayer, kSubIndexLayer, false);
    for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
        layers_[kFirstSlotLayer + slot] =
            layers::MakeRefCastLayer(sprite_, layers_[kSubIndexLayer], kIndexSlotCasts[slot], kFirstSlotLayer + slot);
    }
    for (rk::ui::LayerController* layer : layers_) {
        layers::Play(layer, "loop");
        layers::SetVisible(layer, false);
    }
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    SetKeyboardHints(IndexKeyboardInUse());
}

void UIAdventureIndex::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { Step(); }

bool UIAdventureIndex::DispatchMessage(rk::fnd::Message& message) {
    if (message.GetId() != app::input::MsgChangeLastInputDevice::kId) return rk::game::GameObject::DispatchMessage(message);
    SetKeyboardHints(static_cast<const app::input::MsgChangeLastInputDevice&>(message).GetDevice() == 1);
    return true;
}

void UIAdventureIndex::SetAreas(int32_t middle, int32_t left, int32_t right) { requested_ = {middle, left, right}; }

void UIAdventureIndex::Show() {
    if (shownFlag_ != 0) return;
    shownFlag_ = 1;
    layers::SetVisible(layers_[kIndexLayer], true);
    layers::PlaySequence(layers_[kIndexLayer], "in", "loop");
}

void UIAdventureIndex::HideSubIndex() { layers::Play(layers_[kSubIndexLayer], "out"); }

bool UIAdventureIndex::IsSubIndexAnimationEnded() const { return layers::IsEnded(layers_[kSubIndexLayer]); }

uint32_t UIAdventureIndex::AddKeyHitShapes(rk::ui::GOCUICollider* collider, uint32_t firstId) {
    (void)layers::AddCastShape(collider, layers_[kFirstSlotLayer + kLeft], kIndexLeftKeyCast, firstId);
    (void)layers::AddCastShape(collider, layers_[kFirstSlotLayer + kRight], kIndexRightKeyCast, firstId + 1);
    return firstId + 1;
}

void UIAdventureIndex::SetKeyboardHints(bool keyboard) {
    keyboardHints_ = keyboard;
    layers::SetTextPreferIn(composition_, kIndexSlotCasts[kLeft], kIndexLeftKeyCast, KeyHintKey(kLeft, keyboard));
    layers::SetTextPreferIn(composition_, kIndexSlotCasts[kRight], kIndexRightKeyCast, KeyHintKey(kRight, keyboard));
}

// The band's opening plays before a new middle area is shown; a change of only the side
// areas waits for the next change of the middle one.
void UIAdventureIndex::Step() {
    const rk::ui::LayerController* band = layers_[kIndexLayer];
    if (band != nullptr && !layers::IsEnded(band) && !layers::IsCurrent(band, "loop")) return;
    if (requested_[kMiddle] == shown_[kMiddle]) return;
    ShowRequestedAreas();
}

void UIAdventureIndex::ShowRequestedAreas() {
    std::array<int32_t, kSlotCount> areas = requested_;
    if (FindAreaLook(areas[kMiddle]) != nullptr) {
        // A missing side shows the other side's area; with neither only the middle is shown.
        if (areas[kLeft] == kNoArea) areas[kLeft] = areas[kRight];
        if (areas[kRight] == kNoArea) areas[kRight] = areas[kLeft];
        const bool sides = areas[kLeft] != kNoArea;
        slotPattern_ = sides ? kIndexThreeSlots : kIndexOneSlot;
        rk::ui::LayerController* row = layers_[kSubIndexLayer];
        layers::ApplyPattern(row, slotPattern_);
        layers::SetVisible(row, true);
        layers::PlaySequence(row, "in", "loop");
        ShowSlot(kMiddle, areas[kMiddle]);
        if (sides) {
            ShowSlot(kLeft, areas[kLeft]);
            ShowSlot(kRight, areas[kRight]);
        }
        for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
            layers::SetVisible(layers_[kFirstSlotLayer + slot], slot == kMiddle || sides);
        }
    }
    shown_ = requested_;
}

void UIAdventureIndex::ShowSlot(Slot slot, int32_t area) {
    const AreaLook* look = FindAreaLook(area);
    if (look == nullptr) return;
    layers::SetTextPreferIn(composition_, kIndexSlotCasts[slot], look->slotText[slot], look->nameKey);
    layers::ApplyPattern(layers_[kFirstSlotLayer + slot], look->pattern);
}

}  // namespace app::ui
