#include "engine/ui/effect/ui_blur_item.h"

#include <algorithm>

#include "engine/framework/game/game_manager.h"
#include "engine/ui/effect/ui_effect_cast_walk.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/orvanite/user_data.h"
#include "engine/ui/render/orvanite_renderer.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/goc_sprite_listener.h"
#include "engine/ui/sprite/res_orvanite_project.h"

namespace rk::ui {
namespace {

constexpr float kVariantsPerAmount = 8.0f;

bool AsksForBlur(const Orvanite::Cast& cast) {
    const std::optional<Orvanite::UserDataValue> value = Orvanite::FindUserData(cast, "BLUR");
    return value.has_value() && value->type == Orvanite::UserDataValue::kBool && value->boolValue;
}

Orvanite::Project* ProjectOf(const GOCSprite* sprite) {
    const ProjectInstance* instance = sprite != nullptr ? sprite->GetProjectInstance() : nullptr;
    return instance != nullptr ? instance->project.get() : nullptr;
}

}  // namespace

// A sprite the item follows, with what its project held when last scanned.
class UIBlurItem::SpriteWatch final : public GOCSpriteListener {
public:
    explicit SpriteWatch(GOCSprite* sprite) : GOCSpriteListener(sprite) {}
    // A reloaded project may take the old one's address: a change always rescans.
    void OnProjectChanged(GOCSprite* /*sprite*/) override { changed = true; }

    const Orvanite::Project* scanned = nullptr;
    bool changed = true;
    bool blurred = false;
};

UIBlurItem::UIBlurItem(qel::fnd::IAllocator* allocator, platform::gpu::Device* device)
    : UIManagerItem(allocator), device_(device) {}

UIBlurItem::~UIBlurItem() {
    SetBlurTexture(nullptr);
    pass_.Release();
}

std::vector<GOCSprite*> UIBlurItem::GetSprites() const {
    std::vector<GOCSprite*> sprites;
    for (const auto& watch : watches_) {
        if (watch->blurred && watch->GetSprite() != nullptr) sprites.push_back(watch->GetSprite());
    }
    return sprites;
}

void UIBlurItem::ScanSprites() {
    for (const auto& watch : watches_) {
        Orvanite::Project* project = ProjectOf(watch->GetSprite());
        if (!watch->changed && project == watch->scanned) continue;
        watch->blurred = project != nullptr && FindBlurCasts(*project);
        watch->scanned = project;
        watch->changed = false;
    }
}

void UIBlurItem::SetSettings(const UIBlurSettings& settings) {
    settings_ = settings;
    if (device_ != nullptr && !pass_.IsReady()) (void)pass_.Create(device_);
    enabled_ = true;
}

void UIBlurItem::SetAmount(float amount) {
    amount_ = amount;
    variant_ = std::clamp(static_cast<int32_t>(amount * kVariantsPerAmount), 0, kLastVariant);
}

bool UIBlurItem::FindBlurCasts(Orvanite::Project& project) {
    bool found = false;
    ForEachEffectCast(project, [&](Orvanite::Cast& cast) {
        if (!AsksForBlur(cast)) return;
        cast.SetExtension(&hook_);
        found = true;
    });
    return found;
}

void UIBlurItem::DropBlurCasts(const Orvanite::Project& project) {
    ForEachEffectCast(project, [&](Orvanite::Cast& cast) {
        if (cast.GetExtension() == &hook_) cast.SetExtension(nullptr);
    });
}

std::array<uint32_t, 2> UIBlurItem::TargetSize(uint32_t screenWidth, uint32_t screenHeight, float scale) {
    const auto side = [scale](uint32_t screen) {
        return std::max(1u, static_cast<uint32_t>(static_cast<float>(screen) * scale));
    };
    return {side(screenWidth), side(screenHeight)};
}

void UIBlurItem::OnAttach(UIManager& manager) {
    manager.AddListener(this);
    game_ = manager.GetManager();
    if (game_ != nullptr) game_->AddGameStepListener(this);
}

void UIBlurItem::OnDetach(UIManager& manager) {
    // The sprites may outlive the item: their casts must not keep its window.
    for (const auto& watch : watches_) {
        if (const Orvanite::Project* project = ProjectOf(watch->GetSprite())) DropBlurCasts(*project);
    }
    watches_.clear();
    manager.RemoveListener(this);
    if (game_ != nullptr) game_->RemoveGameStepListener(this);
    game_ = nullptr;
}

void UIBlurItem::OnSpriteAdded(GOCSprite* sprite) {
    if (sprite == nullptr) return;
    watches_.push_back(std::make_unique<SpriteWatch>(sprite));
    ScanSprites();
}

void UIBlurItem::OnSpriteRemoved(GOCSprite* sprite) {
    const auto found = std::find_if(watches_.begin(), watches_.end(),
                                    [sprite](const auto& watch) { return watch->GetSprite() == sprite; });
    if (found == watches_.end()) return;
    if (const Orvanite::Project* project = ProjectOf(sprite)) DropBlurCasts(*project);
    // The last entry takes the removed one's place.
    *found = std::move(watches_.back());
    watches_.pop_back();
}

void UIBlurItem::PreGameStep(rk::game::GameManager* /*manager*/, const rk::game::GameStepContext& /*context*/) {
    ScanSprites();
    const bool blurred = std::any_of(watches_.begin(), watches_.end(), [](const auto& watch) {
        return watch->blurred && watch->GetSprite() != nullptr;
    });
    renderRequested_ = enabled_ && blurred;
    copyPending_ = renderRequested_;
}

void UIBlurItem::OnPreDraw(const UIDrawContext& context) {
    if (!copyPending_ || context.target == nullptr) return;
    copyPending_ = false;
    (void)RenderBlur(*context.target);
}

bool UIBlurItem::RenderBlur(const OrvaniteDrawTarget& target) {
    const std::array<uint32_t, 2> size = TargetSize(target.width, target.height, settings_.resolutionScale);
    platform::gpu::ShaderResourceView* copy =
        pass_.Blur(target.context, target.view, size[0], size[1], static_cast<uint32_t>(variant_));
    SetBlurTexture(copy);
    return copy != nullptr;
}

void UIBlurItem::SetBlurTexture(platform::gpu::ShaderResourceView* texture) {
    platform::gpu::AssignObject(blurTexture_, texture);
}

}  // namespace rk::ui
