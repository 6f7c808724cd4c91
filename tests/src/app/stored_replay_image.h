#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "src/game/match/replay/replay_header.h"
#include "src/system/save/ext_save_data_utility.h"

namespace app_test {

// A replay image the store takes, told apart by its final clock. Its body's first and last
// bytes follow the clock too, so that a save that lost another slot's body shows.
inline std::vector<uint8_t> StoredReplayImage(uint32_t clock) {
    std::vector<uint8_t> image(ExtSaveDataUtility::kReplaySize, 0);
    std::memcpy(image.data(), "QREP", 4);
    image[4] = 19;
    std::memcpy(image.data() + offsetof(Gumo::Replay::Header, finalClock), &clock, sizeof(clock));
    image[ExtSaveDataUtility::kHeaderSize] = static_cast<uint8_t>(clock);
    image.back() = static_cast<uint8_t>(clock + 1);
    return image;
}

}  // namespace app_test
