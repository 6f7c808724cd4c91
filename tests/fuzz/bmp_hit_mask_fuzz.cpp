#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "src/graphic/bmp_hit_mask.h"
#include "src/system/res_dat.h"

// A mask is loaded against a few display sizes and read all over; a bitmap whose rows do
// not lie inside the data shows as a read past the copy.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    static constexpr int32_t kDisplays[3][2] = {{64, 64}, {1920, 1080}, {3, 100000}};
    for (const auto& display : kDisplays) {
        ResDat* record = ResDat::Create(data, static_cast<uint32_t>(size));
        if (record == nullptr) return 0;
        BmpHitMask mask;
        if (!mask.Load(record, display[0], display[1])) continue;
        volatile uint32_t sink = 0;
        for (int32_t y = -1; y <= display[1]; y += 1 + display[1] / 37) {
            for (int32_t x = -1; x <= display[0]; x += 1 + display[0] / 37) sink = sink + mask.GetValue(x, y);
        }
        sink = sink + mask.GetValue(display[0] - 1, display[1] - 1);
    }
    return 0;
}
