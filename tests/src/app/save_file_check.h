#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "src/game/save_data.h"
#include "src/system/user_entry_manager.h"

namespace app_test {

// The first user's save file below a data home (XDG_DATA_HOME), relative to it.
inline std::string SaveFileBelowDataHome() {
    return "fallblock/" + std::to_string(UserIdManagerWin::UserIdOf(0)) + "/data.bin";
}

// The save file has its full size and every block checks out.
inline void ExpectSaveWhole(const std::string& save) {
    ASSERT_EQ(save.size(), SaveData::kImageSize);
    const auto* bytes = reinterpret_cast<const uint8_t*>(save.data());
    for (uint32_t block = 0; block < SaveData::kBlockCount; ++block) {
        SCOPED_TRACE(block);
        const SaveData::BlockInfo& info = SaveData::kBlocks[block];
        uint32_t sequence = 0;
        EXPECT_EQ(SaveData::CheckBlock(block, bytes + info.offset, info.size, &sequence), SaveData::kOk);
    }
}

}  // namespace app_test
