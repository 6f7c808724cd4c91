#include "src/ui/mainmenu/system_text_control.h"

#include <numbers>
#include <optional>
#include <string_view>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/user_data.h"

namespace {

constexpr std::string_view kFontType = "font_type";
constexpr float kHalfScreenWidth = 960.0f;
constexpr float kHalfScreenHeight = 540.0f;
constexpr float kAngleUnitsPerRadian = 32768.0f / std::numbers::pi_v<float>;
constexpr float kRadiansPerAngleUnit = 2.0f * std::numbers::pi_v<float> / 65536.0f;

uint32_t UserValue(const OrvaniteCastRef& cast, std::string_view name) {
    const std::optional<Orvanite::UserDataValue> value = Orvanite::FindUserData(*cast.Get(), name);
    if (!value.has_value() || value->IsString()) return 0;
    return static_cast<uint32_t>(value->AsInt());
}

uint32_t AlignValue(const OrvaniteCastRef& cast, std::string_view name) {
    const uint32_t align = UserValue(cast, name);
    return align < TextCastParameter::kAlignCount ? align : 0;
}

OrvaniteCastRef FindTextCast(const OrvaniteLayerRef& layer) {
    const auto* casts = layer.GetLayerData();
    if (casts == nullptr) return {};
    for (const auto& cast : *casts) {
        if (Orvanite::FindUserData(*cast, kFontType).has_value()) return OrvaniteCastRef(cast.get());
    }
    return {};
}

}  // namespace

TextCastParameter ReadTextCastParameter(const OrvaniteCastRef& cast, uint8_t screen) {
    TextCastParameter parameter;
    if (cast.IsNull()) return parameter;
    parameter.fontType = UserValue(cast, kFontType);
    parameter.alignH = AlignValue(cast, "font_align_h");
    parameter.alignV = AlignValue(cast, "font_align_v");
    float position[2] = {0.0f, 0.0f};
    float scale[2] = {1.0f, 1.0f};
    cast.GetWorldTransform(position, scale);
    const float zero[2] = {0.0f, 0.0f};
    const float* offset = DualScreen::IsSwappedFrom(screen) ? DualScreen::GetScreenOffset() : zero;
    parameter.position = {position[0] + kHalfScreenWidth - offset[0], kHalfScreenHeight - position[1] - offset[1]};
    float rotation[3] = {0.0f, 0.0f, 0.0f};
    cast.GetWorldRotation(rotation);
    parameter.rotation = static_cast<int32_t>(rotation[2] * kAngleUnitsPerRadian);
    parameter.scale = {scale[0], scale[1]};
    float size[2] = {0.0f, 0.0f};
    cast.GetSize(size);
    parameter.size = {size[0], size[1]};
    cast.GetRgb(&parameter.colour[0], &parameter.colour[1], &parameter.colour[2]);
    // The alpha of the cast's own colour (GetAlpha answers the added colour's).
    parameter.colour[3] = static_cast<uint8_t>(cast.Get()->GetTransform().color >> 24);
    return parameter;
}

SystemTextDraw::SystemTextDraw(TaskBase* owner, uint8_t kind) : DrawList::Obj(owner, kind) {}

void SystemTextDraw::SetVisible(bool visible) {
    visible_ = visible;
    DrawList::Obj::SetVisible(visible);
}

void SystemTextDraw::Apply(const TextCastParameter& parameter) {
    position_ = parameter.position;
    angle_ = static_cast<float>(parameter.rotation) * kRadiansPerAngleUnit;
    scale_ = parameter.scale;
    size_ = parameter.size;
    for (size_t i = 0; i < colour_.size(); ++i) colour_[i] = static_cast<float>(parameter.colour[i]) / 255.0f;
    ++applyCount_;
}

void SystemTextControl::Attach(const OrvaniteLayerRef& layer, TaskBase* owner) {
    layer_ = layer;
    cast_ = FindTextCast(layer);
    parameter_ = ReadTextCastParameter(cast_, kind_);
    draw_.reset();
    draw_.reset(new SystemTextDraw(owner, kind_));
    if (draw_ != nullptr) {
        draw_->SetPriority(GetDrawPriority());
        draw_->SetVisible(true);
        draw_->Apply(parameter_);
    }
    shown_ = true;
}

void SystemTextControl::Update() {
    if (!shown_) return;
    const TextCastParameter read = ReadTextCastParameter(cast_, kind_);
    if (read.ShowsLike(parameter_)) return;
    parameter_ = read;
    if (draw_ != nullptr) draw_->Apply(parameter_);
}
