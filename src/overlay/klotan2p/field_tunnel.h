#pragma once
#include <array>
#include <cstdint>

class Graphic;
class ResTex;

namespace Klotan::P2P {

// One point of a field tunnel: where it is drawn in the field's frame (y down), its texture
// coordinates in texels (across the rings, then along a ring) and its alpha.
struct FieldTunnelVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float across = 0.0f;
    float along = 0.0f;
    float alpha = 0.0f;
};

struct FieldTunnelTint {
    uint8_t r, g, b;
};

// The tunnel some modes draw behind a field: four rings of 17 points (the 17th closes the ring)
// narrowing from half a field beyond the field's edges to a quarter-size ring round a shifted
// centre, fading out towards it, with the colour texture scrolling along and across the rings.
// How the scroll is wrapped and where the ring is placed belong to each mode; the shape, its
// fade and the way it is drawn are shared here.
class FieldTunnel {
public:
    static constexpr uint32_t kRings = 4;
    static constexpr uint32_t kRingPoints = 17;
    // The scroll counters are read on a grid of 1/4096 texel.
    static constexpr float kGrid = 4096.0f;
    using Vertices = std::array<FieldTunnelVertex, kRings * kRingPoints>;

    struct Shape {
        float fieldWidth = 0.0f;
        float fieldHeight = 0.0f;
        float innerShiftX = 0.0f;  // the inner ring's centre, from the field's centre
        float innerShiftY = 0.0f;
        uint32_t textureWidth = 1;
        float acrossScroll = 0.0f;  // texels, already wrapped by the mode
        float alongScroll = 0.0f;
    };

    // Every vertex in the field's frame, before the mode places it.
    static void Build(const Shape& shape, Vertices* out);
    // 1, 0.889, 0.556, 0 from the outer ring inwards.
    [[nodiscard]] static float RingAlpha(uint32_t ring);
    // The tunnel's three bands as strips in the texture (y flipped into the frame's y up); the
    // caller has set the colour and depth states.
    static void Draw(Graphic& g, const Vertices& vertices, ResTex* texture);
};

// Tunnel tints (bytes) and textures by colour: the blob field's five colours (blue, red, green,
// yellow, purple), whose texture list holds the blue sheet twice (colour c takes entry c + 1),
// and the four-block field's seven (blue, red, green, yellow, purple, orange, light blue; colour
// c takes entry c).
inline constexpr uint32_t kBlobFieldTunnelColours = 5;
inline constexpr uint32_t kKlotanFieldTunnelColours = 7;
inline constexpr uint32_t kBlobFieldTunnelTextures = 6;
inline constexpr uint32_t kKlotanFieldTunnelTextures = 7;

inline constexpr std::array<FieldTunnelTint, kBlobFieldTunnelColours> kBlobFieldTunnelTints = {
    {{160, 160, 255}, {255, 160, 160}, {160, 255, 160}, {255, 255, 160}, {255, 160, 255}}};
inline constexpr std::array<FieldTunnelTint, kKlotanFieldTunnelColours> kKlotanFieldTunnelTints = {
    {{0, 41, 208}, {255, 36, 69}, {18, 185, 0}, {255, 233, 41}, {106, 47, 235}, {200, 119, 0}, {0, 146, 192}}};
inline constexpr std::array<const char*, kBlobFieldTunnelTextures> kBlobFieldTunnelTextureNames = {
    "gumo2p_bg_sp00_b", "gumo2p_bg_sp00_b", "gumo2p_bg_sp00_r",
    "gumo2p_bg_sp00_g", "gumo2p_bg_sp00_y", "gumo2p_bg_sp00_p"};
inline constexpr std::array<const char*, kKlotanFieldTunnelTextures> kKlotanFieldTunnelTextureNames = {
    "klotan2p_bg_sp00_b", "klotan2p_bg_sp00_r", "klotan2p_bg_sp00_g", "klotan2p_bg_sp00_y",
    "klotan2p_bg_sp00_p", "klotan2p_bg_sp00_o", "klotan2p_bg_sp00_c"};
// The four-block piece kinds' colours in the tunnel's order.
inline constexpr std::array<uint32_t, kKlotanFieldTunnelColours> kKlotanFieldTunnelColourOfKind = {2, 1, 0, 5,
                                                                                                  4, 3, 6};

// The four-block tunnel colour of a piece kind while the mode's condition holds, else 0 (blue);
// a kind past the seven is blue too.
[[nodiscard]] uint32_t KlotanFieldTunnelColour(bool shown, int32_t pieceKind);

}  // namespace Klotan::P2P
