#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace app {

// Puts one replay image into the replay store kept in the save file at `path` (the store's
// part of the file is read first, so earlier replays stay; a missing or short file gets an
// empty store). Answers the slot it went to; false with a reason when it was not saved.
[[nodiscard]] bool SaveReplayToStore(const void* image, uint32_t size, const char* path, uint32_t* slot,
                                     std::string* error);

// Reads the replay in `slot` of the replay store kept in the save file at `path` (the image
// as it was saved). False with a reason when the file has no store or the slot is outside it
// or holds no replay.
[[nodiscard]] bool LoadReplayFromStore(const char* path, uint32_t slot, std::vector<uint8_t>* image,
                                       std::string* error);

}  // namespace app
