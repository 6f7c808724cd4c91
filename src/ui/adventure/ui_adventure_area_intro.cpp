#include "src/ui/adventure/ui_adventure_area_intro.h"

#include <cstdio>
#include <iterator>

#include "engine/framework/game/game_object_class.h"
#include "engine/framework/game/step_timing.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kAreaIntroProject = "ui_adv_area_unlock";
constexpr const char* kAreaIntroScene = "area_unlock";
constexpr const char* kAreaIntroLayer = "banner";
constexpr uint8_t kAreaIntroPriority = 104;
constexpr const char* kAreaIntroKey = "ADV_UNLOCK_INFO_AREA_Production";
constexpr const char* kAreaIntroVariable = "adv_UNLOCK_AREA";
constexpr const char* kAreaIntroCue = "se_adv03_map_unlock_b";
constexpr int kAreaIntroTexts = 3;
constexpr const char* kAreaIntroNames[] = {"ADV_MAP_AREA_HARLOW", "ADV_MAP_AREA_KLOT",   "ADV_MAP_AREA_QUENNET",
                                           "ADV_MAP_AREA_DOVRIN", "ADV_MAP_AREA_STARRY", "ADV_MAP_AREA_BOSS"};

const rk::game::GameObjectClass kAreaIntroClass("UIAdventureAreaIntro", sizeof(UIAdventureAreaIntro),
                                                &UIAdventureAreaIntro::Create);

}  // namespace

rk::game::GameObject* UIAdventureAreaIntro::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UIAdventureAreaIntro(allocator);
}

const rk::game::GameObjectClass* UIAdventureAreaIntro::GetStaticClass() { return &kAreaIntroClass; }

const char* UIAdventureAreaIntro::AreaNameKey(int32_t area) {
    return area >= 0 && area < static_cast<int32_t>(std::size(kAreaIntroNames)) ? kAreaIntroNames[area] : "";
}

UIAdventureAreaIntro::UIAdventureAreaIntro(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetLayer(3);
    SetOwnPhaseMask(kMenuUpdatePhase);
}

UIAdventureAreaIntro::~UIAdventureAreaIntro() = default;

// The story's banner is in a resident pack: it is made at once, hidden, playing its loop.
void UIAdventureAreaIntro::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kAreaIntroProject, kAreaIntroPriority);
    banner_ = layers::MakeLayer(sprite_, kAreaIntroScene, kAreaIntroLayer, 0, false);
    layers::Play(banner_, "loop");
    layers::SetVisible(banner_, false);
    composition_ = layers::MakeComposition(this, sprite_);
    idle_ = 1;
    // A banner asked for before the object was in the game is written now.
    if (showRequest_ != 0) WriteTexts();
}

void UIAdventureAreaIntro::Update(const rk::game::StepTiming& timing, uint32_t /*phase*/) { Step(timing.deltaTime); }

void UIAdventureAreaIntro::Show(float seconds, int32_t area) {
    remaining_ = seconds;
    showRequest_ = 1;
    area_ = area;
    WriteTexts();
}

void UIAdventureAreaIntro::WriteTexts() {
    if (composition_ == nullptr) return;
    if (started_ == 0) composition_->StartElements();
    started_ = 1;
    for (int i = 1; i <= kAreaIntroTexts; ++i) {
        char name[24];
        std::snprintf(name, sizeof(name), "sysf_banner%d", i);
        SetCompositionTextKeyWithVariableKey(composition_, kAreaIntroLayer, name, kAreaIntroKey, kAreaIntroVariable,
                                             AreaNameKey(area_));
    }
}

void UIAdventureAreaIntro::Step(float seconds) {
    switch (state_) {
        case State::kWait:
            idle_ = 1;
            if (showRequest_ == 0) return;
            {
                MenuSoundCounts sounds;
                (void)PlayMenuCue(sounds, kAreaIntroCue);
            }
            layers::SetVisible(banner_, true);
            layers::Play(banner_, "in");
            state_ = State::kIn;
            return;
        case State::kIn:
            if (!layers::IsEnded(banner_)) return;
            layers::Play(banner_, "loop");
            state_ = State::kShowing;
            return;
        case State::kShowing:
            remaining_ -= seconds;
            if (remaining_ > 0.0f) return;
            remaining_ = 0.0f;
            layers::Play(banner_, "out");
            state_ = State::kOut;
            return;
        case State::kOut:
            if (!layers::IsEnded(banner_)) return;
            layers::SetVisible(banner_, false);
            showRequest_ = 0;
            finished_ = 1;
            state_ = State::kWait;
            return;
    }
}

}  // namespace app::ui
