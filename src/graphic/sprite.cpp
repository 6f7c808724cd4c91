#include "src/graphic/sprite.h"

#include "src/graphic/graphic.h"
#include "src/system/table_sin_cos.h"

namespace {
// Constant-colour indices 0, 1, 2 select these graphic modes.
constexpr uint32_t kConstantColourModes[3] = {0, 1, 4};
constexpr float kByte = 1.0f / 255.0f;
}  // namespace

Sprite::Sprite(TaskBase* owner, ResTex* texture) : SprBase(owner, DualScreen::GetCurrentScreen()), texture_(texture) {
    UpdateQuad();
}

void Sprite::SetPosition(const float position[2]) {
    position_[0] = position[0];
    position_[1] = position[1];
}

void Sprite::SetOffset(const float offset[2]) {
    offset_[0] = offset[0];
    offset_[1] = offset[1];
}

void Sprite::SetOrigin(const float origin[2]) {
    origin_[0] = origin[0];
    origin_[1] = origin[1];
}

void Sprite::SetScale(const float scale[2]) {
    scale_[0] = scale[0];
    scale_[1] = scale[1];
}

void Sprite::SetFlipX(bool flip) { flags_ = flip ? flags_ | kFlipX : flags_ & ~kFlipX; }

void Sprite::SetFlipY(bool flip) { flags_ = flip ? flags_ | kFlipY : flags_ & ~kFlipY; }

void Sprite::SetColor555(uint16_t colour) {
    colour555_ = colour;
    for (uint32_t c = 0; c < 3; ++c) {
        const uint32_t channel = (colour >> (5 * c)) & 0x1F;
        colour_[c] = static_cast<uint8_t>(channel * 255 / 31);
    }
}

void Sprite::SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    colour_[0] = r;
    colour_[1] = g;
    colour_[2] = b;
    alpha_ = a;
    colour555_ = static_cast<uint16_t>((b >> 3) << 10 | (g >> 3) << 5 | (r >> 3));
}

void Sprite::SetRect(float x, float y, float width, float height) {
    rect_[0] = x;
    rect_[1] = y;
    rect_[2] = width;
    rect_[3] = height;
    UpdateQuad();
}

void Sprite::SetRectAndOrigin(const float values[6]) {
    rect_[0] = values[0];
    rect_[1] = values[1];
    rect_[2] = values[2];
    rect_[3] = values[3];
    origin_[0] = values[4];
    origin_[1] = values[5];
    UpdateQuad();
}

void Sprite::UpdateQuad() {
    for (uint32_t i = 0; i < 4; ++i) quadRect_[i] = rect_[i];
    const float x = rect_[0];
    const float y = rect_[1];
    const float w = rect_[2];
    const float h = rect_[3];
    corners_[0].u = x;
    corners_[0].v = y;
    corners_[1].u = x + w;
    corners_[1].v = y;
    corners_[2].u = x;
    corners_[2].v = y + h;
    corners_[3].u = x + w;
    corners_[3].v = y + h;
}

void Sprite::Draw(void* context) {
    (void)context;
    Graphic* graphic = Graphic::GetInstance();
    if (alpha_ == 0 || graphic == nullptr) return;
    graphic->BindTexture(texture_);
    graphic->EnableBlend(true);
    graphic->SetBlendMode(blendMode_);
    if (texture_ != nullptr && constantColourIndex_ >= 0 && constantColourIndex_ < 3) {
        graphic->SetConstantColorMode(kConstantColourModes[constantColourIndex_]);
    }
    graphic->SetAlpha(static_cast<float>(alpha_) * kByte);
    graphic->SetColor(static_cast<float>(colour_[0]) * kByte, static_cast<float>(colour_[1]) * kByte,
                      static_cast<float>(colour_[2]) * kByte);

    const float sx = (flags_ & kFlipX) != 0 ? -scale_[0] : scale_[0];
    const float sy = (flags_ & kFlipY) != 0 ? -scale_[1] : scale_[1];
    const float pivotX = position_[0] + offset_[0];
    const float pivotY = position_[1] + offset_[1];
    const float left = pivotX - sx * origin_[0];
    const float top = pivotY - sy * origin_[1];
    const float right = left + sx * quadRect_[2];
    const float bottom = top + sy * quadRect_[3];
    corners_[0].x = left;
    corners_[0].y = top;
    corners_[1].x = right;
    corners_[1].y = top;
    corners_[2].x = left;
    corners_[2].y = bottom;
    corners_[3].x = right;
    corners_[3].y = bottom;
    if (rotation_ != 0) {
        const float c = Platform::TableCos(rotation_);
        const float s = Platform::TableSin(rotation_);
        for (Corner& corner : corners_) {
            const float dx = corner.x - pivotX;
            const float dy = corner.y - pivotY;
            corner.x = pivotX + dx * c - dy * s;
            corner.y = pivotY + dx * s + dy * c;
        }
    }
    graphic->Begin(0);
    for (const Corner& corner : corners_) {
        if (texture_ != nullptr) graphic->TexCoordTexels(corner.u, corner.v);
        graphic->Vertex3(corner.x, -corner.y, depth_);
    }
    graphic->End();
}
