// The content lists the decorations and the match set-up offer: what a fresh save holds, what
// a purchase or an unlock adds, and the music table.
#include "src/overlay/mydata/mydata_option_common.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace app::ui {
namespace {

using List = AvailableContentLists::List;

AvailableContentSources EverythingOpen() {
    AvailableContentSources sources;
    sources.stageEntryUnlocked = [](int32_t) { return true; };
    sources.musicUnlocked = [](uint32_t) { return true; };
    return sources;
}

TEST(AvailableContentLists, AFreshSaveOffersTheBaseSkins) {
    AvailableContentLists lists;
    CreateAvailableContentLists(&lists, EverythingOpen());
    EXPECT_EQ(lists.lists[List::kBlobSkins], (std::vector<uint32_t>{0, 1, 2, 3, 4, 12, 13, 14, 15, 16}));
    EXPECT_EQ(lists.lists[List::kFourBlockSkins], (std::vector<uint32_t>{0, 1, 2, 3, 11, 12, 13, 14, 15}));
    EXPECT_EQ(lists.lists[List::kStages].size(), 42u);
    EXPECT_EQ(lists.lists[List::kStages].front(), 3u);
    EXPECT_EQ(lists.lists[List::kStages][6], 27u);
    EXPECT_EQ(lists.lists[List::kMusic].size(), 45u);
}

TEST(AvailableContentLists, BoughtSkinsAndUnlocksAreAdded) {
    AvailableContentSources sources = EverythingOpen();
    sources.blobSkinBits = 0x01;
    sources.fourBlockSkinBits = 0x40;
    const std::set<uint32_t> lockedMusic = {21, 22, 31};
    sources.musicUnlocked = [&](uint32_t index) { return lockedMusic.count(index) == 0; };
    sources.stageEntryUnlocked = [](int32_t entry) { return entry != 6; };
    AvailableContentLists lists;
    CreateAvailableContentLists(&lists, sources);
    EXPECT_EQ(lists.lists[List::kBlobSkins], (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 12, 13, 14, 15, 16}));
    EXPECT_TRUE(lists.Contains(List::kFourBlockSkins, 10));
    EXPECT_FALSE(lists.Contains(List::kFourBlockSkins, 9));
    EXPECT_FALSE(lists.Contains(List::kMusic, 22));
    EXPECT_TRUE(lists.Contains(List::kMusic, 23));
    EXPECT_FALSE(lists.Contains(List::kStages, 27)) << "entry 6 holds stage 27";
    EXPECT_FALSE(lists.Contains(List::kStages, -1));
}

TEST(AvailableContentLists, ReleasingTwiceIsHarmless) {
    AvailableContentLists lists;
    CreateAvailableContentLists(&lists, EverythingOpen());
    ReleaseAvailableContentLists(&lists);
    ReleaseAvailableContentLists(&lists);
    ReleaseAvailableContentLists(nullptr);
    for (const std::vector<uint32_t>& list : lists.lists) EXPECT_TRUE(list.empty());
}

TEST(MatchMusicTable, CuesAreLookedUpOnlyInsideTheTable) {
    EXPECT_EQ(MatchMusicCueAt(0), -1);
    EXPECT_EQ(MatchMusicCueAt(5), 6);
    EXPECT_EQ(MatchMusicCueAt(44), 50);
    EXPECT_EQ(MatchMusicCueAt(45), -1);
    EXPECT_EQ(MatchMusicCueAt(-3), -1);
    EXPECT_EQ(FindMatchMusicIndex(50), 44);
    EXPECT_EQ(FindMatchMusicIndex(5), -1);
    EXPECT_EQ(FindMatchMusicIndex(24), 20);
}

}  // namespace
}  // namespace app::ui
