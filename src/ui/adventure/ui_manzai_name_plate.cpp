#include "src/ui/adventure/ui_manzai_name_plate.h"

#include <cstdio>
#include <iterator>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "src/game/character_info.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kPlateProject = "ui_adv_mz_Name_Plate";
constexpr const char* kPlateScene = "ui_adv_mz_Name_Plate";
constexpr uint8_t kPlatePriority = 52;
constexpr const char* kPlateLayers[UIManzaiNamePlate::kSideCount] = {"Name_Plate_L", "Name_Plate_R"};
// The name is written twice, into the plate's outline text and its body text.
constexpr const char* kPlateFrameTexts[UIManzaiNamePlate::kSideCount] = {"sysf_chara_name_frame_l", "sysf_chara_name_frame_r"};
constexpr const char* kPlateBodyTexts[UIManzaiNamePlate::kSideCount] = {"sysf_chara_name_body_l", "sysf_chara_name_body_r"};
constexpr const char* kGroupPatterns[] = {"PRM_red", "PRM_green", "PRM_blue", "PRM_yellow", "PRM_purple"};
// Ids below this are the cast's own characters; the figureless speaker reads as blue.
constexpr int32_t kFirstOtherCharacter = 40;
constexpr int32_t kFigurelessSpeaker = 44;
constexpr int32_t kFigurelessGroup = 2;

int32_t NamePlateGroupOf(int32_t character) {
    const int8_t id = static_cast<int8_t>(character);
    if (id >= 0 && id < kFirstOtherCharacter) return static_cast<int32_t>(CharacterInfo::GetCharacterGroup(static_cast<uint32_t>(id)));
    return character == kFigurelessSpeaker ? kFigurelessGroup : 0;
}

const rk::game::GameObjectClass kPlateClass("UINamePlateObject", sizeof(UIManzaiNamePlate), &UIManzaiNamePlate::Create);

}  // namespace

rk::game::GameObject* UIManzaiNamePlate::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UIManzaiNamePlate(allocator);
}

const rk::game::GameObjectClass* UIManzaiNamePlate::GetStaticClass() { return &kPlateClass; }

const char* UIManzaiNamePlate::GroupPattern(int32_t group) {
    return group >= 0 && group < static_cast<int32_t>(std::size(kGroupPatterns)) ? kGroupPatterns[group] : kGroupPatterns[0];
}

// The plates take their requests in the menus' first step phase.
UIManzaiNamePlate::UIManzaiNamePlate(qel::fnd::IAllocator* allocator) : GameObject(allocator) { SetOwnPhaseMask(0x1); }

UIManzaiNamePlate::~UIManzaiNamePlate() = default;

void UIManzaiNamePlate::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kPlateProject, kPlatePriority);
    for (int32_t side = 0; side < kSideCount; ++side) {
        plates_[side] = layers::MakeLayer(sprite_, kPlateScene, kPlateLayers[side], static_cast<uint16_t>(side), false);
        layers::SetVisible(plates_[side], false);
    }
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
}

void UIManzaiNamePlate::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { ApplyRequests(); }

void UIManzaiNamePlate::Show(int32_t side, int32_t characterId) {
    if (!IsSide(side)) return;
    pending_[side] = true;
    characters_[side] = characterId;
}

void UIManzaiNamePlate::Hide(int32_t side) {
    if (!IsSide(side)) return;
    layers::Play(plates_[side], "out");
    shown_[side] = false;
}

void UIManzaiNamePlate::ApplyRequests() {
    for (int32_t side = 0; side < kSideCount; ++side) {
        if (!pending_[side]) continue;
        pending_[side] = false;
        if (characters_[side] == kNoCharacter) continue;
        char key[32];
        std::snprintf(key, sizeof(key), "manzai_character_name%02d", characters_[side]);
        layers::SetText(composition_, kPlateFrameTexts[side], key);
        layers::SetText(composition_, kPlateBodyTexts[side], key);
        layers::SetVisible(plates_[side], true);
        layers::PlaySequence(plates_[side], "in", "loop");
        layers::ApplyPattern(plates_[side], GroupPattern(NamePlateGroupOf(characters_[side])));
        shown_[side] = true;
    }
}

int32_t UIManzaiNamePlate::GetCharacter(int32_t side) const { return IsSide(side) ? characters_[side] : kNoCharacter; }

bool UIManzaiNamePlate::IsShown(int32_t side) const { return IsSide(side) && shown_[side]; }

}  // namespace app::ui
