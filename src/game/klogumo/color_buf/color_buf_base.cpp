#include "src/game/klogumo/color_buf/color_buf_base.h"

namespace KloGumo::ColorBuf {

bool Base::GetPalette(std::vector<uint32_t>& /*out*/, uint8_t /*n*/) const { return false; }

}  // namespace KloGumo::ColorBuf
