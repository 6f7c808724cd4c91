#include "src/ui/adventure/ui_adventure_field.h"

#include <cstdio>
#include <iterator>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kFieldProject = "ui_adv_map";
constexpr const char* kFieldScene = "ui_adv_map";
constexpr uint8_t kFieldPriority = 40;
constexpr const char* kFieldActions[] = {"MenuAdvance",
                                         "MenuBack",
                                         "MenuUp",
                                         "MenuDown",
                                         "MenuLeft",
                                         "MenuRight",
                                         "AdventureMapAreaChangeBack",
                                         "AdventureMapAreaChangeAdvance",
                                         "AdventureMapTop",
                                         "AdventureMapLeft",
                                         "AdventureMapDispStageInfo"};
// The dots of the road from the point before, each a child of the point's cast.
constexpr int32_t kRoadDots = 3;
// A point's crops: closed, open, cleared.
constexpr int32_t kPointCropOf[] = {0, 0, 1, 2};

const rk::game::GameObjectClass kFieldClass("UIAdventureField", sizeof(UIAdventureField), &UIAdventureField::Create);

Orvanite::Cast* FieldCast(rk::ui::LayerController* layer, const char* name) {
    return layer != nullptr ? layer->FindCastDeep(name) : nullptr;
}

void SetFieldCrop(rk::ui::LayerController* layer, const char* name, int32_t crop) {
    if (Orvanite::Cast* cast = FieldCast(layer, name)) (void)cast->SetCropIndex(crop);
}

}  // namespace

rk::game::GameObject* UIAdventureField::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UIAdventureField(allocator);
}

const rk::game::GameObjectClass* UIAdventureField::GetStaticClass() { return &kFieldClass; }

UIAdventureField::UIAdventureField(qel::fnd::IAllocator* allocator) : GameObject(allocator) {}

UIAdventureField::~UIAdventureField() = default;

void UIAdventureField::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kFieldProject, kFieldPriority);
    base_ = layers::MakeLayer(sprite_, kFieldScene, "map_base", 0, true);
    points_ = layers::MakeLayer(sprite_, kFieldScene, "map_points", 1, true);
    cursorLayer_ = layers::MakeLayer(sprite_, kFieldScene, "map_cursor", 2, true);
    infoLayer_ = layers::MakeLayer(sprite_, kFieldScene, "stage_info", 3, true);
    layers::Play(base_, "in");
    layers::PlaySequence(cursorLayer_, "in", "loop");
    layers::Play(infoLayer_, "in");
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    input_ = layers::MakeInput(this, kFieldActions, static_cast<uint32_t>(std::size(kFieldActions)), true);
    // What was set before the field was in the game is shown now.
    SetHeader(titleKey_.c_str(), areaKey_.c_str());
    for (int32_t i = 0; i < kPointCount; ++i) SetPoint(i, states_[i], stars_[i]);
    SetCursor(cursor_);
    SetStageInfo(StageInfo(info_));
    ShowStageInfo(infoShown_);
}

void UIAdventureField::SetHeader(const char* titleKey, const char* areaKey) {
    titleKey_ = titleKey != nullptr ? titleKey : "";
    areaKey_ = areaKey != nullptr ? areaKey : "";
    if (titleKey_.empty()) return;
    layers::SetText(composition_, "sysf_chapter_title", titleKey_.c_str());
    layers::SetText(composition_, "sysf_area_name", areaKey_.c_str());
}

void UIAdventureField::SetPoint(int32_t index, PointState state, int32_t stars) {
    if (!IsPoint(index)) return;
    states_[index] = state;
    stars_[index] = stars;
    char name[32];
    std::snprintf(name, sizeof(name), "point_%02d", index);
    layers::SetCastVisible(points_, name, state != PointState::kHidden);
    SetFieldCrop(points_, name, kPointCropOf[static_cast<uint8_t>(state)]);
    // The road to a point shows with it (hiding a cast leaves its children shown).
    for (int32_t dot = 1; dot <= kRoadDots; ++dot) {
        char road[32];
        std::snprintf(road, sizeof(road), "road_%02d_%d", index, dot);
        layers::SetCastVisible(points_, road, state != PointState::kHidden);
    }
    std::snprintf(name, sizeof(name), "point_%02d_stars", index);
    layers::SetCastVisible(points_, name, state == PointState::kCleared);
    SetFieldCrop(points_, name, stars < 0 ? 0 : stars > 3 ? 3 : stars);
}

UIAdventureField::PointState UIAdventureField::GetPoint(int32_t index) const {
    return IsPoint(index) ? states_[index] : PointState::kHidden;
}

// The cursor stands over the point: the cursor layer's mark is moved to the point's place
// (the two layers share the scene's origin).
void UIAdventureField::SetCursor(int32_t index) {
    if (!IsPoint(index)) return;
    cursor_ = index;
    char name[32];
    std::snprintf(name, sizeof(name), "point_%02d", index);
    Orvanite::Cast* point = FieldCast(points_, name);
    if (point == nullptr || cursorLayer_ == nullptr) return;
    const auto& at = point->GetTransform().position;
    (void)cursorLayer_->SetCastPosition("map_cursor_mark", {at[0], at[1], at[2]});
}

void UIAdventureField::SetStageInfo(const StageInfo& info) {
    info_ = info;
    layers::SetLiteralPreferIn(composition_, "", "sysf_info_stage", info.label);
    layers::SetText(composition_, "sysf_info_mode", info.modeKey.c_str());
    layers::SetText(composition_, "sysf_info_rival", info.rivalKey.c_str());
    layers::SetText(composition_, "sysf_info_record_label", info.recordKey.c_str());
    layers::SetLiteralPreferIn(composition_, "", "sysf_info_record", info.cleared ? info.record : std::string("-"));
    SetFieldCrop(infoLayer_, "info_stars", info.stars < 0 ? 0 : info.stars > 3 ? 3 : info.stars);
}

void UIAdventureField::ShowStageInfo(bool shown) {
    infoShown_ = shown;
    layers::SetVisible(infoLayer_, shown);
}

void UIAdventureField::PlayCursorPress() { layers::PlaySequence(cursorLayer_, "press", "loop"); }

void UIAdventureField::SetInputEnabled(bool enabled) { layers::SetInputEnabled(input_, enabled); }

uint32_t UIAdventureField::PressedKeys() const { return layers::PressedSlots(input_); }

bool UIAdventureField::IsReady() const { return composition_ == nullptr || composition_->AreElementsReady(); }

}  // namespace app::ui
