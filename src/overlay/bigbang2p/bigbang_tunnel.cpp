#include "src/overlay/bigbang2p/bigbang_tunnel.h"

#include <algorithm>
#include <cmath>

#include "src/system/table_sin_cos.h"

namespace BigBang::P2P {
namespace {

constexpr float kTunnelOuterReach = 1.5f;
constexpr float kTunnelInnerReach = 0.25f;
constexpr uint16_t kTunnelAngleStep = 65536 / 16;
constexpr float kTunnelGrid = 4096.0f;
constexpr float kTunnelLastRing = 3.0f;
constexpr float kTunnelColumnRepeats = 4.0f;

constexpr TunnelTint kTunnelBlobTints[kBlobTunnelColours] = {
    {160, 160, 255}, {255, 160, 160}, {160, 255, 160}, {255, 255, 160}, {255, 160, 255}};
constexpr TunnelTint kTunnelKlotanTints[kKlotanTunnelColours] = {{0, 41, 208},  {255, 36, 69},  {18, 185, 0},  {255, 233, 41},
                                                           {106, 47, 235}, {200, 119, 0}, {0, 146, 192}};
constexpr const char* kTunnelBlobTextures[kBlobTunnelTextures] = {"gumo2p_bg_sp00_b", "gumo2p_bg_sp00_b", "gumo2p_bg_sp00_r",
                                                            "gumo2p_bg_sp00_g", "gumo2p_bg_sp00_y", "gumo2p_bg_sp00_p"};
constexpr const char* kTunnelKlotanTextures[kKlotanTunnelTextures] = {
    "klotan2p_bg_sp00_b", "klotan2p_bg_sp00_r", "klotan2p_bg_sp00_g", "klotan2p_bg_sp00_y",
    "klotan2p_bg_sp00_p", "klotan2p_bg_sp00_o", "klotan2p_bg_sp00_c"};
// The four-block piece kinds' colours in the tunnel's order.
constexpr uint32_t kTunnelKlotanColourOfKind[kKlotanTunnelColours] = {2, 1, 0, 5, 4, 3, 6};

int64_t TunnelGrid(float value) { return static_cast<int64_t>(static_cast<double>(value) * kTunnelGrid + 0.5); }

}  // namespace

float BigBangTunnel::RowOffset(int32_t a, uint32_t textureWidth) {
    const int64_t width = TunnelGrid(static_cast<float>(std::max<uint32_t>(textureWidth, 1)));
    return static_cast<float>(static_cast<double>(TunnelGrid(static_cast<float>(a)) % width) / kTunnelGrid);
}

float BigBangTunnel::ColumnOffset(int32_t b, uint32_t textureWidth) {
    // The grid value read as a 32-bit unsigned word: a counter below zero wraps.
    const auto grid = static_cast<uint32_t>(TunnelGrid(static_cast<float>(b)));
    return static_cast<float>(grid % std::max<uint32_t>(textureWidth, 1));
}

void BigBangTunnel::Build(const TunnelInput& in, Vertices* out) {
    const uint32_t width = std::max<uint32_t>(in.textureWidth, 1);
    const auto s = static_cast<float>(width);
    const float rowOffset = RowOffset(in.scrollA, width);
    const float columnOffset = ColumnOffset(in.scrollB, width);
    const float halfW = in.fieldSize.x / 2.0f;
    const float halfH = in.fieldSize.y / 2.0f;
    for (uint32_t i = 0; i < kRingPoints; ++i) {
        const auto angle = static_cast<uint16_t>(i * kTunnelAngleStep);
        const float c = Platform::TableCos(angle);
        const float sn = Platform::TableSin(angle);
        const float outerX = halfW - c * halfW * kTunnelOuterReach;
        const float outerY = halfH - sn * halfH * kTunnelOuterReach;
        const float innerX = halfW + in.centreShift.x * in.cellSize.x - c * halfW * kTunnelInnerReach;
        const float innerY = halfH + in.centreShift.y * in.cellSize.y - sn * halfH * kTunnelInnerReach;
        const float column = static_cast<float>(i) * s / kTunnelColumnRepeats + columnOffset;
        for (uint32_t j = 0; j < kRings; ++j) {
            const float t = static_cast<float>(j) / kTunnelLastRing;
            TunnelVertex& v = (*out)[j * kRingPoints + i];
            v.x = outerX + (innerX - outerX) * t + in.offset.x;
            v.y = outerY + (innerY - outerY) * t + in.offset.y;
            v.z = 0.0f;
            v.row = t * kTunnelLastRing * s + rowOffset;
            v.column = column;
            v.alpha = 1.0f - static_cast<float>(j * j) / (kTunnelLastRing * kTunnelLastRing);
        }
    }
}

TunnelTint BlobTunnelTint(uint32_t colour) { return kTunnelBlobTints[colour % kBlobTunnelColours]; }

TunnelTint KlotanTunnelTint(uint32_t colour) { return kTunnelKlotanTints[colour % kKlotanTunnelColours]; }

const char* BlobTunnelTextureName(uint32_t index) { return kTunnelBlobTextures[index % kBlobTunnelTextures]; }

const char* KlotanTunnelTextureName(uint32_t index) { return kTunnelKlotanTextures[index % kKlotanTunnelTextures]; }

uint32_t BlobTunnelTextureIndex(uint32_t colour) { return colour % kBlobTunnelColours + 1; }

uint32_t KlotanTunnelColour(bool allClearPending, int32_t pieceKind) {
    if (!allClearPending || pieceKind < 0 || pieceKind >= static_cast<int32_t>(kKlotanTunnelColours)) return 0;
    return kTunnelKlotanColourOfKind[pieceKind];
}

}  // namespace BigBang::P2P
