#include "src/ui/adventure/ui_manzai_hukidashi.h"

#include <cmath>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/text/text_object.h"
#include "engine/ui/text/text_texture.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;

constexpr const char* kBalloonProject = "ui_adv_mz_hukidashi";
constexpr const char* kBalloonScene = "ui_adv_mz_hukidashi";
constexpr uint8_t kBalloonPriority = 50;
constexpr const char* kBalloonLayers[UIManzaiHukidashi::kSideCount] = {"hukidashi_r", "hukidashi_l", "hukidashi_lr"};
// Each balloon's line, one text element per balloon.
constexpr const char* kBalloonTexts[UIManzaiHukidashi::kSideCount] = {"sysf_mz_r", "sysf_mz_l", "sysf_mz_lr"};
constexpr const char* kBalloonShapes[UIManzaiHukidashi::kShapeCount] = {"PRM_normal", "PRM_moya", "PRM_hari"};
constexpr const char* kArrowNext = "PRM_next";
constexpr const char* kArrowAuto = "PRM_auto";
// The feed modes of the text system: off, and the one the balloon reveals lines with.
constexpr uint32_t kFeedOff = 0;
constexpr uint32_t kFeedReveal = 2;
constexpr float kFeedSpeedEpsilon = 0.000001f;

struct BalloonColour {
    uint32_t value;
    const char* pattern;
};
constexpr BalloonColour kBalloonColours[] = {
    {0xFF528BFFu, "PRM_red"},   {0xFF6239FFu, "PRM_yellow"}, {0x835AC5FFu, "PRM_purple"},
    {0x00A4ACFFu, "PRM_green"}, {0x00AC00FFu, "PRM_green"},  {0x29529CFFu, "PRM_blue"},
};

const rk::game::GameObjectClass kBalloonClass("UIHukidashiObject", sizeof(UIManzaiHukidashi), &UIManzaiHukidashi::Create);

}  // namespace

rk::game::GameObject* UIManzaiHukidashi::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UIManzaiHukidashi(allocator);
}

const rk::game::GameObjectClass* UIManzaiHukidashi::GetStaticClass() { return &kBalloonClass; }

const char* UIManzaiHukidashi::ColourPattern(uint32_t colour) {
    for (const BalloonColour& entry : kBalloonColours) {
        if (entry.value == colour) return entry.pattern;
    }
    return nullptr;
}

const char* UIManzaiHukidashi::ShapePattern(int32_t shape) {
    return shape >= 0 && shape < kShapeCount ? kBalloonShapes[shape] : kBalloonShapes[0];
}

UIManzaiHukidashi::UIManzaiHukidashi(qel::fnd::IAllocator* allocator) : GameObject(allocator) { colours_.fill(""); }

UIManzaiHukidashi::~UIManzaiHukidashi() = default;

void UIManzaiHukidashi::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kBalloonProject, kBalloonPriority);
    for (int32_t side = 0; side < kSideCount; ++side) {
        balloons_[side] = layers::MakeLayer(sprite_, kBalloonScene, kBalloonLayers[side], static_cast<uint16_t>(side), false);
        layers::Play(balloons_[side], "loop");
        layers::SetVisible(balloons_[side], false);
    }
    SetArrowMode(true);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
}

void UIManzaiHukidashi::Show(int32_t side, int32_t shape) {
    if (!IsSide(side)) return;
    for (rk::ui::LayerController* balloon : balloons_) {
        layers::ApplyPattern(balloon, ShapePattern(shape));
        layers::Play(balloon, "out");
    }
    layers::SetVisible(balloons_[side], true);
    layers::PlaySequence(balloons_[side], "in", "loop");
    side_ = side;
    flags_ |= kFlagShown;
}

void UIManzaiHukidashi::Hide(int32_t side) {
    if (!IsSide(side)) return;
    layers::Play(balloons_[side], "out");
    flags_ &= static_cast<uint8_t>(~kFlagShown);
}

rk::ui::UITextElement* UIManzaiHukidashi::CurrentText() const {
    if (composition_ == nullptr) return nullptr;
    return dynamic_cast<rk::ui::UITextElement*>(composition_->FindElement(kBalloonTexts[side_]));
}

void UIManzaiHukidashi::SetText(const char* key) {
    flags_ &= static_cast<uint8_t>(~kFlagPageDone);
    key_ = key != nullptr ? key : "";
    rk::ui::UITextElement* text = CurrentText();
    if (text == nullptr) return;
    text->SetText(key_);
    if (!text->HasText()) return;
    rk::ui::TextTexture* texture = text->GetTextObject().GetTexture();
    if (texture == nullptr) return;
    if (feedSpeed_ > 0.0f) {
        texture->SetFeedSpeed(kFeedReveal, std::fabs(feedSpeed_) < kFeedSpeedEpsilon ? 1.0f : feedSpeed_);
    } else {
        texture->SetFeedTime(kFeedReveal, kDefaultFeedSeconds);
    }
}

void UIManzaiHukidashi::SetColor(uint32_t colour) {
    const char* pattern = ColourPattern(colour);
    if (composition_ == nullptr || pattern == nullptr) return;
    layers::ApplyPattern(balloons_[side_], pattern);
    colours_[side_] = pattern;
}

const char* UIManzaiHukidashi::GetColourPattern(int32_t side) const { return IsSide(side) ? colours_[side] : ""; }

void UIManzaiHukidashi::SetArrowMode(bool waitsForPlayer) {
    arrowPattern_ = waitsForPlayer ? kArrowNext : kArrowAuto;
    for (rk::ui::LayerController* balloon : balloons_) layers::ApplyPattern(balloon, arrowPattern_);
}

void UIManzaiHukidashi::ShowAllText() {
    rk::ui::UITextElement* text = CurrentText();
    rk::ui::TextTexture* texture = text != nullptr ? text->GetTextObject().GetTexture() : nullptr;
    if (texture != nullptr) texture->SetFeedTime(kFeedOff, 0.0f);
}

bool UIManzaiHukidashi::IsTextReady() const {
    if (composition_ == nullptr || !composition_->AreElementsReady()) return false;
    const rk::ui::UITextElement* text = CurrentText();
    return text != nullptr && text->IsReady();
}

bool UIManzaiHukidashi::HasTextLayout() const {
    rk::ui::UITextElement* text = CurrentText();
    return text != nullptr && text->HasText() && text->GetTextObject().GetTexture() != nullptr;
}

bool UIManzaiHukidashi::IsTextFeedDone() const {
    if (!HasTextLayout()) return false;
    return CurrentText()->GetTextObject().GetTexture()->IsFeedIdle();
}

}  // namespace app::ui
