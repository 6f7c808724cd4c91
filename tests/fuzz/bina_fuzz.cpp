#include <cstddef>
#include <cstdint>

#include "engine/resource/container/bina_file.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto buffer = fuzz::Copy(data, size);
    rk::fnd::ContainerError error;
    const rk::fnd::BinaFile file(buffer->Data(), size, &error);
    volatile uint64_t sink = 0;
    for (int32_t index = -1; index < 4; ++index) {
        if (const auto* block = static_cast<const uint8_t*>(file.GetDataBlock(index))) {
            const uint32_t bytes = file.GetDataSize(index);
            for (uint32_t i = 0; i < bytes; i += 61) sink = sink + block[i];
        }
    }
    // A second view over the resolved buffer must accept it as it is.
    const rk::fnd::BinaFile again(buffer->Data(), size);
    (void)again.IsValid();
    return 0;
}
