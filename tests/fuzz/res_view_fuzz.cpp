#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "src/system/res_dat.h"
#include "src/system/res_view.h"

// A named-entry package: every name the seeds hold is looked up, and what is found must lie
// inside the record; an exact-size copy makes any read past it show.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size == 0 ? 1 : size]);
    if (size != 0) std::memcpy(copy.get(), data, size);
    ResDat* record = ResDat::Create(copy.get(), static_cast<uint32_t>(size));
    if (record == nullptr) return 0;
    {
        const ResView view(record);
        if (view.EntryCount() > (size < ResView::kHeaderSize ? 0 : (size - ResView::kHeaderSize) / ResView::kEntrySize)) {
            __builtin_trap();
        }
        volatile uint32_t sink = 0;
        for (const char* name : {"entry0", "entry1", "entry2", "missing"}) {
            uint32_t found = 0;
            const uint8_t* bytes = FindPackageEntry(view, name, &found);
            if (bytes == nullptr) continue;
            if (bytes < copy.get() || bytes + found > copy.get() + size) __builtin_trap();
            for (uint32_t i = 0; i < found; ++i) sink = sink + bytes[i];
        }
    }
    record->Release();
    return 0;
}
