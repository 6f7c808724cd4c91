#include "src/graphic/layout/orvanite_cast_ref.h"

#include <cmath>
#include <optional>

#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/orvanite/camera.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/orvanite/layout_format.h"
#include "engine/ui/orvanite/transform.h"
#include "engine/ui/orvanite/user_data.h"
#include "src/graphic/tarvenol/display.h"
#include "src/graphic/tarvenol/render_bridge.h"

namespace {

constexpr uint32_t kAlphaShift = 24;
constexpr uint32_t kRgbMask = 0x00FFFFFFu;
constexpr uint32_t kCustomPivot = 9;

constexpr int32_t kHiddenDigit = -1;
constexpr int32_t kTimesCrop = 10;
constexpr char32_t kTimesSign = U'\u00d7';

// The next character of UTF-8 text and its length; a byte that starts no character of one or
// two bytes reads as itself.
char32_t NextCharacter(std::string_view text, size_t at, size_t* length) {
    const auto lead = static_cast<uint8_t>(text[at]);
    const bool twoBytes = (lead & 0xE0u) == 0xC0u && at + 1 < text.size() &&
                          (static_cast<uint8_t>(text[at + 1]) & 0xC0u) == 0x80u;
    *length = twoBytes ? 2 : 1;
    if (!twoBytes) return lead;
    return static_cast<char32_t>(((lead & 0x1Fu) << 6) | (static_cast<uint8_t>(text[at + 1]) & 0x3Fu));
}

uint8_t ByteOf(uint32_t color, uint32_t n) { return static_cast<uint8_t>((color >> (8 * n)) & 0xFF); }

uint32_t WithAlpha(uint32_t color, uint8_t alpha) {
    return (color & kRgbMask) | (static_cast<uint32_t>(alpha) << kAlphaShift);
}

void GiveAlphaToDescendants(const Orvanite::Cast& cast, uint8_t alpha) {
    for (Orvanite::Cast* child : cast.GetChildren()) {
        Orvanite::Transform& transform = child->GetTransform();
        transform.SetColor(WithAlpha(transform.color, alpha));
        GiveAlphaToDescendants(*child, alpha);
    }
}

void CopyXY(const std::array<float, 3>& from, float* to) {
    if (to == nullptr) return;
    to[0] = from[0];
    to[1] = from[1];
}

const Orvanite::Scene* SceneOf(const Orvanite::Cast* cast) {
    const Orvanite::Layer* layer = cast != nullptr ? cast->GetLayer() : nullptr;
    return layer != nullptr ? layer->GetScene() : nullptr;
}

// Offset of the pivot, as a share of the size, for pivot kinds 1 to 8 (0 for the others).
constexpr float kPivotX[9] = {0.0f, -0.5f, -1.0f, 0.0f, -0.5f, -1.0f, 0.0f, -0.5f, -1.0f};
constexpr float kPivotY[9] = {0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f};

}  // namespace

bool OrvaniteCastRef::IsImage() const {
    return cast_ != nullptr && cast_->GetKind() == Orvanite::kCastKindImage;
}

bool OrvaniteCastRef::IsSlice() const {
    return cast_ != nullptr && cast_->GetKind() == Orvanite::kCastKindSlice;
}

void OrvaniteCastRef::GetRotation(float out[3]) const {
    if (cast_ == nullptr) return;
    const auto& rotation = cast_->GetTransform().rotation;
    for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(rotation[i]) * Orvanite::kUnitsToRadians;
}

void OrvaniteCastRef::GetWorldRotation(float out[3]) const {
    if (cast_ == nullptr) return;
    const std::array<float, 3> rotation = cast_->GetWorldRotation();
    for (int i = 0; i < 3; ++i) out[i] = rotation[i];
}

void OrvaniteCastRef::GetWorldTransform(float position[2], float scale[2]) const {
    if (cast_ == nullptr) return;
    CopyXY(cast_->GetWorldPosition(), position);
    CopyXY(cast_->GetWorldScale(), scale);
}

void OrvaniteCastRef::GetWorldScaleXY(float out[2]) const {
    if (cast_ != nullptr) CopyXY(cast_->GetWorldScale(), out);
}

