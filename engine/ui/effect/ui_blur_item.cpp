#include "engine/ui/effect/ui_blur_item.h"

#include <algorithm>

#include "engine/framework/game/game_manager.h"
#include "engine/ui/effect/ui_effect_cast_walk.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/orvanite/user_data.h"
#include "engine/ui/render/orvanite_renderer.h"

namespace rk::ui {
namespace {

constexpr float kVariantsPerAmount = 8.0f;

bool AsksForBlur(const Orvanite::Cast& cast) {
    const std::optional<Orvanite::UserDataValue> value = Orvanite::FindUserData(cast, "BLUR");
    return value.has_value() && value->type == Orvanite::UserDataValue::kBool && value->boolValue;
}

}  // namespace

UIBlurItem::UIBlurItem(qel::fnd::IAllocator* allocator, platform::gpu::Device* device)
    : UIManagerItem(allocator), device_(device) {}

UIBlurItem::~UIBlurItem() {
    SetBlurTexture(nullptr);
    pass_.Release();
}

std::vector<GOCSprite*> UIBlurItem::GetSprites() const { return sprites_.GetFound(); }

void UIBlurItem::ScanSprites() {
    sprites_.ScanNew([this](Orvanite::Project& project) { return FindBlurCasts(project); });
}

void UIBlurItem::SetSettings(const UIBlurSettings& settings) {
    settings_ = settings;
    if (!pass_.IsReady()) (void)CreateRenderHook();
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
    sprites_.Clear([this](Orvanite::Project& project) { DropBlurCasts(project); });
    manager.RemoveListener(this);
    if (game_ != nullptr) game_->RemoveGameStepListener(this);
    game_ = nullptr;
}

void UIBlurItem::OnSpriteAdded(GOCSprite* sprite) {
    sprites_.Add(sprite);
    ScanSprites();
}

void UIBlurItem::OnSpriteRemoved(GOCSprite* sprite) {
    sprites_.Remove(sprite, [this](Orvanite::Project& project) { DropBlurCasts(project); });
}

void UIBlurItem::PreGameStep(rk::game::GameManager* /*manager*/, const rk::game::GameStepContext& /*context*/) {
    ScanSprites();
    renderRequested_ = enabled_ && sprites_.AnyFound();
    copyPending_.store(renderRequested_);
}

void UIBlurItem::OnPreDraw(const UIDrawContext& context) {
    if (context.target == nullptr || !copyPending_.exchange(false)) return;
    (void)RenderBlur(*context.target);
}

bool UIBlurItem::CreateRenderHook() {
    pass_.Release();
    return device_ != nullptr && pass_.Create(device_);
}

bool UIBlurItem::EnsureTargets(uint32_t screenWidth, uint32_t screenHeight) {
    if (!pass_.IsReady()) return false;
    const std::array<uint32_t, 2> size = TargetSize(screenWidth, screenHeight, settings_.resolutionScale);
    return pass_.EnsureTargets(size[0], size[1]);
}

bool UIBlurItem::RenderBlur(const OrvaniteDrawTarget& target) {
    const std::array<uint32_t, 2> size = TargetSize(target.width, target.height, settings_.resolutionScale);
    if (!EnsureTargets(target.width, target.height)) {
        SetBlurTexture(nullptr);
        return false;
    }
    platform::gpu::ShaderResourceView* copy =
        pass_.Blur(target.context, target.view, size[0], size[1], static_cast<uint32_t>(variant_));
    SetBlurTexture(copy);
    return copy != nullptr;
}

void UIBlurItem::SetBlurTexture(platform::gpu::ShaderResourceView* texture) {
    platform::gpu::AssignObject(blurTexture_, texture);
}

}  // namespace rk::ui
