#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "src/game/save_data.h"

// The input is one save block as it lies in the save file; it is checked as each of the three
// blocks (cut or padded with zeros to the block's size, and once at its own size). A block
// is refused as absent or damaged, or accepted with a sequence number that fits 24 bits.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (uint32_t b = 0; b < SaveData::kBlockCount; ++b) {
        const uint32_t blockSize = SaveData::kBlocks[b].size;
        std::vector<uint8_t> block(blockSize, 0);  // exactly the block: reads past it are caught
        std::memcpy(block.data(), data, size < blockSize ? size : blockSize);
        uint32_t sequence = 0;
        const uint32_t result = SaveData::CheckBlock(b, block.data(), blockSize, &sequence);
        if (result != SaveData::kOk && result != SaveData::kAbsent && result != SaveData::kDamaged) __builtin_trap();
        if (result == SaveData::kOk && sequence > 0xFFFFFF) __builtin_trap();
        const std::vector<uint8_t> asGiven(data, data + size);
        if (size != blockSize && SaveData::CheckBlock(b, asGiven.data(), static_cast<uint32_t>(size), nullptr) !=
                                     SaveData::kAbsent) {
            __builtin_trap();
        }
    }
    return 0;
}
