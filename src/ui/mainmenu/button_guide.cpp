#include "src/ui/mainmenu/button_guide.h"

#include <cmath>
#include <string>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "engine/ui/text/text_texture.h"

namespace app::ui {
namespace {

constexpr const char* kGuideProject = "ui_menubtnguide";
constexpr const char* kMainLayer = "Mainlayout";
constexpr const char* kContentLayer = "Main_Footer_ButtonGuide_Content";
constexpr const char* kAnchorCast = "sysf_ButtonGuide";
constexpr const char* kIconCast = "img_ButtonIcon";
constexpr float kUnmeasured = 1e-6f;

const rk::game::GameObjectClass kGuideClass("ButtonGuide", sizeof(ButtonGuide), &ButtonGuide::Create);

float LabelWidth(rk::ui::UITextElement* label) {
    if (label == nullptr || !label->IsReady()) return 0.0f;
    const rk::ui::TextTexture* texture = label->GetTextObject().GetTexture();
    return texture != nullptr ? static_cast<float>(texture->GetTextSize()[0]) : 0.0f;
}

}  // namespace

rk::game::GameObject* ButtonGuide::Create(qel::fnd::IAllocator* allocator) { return new (allocator) ButtonGuide(allocator); }

const rk::game::GameObjectClass* ButtonGuide::GetStaticClass() { return &kGuideClass; }

std::vector<std::array<float, 2>> ButtonGuide::PlaceEntries(const Anchor& anchor, const std::vector<EntryWidths>& entries) {
    const float c = std::cos(anchor.rotation);
    const float s = std::sin(anchor.rotation);
    const float right[2] = {c, s};
    const float down[2] = {s, -c};  // (0, -1) turned by the same angle
    float cursor[2] = {anchor.x + anchor.width * right[0] + 0.5f * anchor.height * down[0],
                       anchor.y + anchor.width * right[1] + 0.5f * anchor.height * down[1]};
    std::vector<std::array<float, 2>> placed;
    placed.reserve(entries.size());
    for (const EntryWidths& entry : entries) {
        const float width = entry.label + entry.icon;
        cursor[0] -= width * right[0];
        cursor[1] -= width * right[1];
        placed.push_back({cursor[0], cursor[1]});
        cursor[0] -= kEntryGap * right[0];
        cursor[1] -= kEntryGap * right[1];
    }
    return placed;
}

ButtonGuide::ButtonGuide(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator), allocator_(allocator) {
    SetLayer(kLayer);
    SetOwnPhaseMask(0x1);
}

ButtonGuide::~ButtonGuide() {
    for (GuideItem* entry : entries_) entry->Release();
}

void ButtonGuide::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    if (project_ == nullptr) project_ = rk::ui::GetProjectResource(kGuideProject);
    if (project_ == nullptr) return;
    sprite_ = static_cast<rk::ui::GOCSprite*>(CreateComponent(rk::ui::GOCSprite::GetStaticClass()));
    if (sprite_ == nullptr) return;
    AddComponent(sprite_);
    rk::ui::GOCSprite::SetupDesc desc;
    desc.project = project_;
    desc.drawPriority = drawPriority_;
    sprite_->Setup(desc);
    (void)renderFlags_;
    main_ = sprite_->CreateLayerController(kGuideProject, kMainLayer, 0);
    if (main_ != nullptr) {
        (void)main_->PlayAnimation("ANM_loop");
        main_->SetVisible(false);
    }
    rk::ui::LayerController* previous = sprite_->DuplicateLayerByName(kGuideProject, kContentLayer, 1);
    for (uint16_t id = 2; previous != nullptr && id <= entryCount_; ++id) previous = sprite_->DuplicateLayerOf(previous, id);
    auto* composition = static_cast<rk::ui::GOCUIComposition*>(CreateComponent(rk::ui::GOCUIComposition::GetStaticClass()));
    if (composition == nullptr) return;
    composition->Setup(rk::ui::GOCUIComposition::SetupDesc{});
    AddComponent(composition);
    composition->BuildElements(sprite_->GetProject());
    if (auto* templateLabel = dynamic_cast<rk::ui::UITextElement*>(composition->FindElementIn(kMainLayer, kAnchorCast))) {
        templateLabel->SetEnabled(false);
    }
    entries_.reserve(entryCount_);
    for (uint16_t id = 1; id <= entryCount_; ++id) {
        rk::ui::LayerController* controller = sprite_->GetLayerController(id);
        if (controller == nullptr || controller->GetLayer() == nullptr) continue;
        const std::string layerName(controller->GetLayerHandle().GetLayerName());
        auto* label = dynamic_cast<rk::ui::UITextElement*>(composition->FindElementIn(layerName, kAnchorCast));
        std::array<float, 2> icon{0.0f, 0.0f};
        (void)controller->GetCastSize(kIconCast, &icon);
        controller->SetVisible(false);
        auto* entry = new (allocator_) GuideItem(controller, label, icon[0]);
        entry->AddRef();
        entries_.push_back(entry);
    }
    composition->StartElements();
}

void ButtonGuide::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { LayOut(); }

void ButtonGuide::LayOut() {
    rk::ui::LayerController* source = placement_ != nullptr ? placement_ : main_;
    if (source == nullptr || entries_.empty()) return;
    rk::ui::LayerController::Vector3 position{};
    rk::ui::LayerController::Vector3 rotation{};
    std::array<float, 2> size{};
    uint32_t colour = 0;
    if (!source->GetCastWorldPosition(kAnchorCast, &position) || !source->GetCastWorldSize(kAnchorCast, &size)) return;
    (void)source->GetCastWorldRotation(kAnchorCast, &rotation);
    (void)source->GetCastColor(kAnchorCast, &colour);
    std::vector<EntryWidths> widths;
    widths.reserve(entries_.size());
    for (GuideItem* entry : entries_) {
        if (std::fabs(entry->labelWidth) <= kUnmeasured) entry->labelWidth = LabelWidth(entry->label);
        widths.push_back({entry->iconWidth, entry->labelWidth});
    }
    const std::vector<std::array<float, 2>> placed = PlaceEntries({position[0], position[1], size[0], size[1], rotation[2]}, widths);
    for (size_t i = 0; i < entries_.size(); ++i) {
        GuideItem* entry = entries_[i];
        entry->position = {placed[i][0], placed[i][1], 0.0f, 0.0f};
        (void)entry->controller->SetCastPosition(rk::ui::LayerController::kPositionCastName, {placed[i][0], placed[i][1], 0.0f});
        (void)entry->controller->SetCastRotation(rk::ui::LayerController::kPositionCastName, rotation);
        (void)entry->controller->SetCastColor(rk::ui::LayerController::kPositionCastName, colour);
    }
}

}  // namespace app::ui