void OrvaniteCastRef::GetTransform(float position[2], float scale[2]) const {
    if (cast_ == nullptr) return;
    const Orvanite::Transform& transform = cast_->GetTransform();
    CopyXY({transform.position[0], transform.position[1], 0.0f}, position);
    CopyXY({transform.scale[0], transform.scale[1], 0.0f}, scale);
}

void OrvaniteCastRef::GetScale(float out[2]) const { GetTransform(nullptr, out); }

void OrvaniteCastRef::SetTransform(const float position[2], const float scale[2]) const {
    if (cast_ == nullptr) return;
    Orvanite::Transform& transform = cast_->GetTransform();
    if (position != nullptr) transform.SetPosition(position[0], position[1], transform.position[2]);
    if (scale != nullptr) transform.SetScale(scale[0], scale[1], transform.scale[2]);
}

void OrvaniteCastRef::SetScale(const float scale[2]) const {
    if (cast_ != nullptr) cast_->GetTransform().SetScale(scale[0], scale[1], 0.0f);
}

void OrvaniteCastRef::SetRotationZ(int32_t angle) const {
    if (cast_ == nullptr) return;
    const auto& rotation = cast_->GetTransform().rotation;
    cast_->GetTransform().SetRotation(rotation[0], rotation[1], angle);
}

void OrvaniteCastRef::GetRgb(uint8_t* r, uint8_t* g, uint8_t* b) const {
    if (cast_ == nullptr) return;
    const uint32_t color = cast_->GetTransform().color;
    *r = ByteOf(color, 0);
    *g = ByteOf(color, 1);
    *b = ByteOf(color, 2);
}

void OrvaniteCastRef::SetRgb(uint8_t r, uint8_t g, uint8_t b) const {
    if (cast_ == nullptr) return;
    cast_->GetTransform().SetColor(r | (uint32_t{g} << 8) | (uint32_t{b} << 16) | (0xFFu << kAlphaShift));
}

void OrvaniteCastRef::SetAlpha(uint8_t a) const {
    if (cast_ == nullptr) return;
    Orvanite::Transform& transform = cast_->GetTransform();
    if (ByteOf(transform.color, 3) == a) return;
    transform.SetColor(WithAlpha(transform.color, a));
    GiveAlphaToDescendants(*cast_, a);
}

void OrvaniteCastRef::SetColorFlag(uint8_t flag) const {
    if (cast_ != nullptr) cast_->GetTransform().colorFlag = flag;
}

void OrvaniteCastRef::GetColor(uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a) const {
    if (cast_ == nullptr) return;
    const uint32_t color = cast_->GetTransform().color2;
    *r = ByteOf(color, 0);
    *g = ByteOf(color, 1);
    *b = ByteOf(color, 2);
    *a = ByteOf(color, 3);
}

uint8_t OrvaniteCastRef::GetAlpha() const { return cast_ != nullptr ? ByteOf(cast_->GetTransform().color2, 3) : 0; }

bool OrvaniteCastRef::IsVisible() const { return cast_ != nullptr && !cast_->IsHidden(); }

void OrvaniteCastRef::SetVisible(bool visible) const {
    if (cast_ != nullptr) cast_->SetHidden(!visible);
}

bool OrvaniteCastRef::SetPattern(int32_t n) const { return IsImage() && cast_->SetCropIndex(n); }

void OrvaniteCastRef::SetPatternUnchecked(int32_t n) const {
    if (IsImage()) cast_->SetCropIndexAt(0, n);
}

bool OrvaniteCastRef::FindPatternIndex(std::string_view name, uint32_t* out) const {
    if (cast_ == nullptr || out == nullptr) return false;
    const std::optional<Orvanite::UserDataValue> value = Orvanite::FindUserData(*cast_, name);
    if (!value.has_value() || value->IsString()) return false;
    *out = static_cast<uint32_t>(value->AsInt());
    return true;
}

int32_t DigitCropOf(char32_t character) {
    if (character >= U'0' && character <= U'9') return static_cast<int32_t>(character - U'0');
    return character == kTimesSign ? kTimesCrop : kHiddenDigit;
}

void SpellDigits(const Orvanite::Cast& cast, std::string_view text) {
    size_t at = 0;
    for (Orvanite::Cast* child : cast.GetChildren()) {
        if (child == nullptr || child->GetKind() != Orvanite::kCastKindImage) continue;
        int32_t crop = kHiddenDigit;
        if (at < text.size()) {
            size_t length = 1;
            crop = DigitCropOf(NextCharacter(text, at, &length));
            at += length;
        }
        child->SetHidden(crop == kHiddenDigit);
        if (crop != kHiddenDigit) static_cast<void>(child->SetCropIndex(crop));
    }
}

