#include "src/overlay/ability_boss/chance_tunnel.h"

#include <algorithm>
#include <cmath>

#include "src/system/table_sin_cos.h"

namespace Ability::P2P {
namespace {

constexpr float kTunnelOuterReach = 1.5f;
constexpr float kTunnelInnerReach = 0.25f;
constexpr uint16_t kTunnelAngleStep = 65536 / 16;
constexpr float kTunnelGrid = 4096.0f;
constexpr float kTunnelLastRing = 3.0f;

constexpr ChanceTint kBlobTints[kBlobChanceColours] = {
    {160, 160, 255}, {255, 160, 160}, {160, 255, 160}, {255, 255, 160}, {255, 160, 255}};
constexpr ChanceTint kKlotanTints[kKlotanChanceColours] = {{0, 41, 208},  {255, 36, 69},  {18, 185, 0},  {255, 233, 41},
                                                           {106, 47, 235}, {200, 119, 0}, {0, 146, 192}};
constexpr const char* kBlobTextures[kBlobChanceTextures] = {"gumo2p_bg_sp00_b", "gumo2p_bg_sp00_b", "gumo2p_bg_sp00_r",
                                                            "gumo2p_bg_sp00_g", "gumo2p_bg_sp00_y", "gumo2p_bg_sp00_p"};
constexpr const char* kKlotanTextures[kKlotanChanceTextures] = {
    "klotan2p_bg_sp00_b", "klotan2p_bg_sp00_r", "klotan2p_bg_sp00_g", "klotan2p_bg_sp00_y",
    "klotan2p_bg_sp00_p", "klotan2p_bg_sp00_o", "klotan2p_bg_sp00_c"};
constexpr uint32_t kKlotanColourOfKind[kKlotanChanceColours] = {2, 1, 0, 5, 4, 3, 6};

int64_t OnTunnelGrid(float value) { return std::llround(static_cast<double>(value) * kTunnelGrid); }

}  // namespace

float ChanceTunnel::AcrossScroll(float a, uint32_t textureWidth) {
    const int64_t width = OnTunnelGrid(static_cast<float>(std::max<uint32_t>(textureWidth, 1)));
    int64_t scroll = OnTunnelGrid(a) % width;
    if (scroll < 0) scroll += width;
    return static_cast<float>(static_cast<double>(scroll) / kTunnelGrid);
}

float ChanceTunnel::AlongScroll(float b, uint32_t textureWidth) {
    const auto width = static_cast<int64_t>(std::max<uint32_t>(textureWidth, 1));
    int64_t scroll = OnTunnelGrid(b) % width;
    if (scroll < 0) scroll += width;
    return static_cast<float>(scroll);
}

float ChanceTunnel::RingAlpha(uint32_t ring) {
    const auto i = static_cast<float>(ring);
    return 1.0f - i * i / (kTunnelLastRing * kTunnelLastRing);
}

void ChanceTunnel::Build(const ChanceTunnelInput& in, Vertices* out) {
    const float w = static_cast<float>(std::max<uint32_t>(in.textureWidth, 1));
    const float vScroll = AcrossScroll(in.counterA, in.textureWidth);
    const float uBase = AlongScroll(in.counterB, in.textureWidth);
    const float uStep = w / 4.0f;
    const float halfW = in.fieldWidth / 2.0f;
    const float halfH = in.fieldHeight / 2.0f;
    for (uint32_t j = 0; j < kRingPoints; ++j) {
        const auto angle = static_cast<uint16_t>(j * kTunnelAngleStep);
        const float c = Platform::TableCos(angle);
        const float s = Platform::TableSin(angle);
        const float outerX = halfW - c * halfW * kTunnelOuterReach;
        const float outerY = halfH - s * halfH * kTunnelOuterReach;
        const float innerX = in.focusColumn * in.cellWidth + halfW - c * halfW * kTunnelInnerReach;
        const float innerY = in.focusRow * in.cellHeight + halfH - s * halfH * kTunnelInnerReach;
        const float along = static_cast<float>(j) * uStep + uBase;
        for (uint32_t i = 0; i < kRings; ++i) {
            const float t = static_cast<float>(i) / kTunnelLastRing;
            ChanceTunnelVertex& v = (*out)[i * kRingPoints + j];
            // Pulled onto the field's edge where the ring lies beyond it.
            v.x = std::clamp(outerX + (innerX - outerX) * t, 0.0f, in.fieldWidth) + in.originX;
            v.y = std::clamp(outerY + (innerY - outerY) * t, 0.0f, in.fieldHeight) + in.originY;
            v.z = 0.0f;
            v.across = t * kTunnelLastRing * w + vScroll;
            v.along = along;
            v.alpha = RingAlpha(i);
        }
    }
}

ChanceTint BlobChanceTint(uint32_t colour) { return kBlobTints[colour < kBlobChanceColours ? colour : 0]; }

ChanceTint KlotanChanceTint(uint32_t colour) { return kKlotanTints[colour < kKlotanChanceColours ? colour : 0]; }

const char* BlobChanceTextureName(uint32_t index) { return index < kBlobChanceTextures ? kBlobTextures[index] : nullptr; }

const char* KlotanChanceTextureName(uint32_t index) {
    return index < kKlotanChanceTextures ? kKlotanTextures[index] : nullptr;
}

uint32_t BlobChanceTextureIndex(uint32_t colour) { return (colour < kBlobChanceColours ? colour : 0) + 1; }

uint32_t KlotanChanceColour(bool chanceActive, int32_t pieceKind) {
    if (!chanceActive || pieceKind < 0 || pieceKind >= static_cast<int32_t>(kKlotanChanceColours)) return 0;
    return kKlotanColourOfKind[pieceKind];
}

}  // namespace Ability::P2P
