#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "src/game/save_data.h"
#include "src/game/state/save_blocks.h"
#include "src/system/trophy_system.h"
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

// The games the save's play records count as played, over every game kind.
inline uint32_t GamesPlayedIn(const std::string& save) {
    constexpr uint32_t kKinds = 12;
    const size_t first = SaveData::kBlocks[0].offset + offsetof(SaveMainBlock, playStatistics) + TrophySystem::kGamesPlayed;
    uint32_t played = 0;
    for (uint32_t kind = 0; kind < kKinds && first + kind < save.size(); ++kind) {
        played += static_cast<uint8_t>(save[first + kind]);
    }
    return played;
}

}  // namespace app_test
