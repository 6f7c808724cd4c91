#pragma once
#include <array>
#include <cstdint>

#include "src/overlay/klotan2p/field_tunnel.h"

namespace Ability::P2P {

// A point of the chance tunnel: its place (field frame plus the field's corner), texture
// coordinates across and along the rings, and alpha.
using ChanceTunnelVertex = Klotan::P2P::FieldTunnelVertex;
using ChanceTint = Klotan::P2P::FieldTunnelTint;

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

// The tunnel a field shows during chance time, narrowing onto the focus cell.
class ChanceTunnel {
public:
    static constexpr uint32_t kRings = Klotan::P2P::FieldTunnel::kRings;
    static constexpr uint32_t kRingPoints = Klotan::P2P::FieldTunnel::kRingPoints;
    using Vertices = Klotan::P2P::FieldTunnel::Vertices;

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
    [[nodiscard]] static float RingAlpha(uint32_t ring) { return Klotan::P2P::FieldTunnel::RingAlpha(ring); }
};

// The chance colours' looks (the shared tables). An index past a table takes its first entry
// (a texture name past the list is none).
inline constexpr uint32_t kBlobChanceColours = Klotan::P2P::kBlobFieldTunnelColours;
inline constexpr uint32_t kKlotanChanceColours = Klotan::P2P::kKlotanFieldTunnelColours;
inline constexpr uint32_t kBlobChanceTextures = Klotan::P2P::kBlobFieldTunnelTextures;
inline constexpr uint32_t kKlotanChanceTextures = Klotan::P2P::kKlotanFieldTunnelTextures;

[[nodiscard]] ChanceTint BlobChanceTint(uint32_t colour);
[[nodiscard]] ChanceTint KlotanChanceTint(uint32_t colour);
[[nodiscard]] const char* BlobChanceTextureName(uint32_t index);
[[nodiscard]] const char* KlotanChanceTextureName(uint32_t index);
[[nodiscard]] uint32_t BlobChanceTextureIndex(uint32_t colour);
// The four-block chance colour of the field's current piece kind, 0 (blue) while its chance
// is not running or for a kind past the seven.
[[nodiscard]] uint32_t KlotanChanceColour(bool chanceActive, int32_t pieceKind);

}  // namespace Ability::P2P
