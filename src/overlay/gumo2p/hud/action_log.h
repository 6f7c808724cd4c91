#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "src/game/gumo/action_record.h"
#include "src/game/match/replay/replay_record.h"

namespace Gumo::P2P {

// How a tile of the action log reads: its animation, its title text and the count written into
// the title's variable of the same name (0: none).
struct ActionLogTitle {
    std::string_view animation;
    std::string_view key;
    uint32_t count = 0;
};

// The small pictures of a tile: the blob colours of the action (bit n: colour n + 1), the
// four-block piece it is titled by (crop, 0 none), the clear sparkle, the user's face on a
// skill's tile, and six garbage icons (denomination numbers 1..7 largest first, 0 empty), in
// the four-block set for the four-block kinds. A crop of -1 leaves its picture out.
struct ActionLogIcons {
    static constexpr uint32_t kGarbageSlots = 6;
    static constexpr int32_t kNone = -1;

    uint8_t colourBits = 0;
    int32_t klotanTitle = kNone;
    int32_t effect = kNone;
    bool character = false;
    bool fourBlockGarbage = false;
    uint32_t garbage[kGarbageSlots] = {};
};

// What the action log draws on: the panel, its dimmer and the tiles in their slots. A log
// without a view keeps its rows all the same; its panel animations end at once.
class ActionLogView {
public:
    virtual ~ActionLogView() = default;
    virtual void ShowTile(uint32_t slot, const ActionRecord& event, const ActionLogTitle& title, bool visible) = 0;
    virtual void HideTile(uint32_t slot) = 0;
    virtual void PlayTile(uint32_t slot, std::string_view animation) = 0;
    virtual void PlaceTile(uint32_t slot, uint32_t player, int32_t y) = 0;
    // The line to the tile's successor in its group, posed at a frame of the group-line animation.
    virtual void SetGroupLine(uint32_t slot, float frame) = 0;
    virtual void PlayPanel(std::string_view animation, bool visible) = 0;
    [[nodiscard]] virtual bool IsPanelAnimationEnded() const = 0;
    virtual void PlaySystemSound(uint32_t id) = 0;
    // The panel's header as the input the current player uses asks for, chosen at every opening.
    virtual void ChooseHeader() = 0;
};

// The in-match history of online matches: every notable event the replay recorder hands over
// becomes a tile in its player's column, tiles of one action grouped, the column scrolling as
// new tiles come in and old ones falling off the bottom. Storage is fixed: 64 events, 32 rows
// and 32 tile slots; a full table drops what does not fit. Events of a player the log has no
// column for (index 4 or more) are dropped.
class ActionLog final : public Replay::RecordListener {
public:
    static constexpr uint32_t kEntries = 64;
    static constexpr uint32_t kRows = 32;
    static constexpr uint32_t kTiles = 32;
    static constexpr uint32_t kPlayers = 4;
    static constexpr int32_t kNoFrame = 0x7FFFFFFF;
    static constexpr int16_t kNone = -1;
    static constexpr int32_t kSamePlayerGap = 154;
    static constexpr int32_t kOtherPlayerGap = 77;
    static constexpr uint32_t kBigDamage = 30;
    static constexpr uint32_t kOpenSound = 1;
    static constexpr uint32_t kCloseSound = 2;

    enum class State : uint8_t { kHidden, kOpening, kShown, kClosing };

    struct Entry {
        bool used = false;
        ActionRecord event{};
        int16_t row = kNone;
        int16_t previous = kNone;
        int16_t next = kNone;
        int16_t playerPrevious = kNone;
        int16_t playerNext = kNone;
    };

    struct Row {
        ActionRecord event{};
        int16_t entry = kNone;
        int16_t tile = kNone;
        int16_t groupNext = kNone;
        int16_t groupHead = kNone;
        int16_t playerRowAtCreation = kNone;
        int32_t y = 0;
        bool shown = false;
        bool grouped = false;
        bool used = false;
    };

