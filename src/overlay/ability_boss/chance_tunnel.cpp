#include "src/overlay/ability_boss/chance_tunnel.h"

#include <algorithm>
#include <cmath>

namespace Ability::P2P {
namespace {

using Klotan::P2P::FieldTunnel;

int64_t OnTunnelGrid(float value) { return std::llround(static_cast<double>(value) * FieldTunnel::kGrid); }

}  // namespace

float ChanceTunnel::AcrossScroll(float a, uint32_t textureWidth) {
    const int64_t width = OnTunnelGrid(static_cast<float>(std::max<uint32_t>(textureWidth, 1)));
    int64_t scroll = OnTunnelGrid(a) % width;
    if (scroll < 0) scroll += width;
    return static_cast<float>(static_cast<double>(scroll) / FieldTunnel::kGrid);
}

float ChanceTunnel::AlongScroll(float b, uint32_t textureWidth) {
    const auto width = static_cast<int64_t>(std::max<uint32_t>(textureWidth, 1));
    int64_t scroll = OnTunnelGrid(b) % width;
    if (scroll < 0) scroll += width;
    return static_cast<float>(scroll);
}

void ChanceTunnel::Build(const ChanceTunnelInput& in, Vertices* out) {
    FieldTunnel::Shape shape;
    shape.fieldWidth = in.fieldWidth;
    shape.fieldHeight = in.fieldHeight;
    shape.innerShiftX = in.focusColumn * in.cellWidth;
    shape.innerShiftY = in.focusRow * in.cellHeight;
    shape.textureWidth = std::max<uint32_t>(in.textureWidth, 1);
    shape.acrossScroll = AcrossScroll(in.counterA, in.textureWidth);
    shape.alongScroll = AlongScroll(in.counterB, in.textureWidth);
    FieldTunnel::Build(shape, out);
    for (ChanceTunnelVertex& v : *out) {
        // Pulled onto the field's edge where the ring lies beyond it.
        v.x = std::clamp(v.x, 0.0f, in.fieldWidth) + in.originX;
        v.y = std::clamp(v.y, 0.0f, in.fieldHeight) + in.originY;
    }
}

ChanceTint BlobChanceTint(uint32_t colour) {
    return Klotan::P2P::kBlobFieldTunnelTints[colour < kBlobChanceColours ? colour : 0];
}

ChanceTint KlotanChanceTint(uint32_t colour) {
    return Klotan::P2P::kKlotanFieldTunnelTints[colour < kKlotanChanceColours ? colour : 0];
}

const char* BlobChanceTextureName(uint32_t index) {
    return index < kBlobChanceTextures ? Klotan::P2P::kBlobFieldTunnelTextureNames[index] : nullptr;
}

const char* KlotanChanceTextureName(uint32_t index) {
    return index < kKlotanChanceTextures ? Klotan::P2P::kKlotanFieldTunnelTextureNames[index] : nullptr;
}

uint32_t BlobChanceTextureIndex(uint32_t colour) { return (colour < kBlobChanceColours ? colour : 0) + 1; }

uint32_t KlotanChanceColour(bool chanceActive, int32_t pieceKind) {
    return Klotan::P2P::KlotanFieldTunnelColour(chanceActive, pieceKind);
}

}  // namespace Ability::P2P
