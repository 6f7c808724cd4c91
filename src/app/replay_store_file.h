#pragma once
#include <cstdint>
#include <string>

namespace app {

// Puts one replay image into the replay store kept in the save file at `path` (the store's
// part of the file is read first, so earlier replays stay; a missing or short file gets an
// empty store). Answers the slot it went to; false with a reason when it was not saved.
[[nodiscard]] bool SaveReplayToStore(const void* image, uint32_t size, const char* path, uint32_t* slot,
                                     std::string* error);

}  // namespace app
