#pragma once
#include <array>
#include <cstdint>

namespace Orvanite {

class Cast;
class Layer;

using Matrix44 = std::array<std::array<float, 4>, 4>;

[[nodiscard]] Matrix44 Identity44();
// Row-vector product: a then b.
[[nodiscard]] Matrix44 Multiply(const Matrix44& a, const Matrix44& b);
bool Matrix44Inverse(Matrix44* out, const Matrix44& m);
// The fixed polynomial sine and cosine of the runtime.
void SinCos(float angle, float* sine, float* cosine);

inline constexpr float kUnitsToRadians = 9.58738e-05f;
inline constexpr float kRadiansToUnits = 10430.378f;

// Per-channel a x b / 255 of two RGBA colours (R in the lowest byte).
[[nodiscard]] uint32_t MultiplyColor(uint32_t a, uint32_t b);
// Per-channel sum clamped at 255.
[[nodiscard]] uint32_t AddColor(uint32_t a, uint32_t b);

// A cast's local values and the world values derived from its parent, with dirty bits.
struct Transform {
    static constexpr uint32_t kDirtyTransform = 0x1;
    static constexpr uint32_t kDirtyColor = 0x2;
    static constexpr uint32_t kDirtyColor2 = 0x4;
    static constexpr uint32_t kAllLocal = 0xF;
    static constexpr uint32_t kDirtyGeometry = 0x100;
    static constexpr uint32_t kDirtyVertexColor = 0x200;
    static constexpr uint32_t kDirtyWorldColor = 0x400;
    static constexpr uint32_t kDirtyWorldColor2 = 0x800;
    static constexpr uint32_t kDirtyCrop = 0x1000;
    static constexpr uint32_t kAllRender = 0x3F00;

    std::array<float, 4> position{0.0f, 0.0f, 0.0f, 0.0f};
    std::array<int32_t, 3> rotation{0, 0, 0};
    std::array<float, 4> scale{1.0f, 1.0f, 1.0f, 0.0f};
    uint32_t color = 0xFFFFFFFFu;
    uint32_t worldColor = 0xFFFFFFFFu;
    uint32_t color2 = 0;
    uint32_t worldColor2 = 0;
    // Kept for the legacy screens that mark a cast's colour state; the drawing ignores it.
    uint8_t colorFlag = 0;
    uint8_t display = 1;
    uint8_t worldDisplay = 1;
    uint32_t dirty = 0;
    Matrix44 world = Identity44();

    void SetPosition(float x, float y, float z);
    void SetPositionX(float x) { SetPosition(x, position[1], position[2]); }
    void SetPositionY(float y) { SetPosition(position[0], y, position[2]); }
    void SetPositionZ(float z) { SetPosition(position[0], position[1], z); }
    void SetScale(float x, float y, float z);
    void SetRotation(int32_t x, int32_t y, int32_t z);
    void SetColor(uint32_t value);
    void SetColor2(uint32_t value);
    // The world matrix from the local values, a parent matrix (or none) and an offset.
    void ComputeWorld(const Matrix44* parent, float offsetX, float offsetY, bool threeD, float aspect);
};

}  // namespace Orvanite