void OrvaniteCastRef::SetText(const char* text) const {
    if (cast_ == nullptr || text == nullptr) return;
    if (cast_->GetTextLayout() != nullptr) {
        cast_->SetText(text);
        return;
    }
    SpellDigits(*cast_, text);
}

void OrvaniteCastRef::GetSize(float out[2]) const {
    if (cast_ == nullptr) return;
    out[0] = IsImage() ? cast_->GetWidth() : 0.0f;
    out[1] = IsImage() ? cast_->GetHeight() : 0.0f;
}

bool OrvaniteCastRef::HitTestPointer(const float pointer[2], bool ignoreHidden) const {
    if ((!IsImage() && !IsSlice()) || (cast_->IsHidden() && !ignoreHidden)) return false;
    if (IsImage()) {
        const std::array<float, 2> size = cast_->GetWorldSize();
        if (size[0] < 1.0f || size[1] < 1.0f) return false;
    }
    const Orvanite::Scene* scene = SceneOf(cast_);
    std::array<rk::ui::UIPoint, 4> quad{};
    if (scene == nullptr || !rk::ui::GetCastQuad(*cast_, &quad)) return false;
    return rk::ui::IsInQuad(quad, VirtualPointToLayout(pointer, scene->GetWidth(), scene->GetHeight(),
                                                        scene->GetProject()->GetScreenSize()));
}

bool OrvaniteCastRef::HitTest(const float point[2]) const {
    if (!IsImage() || cast_->IsHidden()) return false;
    const std::array<float, 2> size = cast_->GetWorldSize();
    std::array<std::array<float, 4>, 4> corners{};
    if (size[0] < 1.0f || size[1] < 1.0f || !cast_->GetCorners(&corners)) return false;
    const float left = corners[0][0];
    // The rectangle runs from the first corner towards the second, below it on the picture:
    // down the layout's y.
    const float top = corners[0][1];
    const float bottom = corners[1][1] >= top ? top + size[1] : top - size[1];
    return left <= point[0] && point[0] <= left + size[0] && std::fmin(top, bottom) <= point[1] &&
           point[1] <= std::fmax(top, bottom);
}

bool OrvaniteCastRef::HitTestCentered(const float point[2], bool ignoreHidden) const {
    if (!IsImage() || (cast_->IsHidden() && !ignoreHidden)) return false;
    const std::array<float, 2> size = cast_->GetWorldSize();
    const std::array<float, 3> centre = cast_->GetWorldPosition();
    return std::fabs(point[0] - centre[0]) <= size[0] / 2 && std::fabs(point[1] - centre[1]) <= size[1] / 2;
}

void OrvaniteCastRef::GetBaseSize(float out[2]) const {
    const Orvanite::Scene* scene = SceneOf(cast_);
    if (scene == nullptr) return;
    out[0] = scene->GetWidth();
    out[1] = scene->GetHeight();
}

void OrvaniteCastRef::GetScreenPosition(float position[2], float scale[2]) const {
    float base[2] = {0.0f, 0.0f};
    GetBaseSize(base);
    if (base[0] <= 0.0f || base[1] <= 0.0f) {
        position[0] = position[1] = 0.0f;
        return;
    }
    GetWorldTransform(position, scale);
    uint32_t viewWidth = 0;
    uint32_t viewHeight = 0;
    if (Tarvenol::RenderBridge* bridge = Tarvenol::GetRenderBridge()) bridge->GetMainViewSize(&viewWidth, &viewHeight);
    position[0] = position[0] / (base[0] / 2) * (static_cast<float>(viewWidth) / 2);
    position[1] = position[1] / (base[1] / 2) * (static_cast<float>(viewHeight) / 2);
}

