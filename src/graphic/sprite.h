#pragma once
#include <cstdint>

#include "src/graphic/draw_list.h"

class ResTex;

class SprBase : public DrawList::Obj {
public:
    using DrawList::Obj::Obj;
};

// The legacy textured quad: one rectangle of a legacy texture (or a plain rectangle
// without one) with position, offset, pivot, scale, flips, rotation, colour and blend.
class Sprite : public SprBase {
public:
    static constexpr uint32_t kFlipX = 1u << 0;
    static constexpr uint32_t kFlipY = 1u << 1;

    struct Corner {
        float x;
        float y;
        float u;
        float v;
    };

    Sprite(TaskBase* owner, ResTex* texture);

    void Draw(void* context) override;
    virtual void SetPosition(const float position[2]);
    [[nodiscard]] virtual const float* GetPosition() const { return position_; }
    virtual void SetOffset(const float offset[2]);
    [[nodiscard]] virtual const float* GetOffset() const { return offset_; }
    virtual void SetOrigin(const float origin[2]);
    [[nodiscard]] virtual const float* GetOrigin() const { return origin_; }
    virtual void SetScale(const float scale[2]);
    [[nodiscard]] virtual const float* GetScale() const { return scale_; }
    virtual void SetRotation(uint16_t rotation) { rotation_ = rotation; }
    [[nodiscard]] virtual uint16_t GetRotation() const { return rotation_; }
    virtual void SetFlipX(bool flip);
    [[nodiscard]] virtual bool IsFlipX() const { return (flags_ & kFlipX) != 0; }
    virtual void SetFlipY(bool flip);
    [[nodiscard]] virtual bool IsFlipY() const { return (flags_ & kFlipY) != 0; }
    // Each colour byte becomes trunc(channel * 255 / 31).
    virtual void SetColor555(uint16_t colour);

    void SetRect(float x, float y, float width, float height);
    void SetRectv(const float rect[4]) { SetRect(rect[0], rect[1], rect[2], rect[3]); }
    void SetRectAndOrigin(const float values[6]);
    void SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void SetAlpha(uint8_t alpha) { alpha_ = alpha; }
    void SetDepth(float depth) { depth_ = depth; }
    void SetBlendMode(uint32_t mode) { blendMode_ = mode; }
    void SetConstantColorIndex(int32_t index) { constantColourIndex_ = index; }
    void SetTexture(ResTex* texture) { texture_ = texture; }
    void UpdateQuad();

    [[nodiscard]] uint16_t GetColor555() const { return colour555_; }
    [[nodiscard]] const uint8_t* GetColorBytes() const { return colour_; }
    [[nodiscard]] uint8_t GetAlpha() const { return alpha_; }
    [[nodiscard]] const Corner* GetCorners() const { return corners_; }

private:
    float position_[2] = {};
    float offset_[2] = {};
    float origin_[2] = {};
    float scale_[2] = {1.0f, 1.0f};
    uint16_t rotation_ = 0;
    uint16_t colour555_ = 0x7FFF;
    ResTex* texture_;
    float rect_[4] = {};
    uint32_t flags_ = 0;
    uint8_t alpha_ = 255;
    float depth_ = 0.0f;
    uint32_t blendMode_ = 1;
    int32_t constantColourIndex_ = 0;
    uint8_t colour_[3] = {255, 255, 255};
    float quadRect_[4] = {};
    Corner corners_[4] = {};  // top-left, top-right, bottom-left, bottom-right
};
