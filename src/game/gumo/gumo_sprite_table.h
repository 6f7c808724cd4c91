#pragma once
#include <cstdint>

namespace Gumo {

// Cells of the blob sprite sheet by object kind, in four sprite sets.
uint16_t GetObjSpriteCell(int32_t kind);
uint16_t GetObjSpriteCellSet2(int32_t kind);
uint16_t GetObjSpriteCellSet3(int32_t kind);
uint16_t GetObjSpriteCellSet4(int32_t kind);

// Cell offset (0, 23 or 24) of a frame of a landing or flash sequence; 255 at its end.
uint8_t GetLinkedSpriteCell(int32_t sequence, uint8_t frame);

}  // namespace Gumo
