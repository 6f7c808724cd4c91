#pragma once
#include <array>
#include <cstdint>

namespace Ability::P2P {

// The tunnel a field shows during chance time: four rings of 17 points (the 17th closes the
// ring) that narrow from half a field beyond the field's edges to a quarter-size ellipse round
// the focus cell, fading to nothing towards it, with the colour texture scrolling along and
// across the rings.
struct ChanceTunnelVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float across = 0.0f;  // texture coordinate across the rings, in texels
    float along = 0.0f;   // texture coordinate along a ring, in texels
    float alpha = 0.0f;
};

struct ChanceTunnelInput {
    float fieldWidth = 400.0f;
    float fieldHeight = 725.0f;
    float cellWidth = 0.0f;
    float cellHeight = 0.0f;
    float counterA = 0.0f;  // scrolls the texture across the rings
    float counterB = 0.0f;  // scrolls it along them
    float focusColumn = 0.0f;
    float focusRow = 0.0f;
    float originX = 0.0f;  // the field's top left corner
    float originY = 0.0f;
    uint32_t textureWidth = 1;
};

class ChanceTunnel {
public:
    static constexpr uint32_t kRings = 4;
    static constexpr uint32_t kRingPoints = 17;
    using Vertices = std::array<ChanceTunnelVertex, kRings * kRingPoints>;

    // Builds every vertex; points outside the field are pulled onto its edge, so the tunnel
    // never draws past the field.
    static void Build(const ChanceTunnelInput& input, Vertices* out);
    [[nodiscard]] static const ChanceTunnelVertex& At(const Vertices& vertices, uint32_t ring, uint32_t point) {
        return vertices[ring * kRingPoints + point];
    }
    // The scroll of the texture across the rings: a modulo the texture width, kept on a grid
    // of 1/4096 texel so that it repeats exactly when a grows by the width.
    [[nodiscard]] static float AcrossScroll(float a, uint32_t textureWidth);
    // The scroll along the rings: b on the 4096 grid, modulo the width.
    [[nodiscard]] static float AlongScroll(float b, uint32_t textureWidth);
    // 1, 0.889, 0.556, 0 from the outer ring inwards.
    [[nodiscard]] static float RingAlpha(uint32_t ring);
};

// The chance colours' looks. The blob field draws chance colour k with its texture k + 1 (its
// list holds the blue texture twice); the four-block field with texture k.
struct ChanceTint {
    uint8_t r, g, b;
};
inline constexpr uint32_t kBlobChanceColours = 5;
inline constexpr uint32_t kKlotanChanceColours = 7;
inline constexpr uint32_t kBlobChanceTextures = 6;
inline constexpr uint32_t kKlotanChanceTextures = 7;

[[nodiscard]] ChanceTint BlobChanceTint(uint32_t colour);
[[nodiscard]] ChanceTint KlotanChanceTint(uint32_t colour);
[[nodiscard]] const char* BlobChanceTextureName(uint32_t index);
[[nodiscard]] const char* KlotanChanceTextureName(uint32_t index);
[[nodiscard]] uint32_t BlobChanceTextureIndex(uint32_t colour);
// The four-block chance colour of the field's current piece kind, 0 (blue) while its chance
// is not running or for a kind past the seven.
[[nodiscard]] uint32_t KlotanChanceColour(bool chanceActive, int32_t pieceKind);

}  // namespace Ability::P2P
