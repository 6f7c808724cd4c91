#include "src/ui/gumo2pwindialogue/replay_list_item.h"

#include <gtest/gtest.h>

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

}  // namespace
