#pragma once
#include <cstdint>
#include <vector>

#include "src/game/gumo/color_buf/color_buf_base.h"

namespace KloGumo::ColorBuf {

// The piece-colour buffer of the mixed modes: the blob buffer's tables, drawn with the match
// random generator so every machine of a match builds the same ones, but without a palette
// to hand out.
class Base : public Gumo::ColorBuf::Base {
public:
    Base(TaskBase* owner, uint8_t smallestCount) : Gumo::ColorBuf::Base(owner, smallestCount) {}

    bool GetPalette(std::vector<uint32_t>& out, uint8_t n) const override;
};

}  // namespace KloGumo::ColorBuf
