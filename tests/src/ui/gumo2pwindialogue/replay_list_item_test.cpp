#include "src/ui/gumo2pwindialogue/replay_list_item.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using app::ui::ReplayListItem;

TEST(ReplayListItemTest, PlayerCountsAndRuleGroups) {
    struct CountCase {
        int32_t kind;
        uint32_t players;
    };
    for (const CountCase c : {CountCase{0, 1}, CountCase{1, 2}, CountCase{5, 2}, CountCase{2, 4}, CountCase{3, 4},
                              CountCase{4, 0}, CountCase{6, 0}, CountCase{-1, 0}}) {
        EXPECT_EQ(ReplayListItem::GetReplayPlayerCount(c.kind), c.players) << c.kind;
    }
    struct GroupCase {
        int32_t rule;
        int32_t group;
    };
    for (const GroupCase c : {GroupCase{0, 0}, GroupCase{1, 1}, GroupCase{3, 1}, GroupCase{4, 2}, GroupCase{7, 2},
                              GroupCase{8, 3}, GroupCase{10, 3}, GroupCase{11, -1}, GroupCase{-1, -1}}) {
        EXPECT_EQ(ReplayListItem::GetReplayRuleGroup(c.rule), c.group) << c.rule;
    }
}

TEST(ReplayListItemTest, TagAndModeKeys) {
    EXPECT_STREQ(ReplayListItem::GetReplayTagKey(0), "replay_tag_top");
    EXPECT_STREQ(ReplayListItem::GetReplayTagKey(10), "replay_tag_rankup");
    EXPECT_EQ(ReplayListItem::GetReplayTagKey(-1), nullptr);
    EXPECT_EQ(ReplayListItem::GetReplayTagKey(11), nullptr);
    EXPECT_STREQ(ReplayListItem::GetBroadcastModeNameKey(2, 0), "BROADCAST_MODE_NAME_WORLD_LEAGUE");
    EXPECT_STREQ(ReplayListItem::GetBroadcastModeNameKey(5, 3), "BROADCAST_MODE_NAME_DARCADE_MULCH");
    EXPECT_STREQ(ReplayListItem::GetBroadcastModeNameKey(4, 0), "");
    for (const int32_t rule : {7, 12}) {
        EXPECT_STREQ(ReplayListItem::GetBroadcastModeNameKey(0, rule), "BROADCAST_MODE_NAME_TOKOTON") << rule;
    }
    EXPECT_STREQ(ReplayListItem::GetBroadcastModeNameKey(8, 0), "");
}

TEST(ReplayListItemTest, RuleNamesByModeAndList) {
    struct Case {
        int32_t mode;
        int32_t rule;
        bool broadcast;
        const char* key;
    };
    const Case cases[] = {
        {0, 0, false, "mydata_replay_rule03"},      {0, 0, true, "broadcast_arcade_mode03"},
        {0, 6, false, "mydata_replay_rule00"},      {0, 12, true, "broadcast_arcade_mode07"},
        {0, 10, false, "mydata_replay_rule06"},     {6, 0, false, "mydata_replay_advrule03"},
        {6, 5, true, "broadcast_adv_mode02"},       {6, 13, false, "mydata_replay_advrule09"},
        {6, 18, true, "broadcast_adv_mode07"},      {0, 1, true, ""},
        {0, 13, false, ""},                         {0, 18, true, ""},
        {6, 7, false, ""},                          {6, 12, true, ""},
        {0, 19, false, ""},                         {6, 19, true, ""},
        {0, 20, false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(ReplayListItem::GetReplayRuleNameKey(c.mode, c.rule, c.broadcast)), c.key)
            << c.mode << "/" << c.rule << "/" << c.broadcast;
    }
}

// A small stand-in for the online screens' records: only the accessors the item reads.
struct FakePlayer {
    uint8_t GetFlag() const { return computer; }
    uint8_t GetSetupFlag() const { return 0; }
    const char16_t* GetName() const { return name; }
    uint32_t GetTeam() const { return team; }
    int32_t GetOptionFlag() const { return -1; }
    uint8_t GetCharacter() const { return 0; }
    uint8_t GetPlayerNumber() const { return number; }
    uint8_t GetComputerDisplayNumber() const { return 0; }
    uint8_t computer = 0;
    const char16_t* name = u"";
    uint32_t team = 0;
    uint8_t number = 0;
};

struct FakeReplay {
    FakePlayer* GetPlayer(uint32_t i) { return i < 4 ? &players[i] : nullptr; }
    uint32_t GetPlayerLayout() const { return layout; }
    uint8_t GetSidesSwapped() const { return swapped; }
    uint32_t GetModeIcon() const { return mode; }
    uint8_t GetFormatVersion() const { return 0; }
    FakePlayer players[4] = {{0, u"a", 0, 3}, {0, u"b", 1, 1}, {0, u"c", 2, 4}, {0, u"d", 3, 2}};
    uint32_t layout = 4;
    uint8_t swapped = 0;
    uint32_t mode = 0;
};

TEST(ReplayListItemTest, SlotsShowTheirEntriesAndNumbers) {
    FakeReplay replay;
    ReplayListItem item;
    ReplayListItem::Init(item, replay);
    for (uint32_t s = 0; s < 4; ++s) {
        EXPECT_EQ(item.EntryOfSlot(s), s);
        EXPECT_EQ(item.ShownNumber(s), s) << "outside the numbered mode a slot shows its own place";
    }
    replay.swapped = 1;
    replay.mode = ReplayListItem::kNumberedMode;
    ReplayListItem::Init(item, replay);
    const uint32_t entries[4] = {1, 0, 2, 3};
    const uint32_t numbers[4] = {1, 3, 4, 2};
    for (uint32_t s = 0; s < 4; ++s) {
        EXPECT_EQ(item.EntryOfSlot(s), entries[s]) << s;
        EXPECT_EQ(item.ShownNumber(s), numbers[s]) << "the numbered mode shows the entry's number";
    }
}

TEST(ReplayListItemTest, MirroredSlotsAndPoses) {
    struct MirrorCase {
        uint32_t count;
        std::array<bool, 4> mirrored;
    };
    for (const MirrorCase& c : {MirrorCase{1, {false, false, false, false}}, MirrorCase{2, {false, true, false, false}},
                                MirrorCase{3, {false, true, true, false}}, MirrorCase{4, {false, false, true, true}}}) {
        for (uint32_t s = 0; s < c.count; ++s) EXPECT_EQ(ReplayListItem::IsMirroredSlot(c.count, s), c.mirrored[s]) << c.count << "/" << s;
    }
    EXPECT_STREQ(ReplayListItem::PlayStylePose(-1), "PRM_playerstyle_no");
    EXPECT_STREQ(ReplayListItem::PlayStylePose(0), "PRM_playerstyle_gumo");
    EXPECT_STREQ(ReplayListItem::PlayStylePose(1), "PRM_playerstyle_klot");
    EXPECT_STREQ(ReplayListItem::PlayStylePose(7), "PRM_playerstyle_gumo");
    EXPECT_STREQ(ReplayListItem::TeamPose(0), "PRM_t1");
    EXPECT_STREQ(ReplayListItem::TeamPose(3), "PRM_t4");
    EXPECT_STREQ(ReplayListItem::TeamPose(4), "PRM_t5");
    EXPECT_STREQ(ReplayListItem::TeamPose(UINT32_MAX), "PRM_t5");
}

}  // namespace
