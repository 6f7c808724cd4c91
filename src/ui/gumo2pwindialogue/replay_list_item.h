#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace rk::ui {
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The text keys the replay lists (the player data's replay tab, the online posting and
// broadcast lists) turn a replay's numbers into: how many players a replay kind has, the rule
// group of a rule, the tag of a replay, the mode's and the rule's names. Keys past a table
// read empty ("" for a name, null for a tag).
// An item is filled from a replay record or a broadcast record and tells the panels which
// entry each slot shows and under which number. The records belong to the online screens,
// which sit above this layer, so the item keeps copies of the few player facts it needs.
class ReplayListItem {
public:
    static constexpr uint32_t kMaxPlayers = 4;
    static constexpr uint32_t kNumberedMode = 5;

    // The facts of one player a panel shows.
    struct Player {
        bool computer = false;
        bool skin = false;
        std::u16string name;
        uint32_t team = UINT32_MAX;
        int32_t playStyle = -1;
        uint32_t character = 0;
        uint32_t playerNumber = 0;
        uint32_t computerLevel = 0;
    };

    // From a replay record: the count from its layout word, its players, swap flag, mode
    // icon and league class byte.
    template <class ReplayRecord>
    static ReplayListItem& Init(ReplayListItem& item, ReplayRecord& record) {
        item = ReplayListItem{};
        item.count_ = PlayerCountFromLayout(record.GetPlayerLayout());
        for (uint32_t i = 0; i < item.count_; ++i) item.players_[i] = CopyPlayer(record.GetPlayer(i));
        item.swapped_ = record.GetSidesSwapped() != 0;
        item.mode_ = record.GetModeIcon();
        item.leagueClass_ = record.GetFormatVersion();
        return item;
    }
    // From a broadcast record: the same from the replay its detail panel shows.
    template <class StationRecord>
    static ReplayListItem& InitFromBroadcast(ReplayListItem& item, StationRecord& station) {
        item = ReplayListItem{};
        auto* replay = station.GetReplayData();
        auto* owner = replay != nullptr ? replay->GetOwner() : nullptr;
        if (owner == nullptr) return item;
        item.count_ = ClampPlayerCount(owner->GetPlayerCount());
        for (uint32_t i = 0; i < item.count_; ++i) item.players_[i] = CopyPlayer(replay->GetPlayer(i));
        item.swapped_ = replay->GetSidesSwapped() != 0;
        item.mode_ = owner->GetModeIcon();
        item.leagueClass_ = owner->GetFormatVersion();
        return item;
    }

    // The panels. `layer` is the list's named layer on the screen's scene player; texts go
    // through the screen's composition (null: the layers only). Missing parts are skipped.
    // The thumbnail panel: the layer the reference cast "ref_thumbnail_panel" shows.
    [[nodiscard]] static rk::ui::LayerController* GetThumbnailPanel(const rk::ui::LayerController* layer);
    // Every player's thumbnail takes `animation`; the screen's "replay_ver" layer, when it has
    // one, plays it too.
    static void SetupThumbnail(const ReplayListItem& item, const rk::ui::LayerController* layer, const char* animation);
    // True unless the first thumbnail is running its "in".
    [[nodiscard]] static bool IsThumbnailInFinished(const rk::ui::LayerController* layer);
    // The pictures: thumbnails posed by count, number, side, play style and team, each showing
    // its character's picture (from the pictures' pack, over the slot's placeholder); and the
    // replay's league class as its version in the screen's "replay_ver" layer.
    static void SetupPanel(const ReplayListItem& item, const rk::ui::LayerController* layer,
                           const rk::ui::GOCUIComposition* composition);
    // The names: each slot's user name (or its character's, or its number) and team.
    static void SetupPlayers(const ReplayListItem& item, rk::ui::LayerController* layer,
                             const rk::ui::GOCUIComposition* composition);

    // Layout word 0 one player; 1 and 2 two; 3 three; 4 four; others one.
    [[nodiscard]] static uint32_t PlayerCountFromLayout(uint32_t layout);
    // A count outside 1 to 4 is one player: every panel shows at least one slot.
    [[nodiscard]] static uint32_t ClampPlayerCount(uint32_t count);
    // The right-hand slots' pictures face the other way.
    [[nodiscard]] static bool IsMirroredSlot(uint32_t count, uint32_t slot);
    [[nodiscard]] static const char* PlayStylePose(int32_t style);
    [[nodiscard]] static const char* TeamPose(uint32_t team);

    [[nodiscard]] uint32_t GetPlayerCount() const { return count_; }
    [[nodiscard]] bool IsSwapped() const { return swapped_; }
    [[nodiscard]] uint32_t GetMode() const { return mode_; }
    [[nodiscard]] uint8_t GetLeagueClass() const { return leagueClass_; }
    // The entry slot `slot` shows: with the swap flag the first two trade places.
    [[nodiscard]] uint32_t EntryOfSlot(uint32_t slot) const;
    [[nodiscard]] const Player& SlotPlayer(uint32_t slot) const { return players_[EntryOfSlot(slot) % kMaxPlayers]; }
    // The number a slot shows: the entry's player number in the numbered mode, else the slot.
    [[nodiscard]] uint32_t ShownNumber(uint32_t slot) const;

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
    // The rule text of the posting and broadcast detail panels: the same table.
    [[nodiscard]] static const char* GetReplayIconTable(int32_t mode, int32_t rule, bool broadcast) {
        return GetReplayRuleNameKey(mode, rule, broadcast);
    }

private:
    template <class PlayerRecord>
    static Player CopyPlayer(const PlayerRecord* record) {
        Player player;
        if (record == nullptr) return player;
        player.computer = record->GetFlag() != 0;
        player.skin = record->GetSetupFlag() != 0;
        player.name = record->GetName();
        player.team = record->GetTeam();
        player.playStyle = record->GetOptionFlag();
        player.character = record->GetCharacter();
        player.playerNumber = record->GetPlayerNumber();
        player.computerLevel = record->GetComputerDisplayNumber();
        return player;
    }

    std::array<Player, kMaxPlayers> players_{};
    uint32_t count_ = 1;
    bool swapped_ = false;
    uint32_t mode_ = 0;
    uint8_t leagueClass_ = 0;
};

}  // namespace app::ui
