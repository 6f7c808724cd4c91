#pragma once
#include <cstdint>

namespace app::ui {

// The text keys the replay lists (the player data's replay tab, the online posting and
// broadcast lists) turn a replay's numbers into: how many players a replay kind has, the rule
// group of a rule, the tag of a replay, the mode's and the rule's names. Keys past a table
// read empty ("" for a name, null for a tag).
class ReplayListItem {
public:
    static constexpr int32_t kAdventureMode = 6;
    static constexpr int32_t kRuleCount = 20;
    static constexpr int32_t kTagCount = 11;

    // Replay kind 0 one player; 1 and 5 two; 2 and 3 four; others 0.
    [[nodiscard]] static uint32_t GetReplayPlayerCount(int32_t replayKind);
    // Rule 0 group 0; 1 to 3 group 1; 4 to 7 group 2; 8 to 10 group 3; others -1.
    [[nodiscard]] static int32_t GetReplayRuleGroup(int32_t rule);
    // Null for -1 and for indices past the table.
    [[nodiscard]] static const char* GetReplayTagKey(int32_t tag);
    // Rules 7 to 12 are the endless modes whatever the mode.
    [[nodiscard]] static const char* GetBroadcastModeNameKey(int32_t mode, int32_t rule);
    // By the adventure mode or any other, and by the list: 1 the broadcast and posting lists,
    // 0 the player data's list.
    [[nodiscard]] static const char* GetReplayRuleNameKey(int32_t mode, int32_t rule, bool broadcast);
};

}  // namespace app::ui
