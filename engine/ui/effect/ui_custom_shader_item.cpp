#include "engine/ui/effect/ui_custom_shader_item.h"

#include <array>
#include <string_view>

#include "engine/framework/game/game_manager.h"
#include "engine/ui/effect/ui_effect_cast_walk.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layout_format.h"
#include "engine/ui/orvanite/user_data.h"
#include "engine/ui/render/orvanite_custom_shader.h"

namespace rk::ui {

namespace {

constexpr std::array<std::string_view, 4> kParamKeys = {"SHADER_PARAM_0", "SHADER_PARAM_1", "SHADER_PARAM_2",
                                                        "SHADER_PARAM_3"};

std::string_view StringOf(const Orvanite::Cast& cast, std::string_view key) {
    const std::optional<Orvanite::UserDataValue> value = Orvanite::FindUserData(cast, key);
    return value.has_value() && value->IsString() ? value->text : std::string_view();
}

}  // namespace

UICustomShaderItem::UICustomShaderItem(const OrvaniteShaderSet& shaders, const OrvaniteShaderLibrary& library,
                                       qel::fnd::IAllocator* allocator)
    : UIManagerItem(allocator), shaders_(shaders), library_(library) {}

UICustomShaderItem::~UICustomShaderItem() {
    for (Hung& hung : hung_) {
        if (hung.cast->GetExtension() == hung.shader.get()) hung.cast->SetExtension(nullptr);
    }
}

uint32_t UICustomShaderItem::FindShaderCasts(Orvanite::Project& project) {
    uint32_t found = 0;
    ForEachEffectCast(project, [&](Orvanite::Cast& cast) {
        const uint32_t kind = cast.GetKind();
        if (kind != Orvanite::kCastKindImage && kind != Orvanite::kCastKindSlice) return;
        const std::string_view pixelName = StringOf(cast, "PS_NAME");
        if (pixelName.empty()) return;
        std::array<float, 4> params{};
        for (size_t i = 0; i < kParamKeys.size(); ++i) {
            const std::optional<Orvanite::UserDataValue> value = Orvanite::FindUserData(cast, kParamKeys[i]);
            if (value.has_value()) params[i] = value->AsFloat();
        }
        auto shader = std::make_unique<OrvaniteCustomShader>();
        if (!shader->Setup(shaders_, library_, StringOf(cast, "VS_NAME"), pixelName, params)) return;
        cast.SetExtension(shader.get());
        hung_.push_back({&project, &cast, std::move(shader)});
        ++found;
    });
    return found;
}

void UICustomShaderItem::DropShaderCasts(const Orvanite::Project& project) {
    std::erase_if(hung_, [&](Hung& hung) {
        if (hung.project != &project) return false;
        if (hung.cast->GetExtension() == hung.shader.get()) hung.cast->SetExtension(nullptr);
        return true;
    });
}

void UICustomShaderItem::ScanSprites() {
    sprites_.ScanNew([this](Orvanite::Project& project) { return FindShaderCasts(project) > 0; },
                     [this](const Orvanite::Project* gone) {
                         // Its casts went with it: only the shaders are let go.
                         std::erase_if(hung_, [gone](const Hung& hung) { return hung.project == gone; });
                     });
}

void UICustomShaderItem::OnAttach(UIManager& manager) {
    manager.AddListener(this);
    game_ = manager.GetManager();
    if (game_ != nullptr) game_->AddGameStepListener(this);
}

void UICustomShaderItem::OnDetach(UIManager& manager) {
    sprites_.Clear([this](Orvanite::Project& project) { DropShaderCasts(project); });
    manager.RemoveListener(this);
    if (game_ != nullptr) game_->RemoveGameStepListener(this);
    game_ = nullptr;
}

void UICustomShaderItem::OnSpriteAdded(GOCSprite* sprite) {
    sprites_.Add(sprite);
    ScanSprites();
}

void UICustomShaderItem::OnSpriteRemoved(GOCSprite* sprite) {
    sprites_.Remove(sprite, [this](Orvanite::Project& project) { DropShaderCasts(project); });
}

void UICustomShaderItem::PreGameStep(rk::game::GameManager* /*manager*/, const rk::game::GameStepContext& /*context*/) {
    ScanSprites();
}

}  // namespace rk::ui
