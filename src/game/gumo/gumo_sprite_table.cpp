#include "src/game/gumo/gumo_sprite_table.h"

namespace Gumo {
namespace {

constexpr int kKindSlots = 48;
constexpr int kFilledKinds = 21;

constexpr uint16_t kSets[4][kFilledKinds] = {
    {0, 0, 32, 64, 96, 128, 160, 175, 180, 30, 62, 94, 126, 158, 30, 62, 94, 126, 158, 186, 179},
    {0, 16, 48, 80, 112, 144, 160, 176, 185, 0, 32, 64, 96, 128, 0, 32, 64, 96, 128, 186, 179},
    {0, 22, 54, 86, 118, 150, 160, 176, 185, 22, 54, 86, 118, 150, 22, 54, 86, 118, 150, 186, 179},
    {0, 26, 58, 90, 122, 154, 163, 178, 185, 26, 58, 90, 122, 154, 26, 58, 90, 122, 154, 186, 179},
};

constexpr uint8_t kEnd = 255;
constexpr uint8_t kCommon[24] = {1, 1, 1, 0, 2, 2, 0, 1, 1, 1, 0, 2, 2, 0, 1, 1, 0, 2, 0, 1, 1, 1, 1, kEnd};
constexpr uint8_t kSeq2[24] = {1, 1, 1, 1, 0, 2, 0, 1, 0, 2, 0, 1, 0, 2, 0, 1, 0, 2, 0, 1, 0, 2, 2, kEnd};
constexpr uint8_t kSeq3[24] = {1, 1, 1, 1, 2, 2, 2, 1, 1, 1, 1, 2, 2, 1, 0, 2, 2, 0, 2, 2, 2, 2, 2, kEnd};
constexpr uint8_t kSeq5[24] = {1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 2, 2, 1, 0, 2, 2, 0, 2, 2, 2, 2, 2, 2, kEnd};
constexpr uint8_t kSeq21[24] = {1, 1, 0, 2, 2, 2, 0, 1, 1, 0, 2, 2, 2, 0, 0, kEnd, kEnd, kEnd,
                                kEnd, kEnd, kEnd, kEnd, kEnd, kEnd};
constexpr uint8_t kCodeToOffset[3] = {0, 23, 24};

const uint8_t* Sequence(int32_t index) {
    switch (index) {
        case 2: return kSeq2;
        case 3: return kSeq3;
        case 5: return kSeq5;
        case 21: return kSeq21;
        default: return index >= 0 && index <= 21 ? kCommon : nullptr;
    }
}

uint16_t Cell(int set, int32_t kind) {
    if (kind < 0 || kind >= kKindSlots || kind >= kFilledKinds) return 0;
    return kSets[set][kind];
}

}  // namespace

uint16_t GetObjSpriteCell(int32_t kind) { return Cell(0, kind); }
uint16_t GetObjSpriteCellSet2(int32_t kind) { return Cell(1, kind); }
uint16_t GetObjSpriteCellSet3(int32_t kind) { return Cell(2, kind); }
uint16_t GetObjSpriteCellSet4(int32_t kind) { return Cell(3, kind); }

uint8_t GetLinkedSpriteCell(int32_t sequence, uint8_t frame) {
    const uint8_t* codes = Sequence(sequence);
    if (!codes || frame >= 24 || codes[frame] == kEnd) return kEnd;
    return kCodeToOffset[codes[frame]];
}

}  // namespace Gumo