std::array<float, 2> OrvaniteCastRef::GetPivotOffset() const {
    if (cast_ == nullptr) return {0.0f, 0.0f};
    const uint32_t kind = cast_->GetPivotType();
    if (kind < kCustomPivot) return {kPivotX[kind], kPivotY[kind]};
    if (kind > kCustomPivot || (!IsImage() && !IsSlice())) return {0.0f, 0.0f};
    const float w = cast_->GetWidth();
    const float h = cast_->GetHeight();
    if (std::hypot(w, h) == 0.0f) return {0.0f, 0.0f};
    const std::array<float, 2> pivot = cast_->GetPivotPoint();
    return {-pivot[0] / w, pivot[1] / h};
}

void OrvaniteCastRef::GetImageScreenRect(float position[2], float size[2]) const {
    if (!IsImage()) return;
    const float w = cast_->GetWidth();
    const float h = cast_->GetHeight();
    size[0] = w;
    size[1] = h;
    const std::array<float, 3> world = cast_->GetWorldPosition();
    position[0] = world[0];
    position[1] = world[1];
    if (w <= 1.0f || h <= 1.0f) return;
    if (cast_->GetPivotType() == 4) {
        position[0] = world[0] - w / 2;
        position[1] = world[1] + h / 2;
        return;
    }
    std::array<std::array<float, 4>, 4> corners{};
    if (!cast_->GetCorners(&corners)) return;
    const float dx = corners[0][0] - corners[2][0];
    const float dy = corners[0][1] - corners[1][1];
    if (dx == 0.0f || dy == 0.0f) return;
    position[0] = w / std::fabs(dx) * corners[0][0];
    position[1] = h / std::fabs(dy) * corners[0][1];
}

void OrvaniteCastRef::GetScreenRect(float position[2], float size[2]) const {
    if (IsImage()) {
        GetImageScreenRect(position, size);
        return;
    }
    std::array<std::array<float, 4>, 4> corners{};
    if (!IsSlice() || !cast_->GetCorners(&corners)) return;
    size[0] = std::fabs(corners[0][0] - corners[2][0]);
    size[1] = std::fabs(corners[0][1] - corners[1][1]);
    const std::array<float, 3> world = cast_->GetWorldPosition();
    const std::array<float, 2> pivot = GetPivotOffset();
    position[0] = world[0] + pivot[0] * size[0];
    position[1] = world[1] + pivot[1] * size[1];
}

void OrvaniteCastRef::GetScreenRectEx(float position[2], float size[2], bool usePivot) const {
    if (!IsImage()) {
        GetScreenRect(position, size);
        return;
    }
    const std::array<float, 2> world = cast_->GetWorldSize();
    const std::array<float, 3> centre = cast_->GetWorldPosition();
    size[0] = world[0];
    size[1] = world[1];
    const std::array<float, 2> pivot = usePivot ? GetPivotOffset() : std::array<float, 2>{-0.5f, 0.5f};
    position[0] = centre[0] + pivot[0] * size[0];
    position[1] = centre[1] + pivot[1] * size[1];
}

void OrvaniteCastRef::GetAnchoredPoint(float position[2], float size[2], uint32_t anchor) const {
    if (!IsImage() && !IsSlice()) return;
    GetScreenRect(position, size);
    // Anchors 0-2 move right by half the width, 6-8 left; 0, 3, 6 down by half the height,
    // 2, 5, 8 up.
    static constexpr float kStepX[9] = {0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, -0.5f, -0.5f, -0.5f};
    static constexpr float kStepY[9] = {-0.5f, 0.0f, 0.5f, -0.5f, 0.0f, 0.5f, -0.5f, 0.0f, 0.5f};
    if (anchor > 8) return;
    position[0] += kStepX[anchor] * size[0];
    position[1] += kStepY[anchor] * size[1];
}

// The picture is letterboxed into the view and the scene fitted into the same view; where the
// view has no size yet the picture is the whole view.
rk::ui::UIPoint VirtualPointToLayout(const float point[2], float sceneWidth, float sceneHeight,
                                     Orvanite::ScreenSize view) {
    if (view.width == 0 || view.height == 0) {
        view = {static_cast<uint32_t>(kVirtualPictureWidth), static_cast<uint32_t>(kVirtualPictureHeight)};
    }
    const PictureRect picture = FitPicture(view.width, view.height);
    const rk::ui::UIPoint inView{picture.x + point[0] / kVirtualPictureWidth * picture.width,
                                 picture.y + point[1] / kVirtualPictureHeight * picture.height};
    return rk::ui::ViewToLayout(inView, view.width, view.height, sceneWidth, sceneHeight);
}