    // The layout's index: 0 for up to two players, 1 for three or four.
    ActionLog(uint32_t playerCount, ActionLogView* view);
    ~ActionLog() override;
    ActionLog(const ActionLog&) = delete;
    ActionLog& operator=(const ActionLog&) = delete;

    // Listens to the recorder (while it is the recorder's listener).
    void Listen(Replay::Record* recorder);
    // Accepted only while the match is in play; a chain's end first sets the chain's tile to
    // its final length and garbage.
    void OnActionLog(const ActionRecord& event) override;
    // Stores and shows an event; false when it was dropped.
    bool Receive(const ActionRecord& event);
    // A follow-up of a player's ongoing action: the open row takes the count and the amount.
    void UpdateOpenRow(uint32_t player, uint32_t count, uint32_t amount);

    // The round restart: everything forgotten but the four start events.
    void Reset();
    void AutoOpen();
    void CloseForResult();
    // The panel's toggle, pressed by the current player; it acts only when `allowed`.
    void Toggle(bool allowed);
    // One frame: the state machine, the scroll and the tiles.
    void Update();

    [[nodiscard]] static ActionLogTitle TitleOf(const ActionRecord& event);
    [[nodiscard]] static ActionLogIcons IconsOf(const ActionRecord& event);
    // The crop of a garbage icon's picture, smallest first: its denomination number 1..7 read
    // from the other end; -1 for an empty slot.
    [[nodiscard]] static int32_t GarbageIconCrop(uint32_t denomination);
    // The tile icon of a character id (1..39), with the alternate-costume bit of the player.
    [[nodiscard]] static uint32_t CharacterIconIndex(uint32_t characterId, bool alternateCostume);

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] bool IsVisible() const { return visible_; }
    [[nodiscard]] bool IsHiddenByUser() const { return hiddenByUser_; }
    [[nodiscard]] uint32_t CountEntries() const;
    [[nodiscard]] const Row* NewestRowOf(uint32_t player) const;
    [[nodiscard]] const std::array<Row, kRows>& GetRows() const { return rows_; }
    [[nodiscard]] int32_t GetPendingScroll() const { return pending_; }

private:
    struct PlayerState {
        int32_t firstFrame = kNoFrame;
        uint32_t sum = 0;
        uint32_t maximum = 0;
        uint8_t titleFrame = 0;
        bool followUpDone = false;
        bool hasLast = false;
        ActionRecord last{};
        int16_t currentRow = kNone;
        int16_t openRow = kNone;
        int16_t firstEntry = kNone;
        int16_t lastEntry = kNone;
    };

    void ClearRunning(PlayerState& p);
    void InsertInTime(int16_t entry);
    bool ApplyKindRule(int16_t entry);
    int16_t AddRow(int16_t entry, const ActionRecord& event, bool withGroupLink);
    [[nodiscard]] int32_t PlaceRow(int16_t entry, const ActionRecord& event, uint32_t player) const;
    void ReleaseRow(int16_t row);
    void SetGrouped(int16_t row, bool grouped);
    void StartScroll();
    void StepScroll();
    void RefreshTiles();
    void PruneRows();
    void RemoveEntry(int16_t entry);
    void Open();
    void EnterState(State state);
    [[nodiscard]] bool IsRowNeeded(int16_t row) const;
    [[nodiscard]] bool Has(int16_t index) const { return index != kNone; }

    Replay::Record* recorder_ = nullptr;
    ActionLogView* view_;
    uint32_t playerCount_;
    uint32_t layout_;
    std::array<Entry, kEntries> entries_{};
    std::array<Row, kRows> rows_{};
    std::array<bool, kTiles> tiles_{};
    std::array<PlayerState, kPlayers> players_{};
    int16_t oldest_ = kNone;
    int16_t newest_ = kNone;
    int32_t pending_ = 0;
    int32_t step_ = 0;
    bool scrolling_ = false;
    bool visible_ = false;
    bool opened_ = false;
    bool hiddenByUser_ = false;
    State state_ = State::kHidden;
};

}  // namespace Gumo::P2P
