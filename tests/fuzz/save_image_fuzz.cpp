#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "src/game/save_data.h"

// The input is a save file as read from disk, and also the start of a whole-size save file
// (the rest zero): the blocks sit at the front, so mutations reach them either way. Every
// block is read and checked.
namespace {

void ReadBlocks(const uint8_t* data, size_t size, uint32_t imageSize) {
    std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[imageSize == 0 ? 1 : imageSize]());
    if (!image) return;
    std::memcpy(image.get(), data, size < imageSize ? size : imageSize);
    SaveData::ClearUsers();
    SaveData::SelectUser(7);  // not the active user: the replay store stays untouched
    if (!SaveData::AdoptImage(std::move(image), imageSize)) __builtin_trap();
    for (uint32_t b = 0; b < SaveData::kBlockCount; ++b) {
        std::vector<uint8_t> record(SaveData::kBlocks[b].size);
        const uint32_t result = SaveData::ReadBlock(b, record.data(), static_cast<uint32_t>(record.size()));
        if (result != SaveData::kOk && result != SaveData::kAbsent && result != SaveData::kDamaged) __builtin_trap();
        if (result == SaveData::kDamaged &&
            SaveData::ReadBlock(b, record.data(), static_cast<uint32_t>(record.size())) != SaveData::kAbsent) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > SaveData::kImageSize + 1) return 0;
    ReadBlocks(data, size, static_cast<uint32_t>(size));
    ReadBlocks(data, size, SaveData::kImageSize);
    return 0;
}
