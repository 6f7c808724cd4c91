#include "src/overlay/gumo2p/hud/action_log.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Gumo::ActionRecord;
using Gumo::P2P::ActionLog;
using Gumo::P2P::ActionLogIcons;
using Gumo::P2P::ActionLogTitle;
using Gumo::P2P::ActionLogView;

ActionRecord Event(uint8_t kind, uint8_t player, uint32_t frame, uint32_t a = 0, uint32_t b = 0) {
    ActionRecord e{};
    e.kind = kind;
    e.playerIndex = player;
    e.frame = frame;
    e.value = a;
    e.chainLength = b;
    return e;
}

// Records what the log asks of its panel and tiles.
class RecordingView final : public ActionLogView {
public:
    void ShowTile(uint32_t slot, const ActionRecord&, const ActionLogTitle& title, bool) override {
        shown.push_back(slot);
        titles.emplace_back(title.key);
    }
    void HideTile(uint32_t) override {}
    void PlayTile(uint32_t, std::string_view) override {}
    void PlaceTile(uint32_t, uint32_t, int32_t) override {}
    void SetGroupLine(uint32_t, float) override {}
    void PlayPanel(std::string_view animation, bool) override { panel.emplace_back(animation); }
    [[nodiscard]] bool IsPanelAnimationEnded() const override { return true; }
    void PlaySystemSound(uint32_t id) override { sounds.push_back(id); }
    void ChooseHeader() override { ++headersChosen; }

    uint32_t headersChosen = 0;
    std::vector<uint32_t> shown;
    std::vector<std::string> titles;
    std::vector<std::string> panel;
    std::vector<uint32_t> sounds;
};

TEST(ActionLogTitleTest, EachKindReadsItsTitleAndCount) {
    const auto lines = [](uint8_t kind, uint8_t count, uint8_t spin, uint32_t b = 0) {
        ActionRecord e = Event(kind, 0, 0, 0, b);
        e.extra[0] = count;
        e.extra[1] = spin;
        return e;
    };
    const struct {
        ActionRecord event;
        std::string_view key;
        uint32_t count;
        std::string_view animation;
    } cases[] = {
        {Event(0, 0, 0), "history_start", 0, "typ_start"},
        {Event(2, 0, 0, 0, 5), "history_chain", 5, "typ_gumogumo"},
        {Event(6, 0, 0, 30), "history_bigdamage", 0, "typ_gumogumo_damage"},
        {Event(6, 0, 0, 29), "history_damage", 0, "typ_gumogumo_damage"},
        {Event(15, 0, 0, 30), "history_bigdamage", 0, "typ_klotan_damage"},
        {lines(10, 4, 0), "history_klotan", 0, "typ_klotan"},
        {lines(10, 2, 0), "history_lines", 2, "typ_klotan"},
        {lines(10, 2, 2), "history_tspind", 0, "typ_klotan"},
        {lines(10, 1, 5), "history_tspindm", 0, "typ_klotan"},
        {lines(11, 1, 0, 3), "history_ren", 2, "typ_klotan"},
        {lines(11, 1, 0, 1), "history_ren", 1, "typ_klotan"},
        {lines(11, 1, 3, 3), "history_tspint", 0, "typ_klotan"},
        {Event(8, 0, 0), "history_fever", 0, ""},
        {Event(21, 0, 0), "ITEM", 0, "typ_normal"},
        {Event(24, 0, 0), "history_mix", 0, "typ_klotan"},
    };
    for (const auto& c : cases) {
        const ActionLogTitle title = ActionLog::TitleOf(c.event);
        EXPECT_EQ(title.key, c.key) << int{c.event.kind};
        EXPECT_EQ(title.count, c.count) << int{c.event.kind};
        EXPECT_EQ(title.animation, c.animation) << int{c.event.kind};
    }
}

TEST(ActionLogTitleTest, CharacterIconsSkipTheCostumedPairsSecondFrame) {
    const struct {
        uint32_t id;
        bool alternate;
        uint32_t icon;
    } cases[] = {{0, false, 0}, {1, false, 1}, {24, true, 24}, {25, false, 25}, {25, true, 26},
                 {26, false, 27}, {39, false, 40}, {40, false, 0}};
    for (const auto& c : cases) EXPECT_EQ(ActionLog::CharacterIconIndex(c.id, c.alternate), c.icon) << c.id;
}

// Which small pictures a tile shows, by kind: the blob kinds their colours, the four-block kinds
// their piece (none outside 1..7) and garbage of their own set, the clears their sparkle, a
// skill its user's face and never garbage; garbage split largest first.
TEST(ActionLogTitleTest, EachKindShowsItsIcons) {
    const auto with = [](uint8_t kind, uint32_t garbage, uint8_t colours, uint8_t piece) {
        ActionRecord e = Event(kind, 0, 0, garbage);
        e.colourBits = colours;
        e.extra[2] = piece;
        return e;
    };
    constexpr int32_t kNone = ActionLogIcons::kNone;
    const struct {
        ActionRecord event;
        uint8_t colours;
        int32_t piece;
        int32_t effect;
        bool character;
        bool fourBlockGarbage;
        std::array<uint32_t, ActionLogIcons::kGarbageSlots> garbage;
    } cases[] = {
        {with(0, 0, 0x1F, 3), 0, kNone, 0, false, false, {}},
        {with(2, 37, 0x05, 3), 0x05, kNone, kNone, false, false, {5, 6, 7}},
        {with(4, 1440 + 720 + 2, 0xFF, 0), 0x1F, kNone, kNone, false, false, {1, 2, 7, 7}},
        {with(9, 0, 0x02, 0), 0x02, kNone, 0, false, false, {}},
        {with(25, 6, 0x10, 0), 0x10, kNone, kNone, false, false, {6}},
        {with(10, 4, 0x01, 3), 0, 3, kNone, false, true, {7, 7, 7, 7}},
        {with(14, 181, 0, 7), 0, 7, kNone, false, true, {4, 7}},
        {with(15, 30, 0, 8), 0, 0, kNone, false, true, {5}},
        {with(18, 10, 0x01, 0), 0, 0, 0, false, true, {6, 7, 7, 7, 7}},
        {with(26, 0, 0, 1), 0, 1, kNone, false, true, {}},
        {with(22, 99, 0x1F, 2), 0, kNone, kNone, true, false, {}},
        {with(21, 7, 0x1F, 2), 0, kNone, kNone, false, false, {6, 7}},
        {with(6, 30 * 7, 0, 0), 0, kNone, kNone, false, false, {4, 5}},
        {with(6, 8 * 180, 0, 0), 0, kNone, kNone, false, false, {1}},
        {with(6, 1440 * 7, 0, 0), 0, kNone, kNone, false, false, {1, 1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        const ActionLogIcons icons = ActionLog::IconsOf(c.event);
        const int kind = c.event.kind;
        EXPECT_EQ(icons.colourBits, c.colours) << kind;
        EXPECT_EQ(icons.klotanTitle, c.piece) << kind;
        EXPECT_EQ(icons.effect, c.effect) << kind;
        EXPECT_EQ(icons.character, c.character) << kind;
        EXPECT_EQ(icons.fourBlockGarbage, c.fourBlockGarbage) << kind;
        for (uint32_t i = 0; i < ActionLogIcons::kGarbageSlots; ++i) EXPECT_EQ(icons.garbage[i], c.garbage[i]) << kind << " slot " << i;
    }
}

// A garbage icon's picture counts from the single unit up; an empty slot has none.
TEST(ActionLogTitleTest, GarbageIconsCropFromTheSmallestUp) {
    const struct {
        uint32_t denomination;
        int32_t crop;
    } cases[] = {{0, -1}, {1, 6}, {4, 3}, {7, 0}, {8, -1}};
    for (const auto& c : cases) EXPECT_EQ(ActionLog::GarbageIconCrop(c.denomination), c.crop) << c.denomination;
}

TEST(ActionLogTest, EveryPlayerStartsWithAStartTile) {
    ActionLog log(4, nullptr);
    EXPECT_EQ(log.CountEntries(), 4u);
    for (uint32_t p = 0; p < 4; ++p) {
        ASSERT_NE(log.NewestRowOf(p), nullptr) << p;
        EXPECT_EQ(log.NewestRowOf(p)->event.kind, 0);
    }
}

// The fault the log had: a player index past its four columns reached past its per-player
// tables. Such events are dropped, and nothing of the log changes.
TEST(ActionLogTest, EventsOfAPlayerPastTheFourColumnsAreDropped) {
    ActionLog log(4, nullptr);
    for (uint8_t player : {4, 7, 255}) {
        for (uint8_t kind : {0, 2, 4, 5, 6, 10, 11, 14, 22}) {
            EXPECT_FALSE(log.Receive(Event(kind, player, 100, 40, 3))) << int{player} << " kind " << int{kind};
        }
        log.UpdateOpenRow(player, 3, 9);
    }
    EXPECT_EQ(log.CountEntries(), 4u);
    EXPECT_TRUE(log.Receive(Event(6, 3, 100, 10)));
}

// Two events of different players at different frames stack 77 units apart; two events of one
// player at least 154 apart.
TEST(ActionLogTest, TilesStackByPlayerAndFrame) {
    ActionLog log(2, nullptr);
    ASSERT_TRUE(log.Receive(Event(6, 0, 100, 5)));
    const int32_t first = log.NewestRowOf(0)->y;
    ASSERT_TRUE(log.Receive(Event(6, 1, 200, 5)));
    EXPECT_EQ(log.NewestRowOf(1)->y, first + ActionLog::kOtherPlayerGap);
    ASSERT_TRUE(log.Receive(Event(6, 0, 300, 5)));
    EXPECT_GE(log.NewestRowOf(0)->y - first, ActionLog::kSamePlayerGap);
    EXPECT_EQ(log.NewestRowOf(0)->y, first + ActionLog::kSamePlayerGap);
}

TEST(ActionLogTest, EventsKeepTheirTimeOrderAndTiesTheirArrival) {
    ActionLog log(2, nullptr);
    ASSERT_TRUE(log.Receive(Event(6, 0, 300, 5)));
    ASSERT_TRUE(log.Receive(Event(6, 1, 200, 5)));
    // The later-framed event of player 0 came first; the earlier one of player 1 sits before it
    // in time, so it stacks on the start tiles and player 0's tile keeps its place.
    const int32_t early = log.NewestRowOf(1)->y;
    const int32_t late = log.NewestRowOf(0)->y;
    EXPECT_LE(early, late);
}

TEST(ActionLogTest, AChainGroupsItsOffsetAndTheChainEndClosesTheOpenRow) {
    ActionLog log(2, nullptr);
    ASSERT_TRUE(log.Receive(Event(2, 0, 100, 0, 1)));
    const ActionLog::Row* chain = log.NewestRowOf(0);
    ASSERT_NE(chain, nullptr);
    ASSERT_TRUE(log.Receive(Event(4, 0, 120, 6)));
    const ActionLog::Row* offset = log.NewestRowOf(0);
    EXPECT_EQ(offset->event.kind, 4);
    EXPECT_TRUE(offset->grouped);
    EXPECT_TRUE(chain->grouped);
    EXPECT_EQ(chain->groupNext, offset - log.GetRows().data());
    log.UpdateOpenRow(0, 4, 12);
    EXPECT_EQ(chain->event.chainLength, 4u) << "the open row follows the chain";
    ASSERT_TRUE(log.Receive(Event(3, 0, 200, 0, 4)));
    log.UpdateOpenRow(0, 9, 9);
    EXPECT_EQ(chain->event.chainLength, 4u) << "the chain end closed the open row";
}

TEST(ActionLogTest, ACounterWithoutAnActionAddsNothing) {
    ActionLog log(2, nullptr);
    const ActionLog::Row* start = log.NewestRowOf(0);
    ASSERT_TRUE(log.Receive(Event(5, 0, 100, 6)));
    EXPECT_EQ(log.NewestRowOf(0), start);
}

// A counter during a chain shows the offset it stands for (at the chain's first frame, with
// the running sum) and then itself; both rows go when they scroll away, and the event with them.
TEST(ActionLogTest, ACounterDuringAChainShowsTheOffsetItStandsFor) {
    ActionLog log(2, nullptr);
    log.AutoOpen();
    ASSERT_TRUE(log.Receive(Event(2, 0, 100, 0, 1)));
    ASSERT_TRUE(log.Receive(Event(5, 0, 120, 6, 2)));
    uint32_t offsets = 0;
    uint32_t counters = 0;
    for (const ActionLog::Row& row : log.GetRows()) {
        if (!row.used || row.event.playerIndex != 0) continue;
        if (row.event.kind == 4) {
            ++offsets;
            EXPECT_EQ(row.event.frame, 100u);
            EXPECT_EQ(row.event.value, 6u);
        }
        counters += row.event.kind == 5 ? 1u : 0u;
    }
    EXPECT_EQ(offsets, 1u);
    EXPECT_EQ(counters, 1u);
    EXPECT_EQ(log.NewestRowOf(0)->event.kind, 5);
    for (uint32_t i = 0; i < 40; ++i) {
        ASSERT_TRUE(log.Receive(Event(22, 0, 200 + i * 10)) || log.CountEntries() == ActionLog::kEntries);
        for (int f = 0; f < 12; ++f) log.Update();
    }
    EXPECT_LT(log.CountEntries(), ActionLog::kEntries) << "entries of rows gone are freed";
}

TEST(ActionLogTest, ASixtyFifthEventIsDropped) {
    ActionLog log(4, nullptr);
    uint32_t accepted = 0;
    for (uint32_t i = 0; i < ActionLog::kEntries; ++i) accepted += log.Receive(Event(7, i % 4, 10 + i)) ? 1u : 0u;
    EXPECT_EQ(accepted, ActionLog::kEntries - 4) << "four entries hold the start events";
    EXPECT_EQ(log.CountEntries(), ActionLog::kEntries);
    EXPECT_FALSE(log.Receive(Event(6, 0, 1000, 3)));
}

// A full row table leaves the event in the time line without a tile.
TEST(ActionLogTest, AFullRowTableKeepsTheEventWithoutATile) {
    ActionLog log(4, nullptr);
    for (uint32_t i = 0; i < ActionLog::kRows - 4; ++i) ASSERT_TRUE(log.Receive(Event(22, i % 4, 10 + i)));
    const uint32_t before = log.CountEntries();
    ASSERT_TRUE(log.Receive(Event(22, 1, 500)));
    EXPECT_EQ(log.CountEntries(), before + 1);
    EXPECT_NE(log.NewestRowOf(1)->event.frame, 500u);
}

TEST(ActionLogTest, TheToggleOpensOnlyWithEntriesAndAlwaysSounds) {
    RecordingView view;
    ActionLog log(2, &view);
    log.Toggle(true);
    EXPECT_TRUE(log.IsVisible());
    EXPECT_EQ(view.sounds, (std::vector<uint32_t>{ActionLog::kOpenSound}));
    log.Update();
    EXPECT_EQ(log.GetState(), ActionLog::State::kOpening);
    log.Update();
    EXPECT_EQ(log.GetState(), ActionLog::State::kShown);
    log.Toggle(true);
    EXPECT_FALSE(log.IsVisible());
    EXPECT_TRUE(log.IsHiddenByUser());
    log.AutoOpen();
    EXPECT_FALSE(log.IsVisible()) << "the user hid it";
    log.Toggle(false);
    EXPECT_FALSE(log.IsVisible()) << "the toggle is off";
    EXPECT_EQ(view.sounds.back(), ActionLog::kCloseSound);
    log.Update();
    EXPECT_EQ(log.GetState(), ActionLog::State::kClosing);
    log.Update();
    EXPECT_EQ(log.GetState(), ActionLog::State::kHidden);
    EXPECT_EQ(view.panel, (std::vector<std::string>{"in_2p", "loop", "out_2p", "loop"}));
    EXPECT_EQ(view.headersChosen, 1u) << "the header is chosen as the log opens";
}

TEST(ActionLogTest, TheResultClosesItAndTheRoundRestartForgetsAllButTheStarts) {
    ActionLog log(3, nullptr);
    ASSERT_TRUE(log.Receive(Event(6, 2, 100, 30)));
    log.AutoOpen();
    EXPECT_TRUE(log.IsVisible());
    log.CloseForResult();
    EXPECT_FALSE(log.IsVisible());
    log.Reset();
    EXPECT_EQ(log.CountEntries(), 4u);
    EXPECT_EQ(log.NewestRowOf(2)->event.kind, 0);
}

// The scroll brings the newest tile to the top in ten steps; tiles far below fall off.
TEST(ActionLogTest, TheScrollMovesEveryTileUpAndOldTilesFallOff) {
    ActionLog log(2, nullptr);
    log.AutoOpen();
    for (uint32_t i = 0; i < 12; ++i) {
        ASSERT_TRUE(log.Receive(Event(22, 0, 100 + i * 10)));
        for (int f = 0; f < 12; ++f) log.Update();
    }
    EXPECT_EQ(log.GetPendingScroll(), 0);
    EXPECT_EQ(log.NewestRowOf(0)->y, 0);
    uint32_t shownOfPlayer0 = 0;
    for (const ActionLog::Row& row : log.GetRows()) {
        if (row.used && row.event.playerIndex == 0) {
            EXPECT_GE(row.y, -980 - ActionLog::kSamePlayerGap) << "hidden tiles leave";
            shownOfPlayer0 += row.shown ? 1u : 0u;
        }
    }
    EXPECT_LT(shownOfPlayer0, 13u);
}

// Each match's log keeps its own scroll and rows: a second log in the process, as a second
// match would have, sees nothing of the first one's events or scrolling.
TEST(ActionLogTest, TwoLogsKeepTheirOwnScrollAndRows) {
    ActionLog first(2, nullptr);
    ActionLog second(2, nullptr);
    first.AutoOpen();
    second.AutoOpen();
    const int32_t resting = second.GetPendingScroll();
    const uint32_t secondEntries = second.CountEntries();
    ASSERT_TRUE(first.Receive(Event(22, 0, 100)));
    first.Update();
    EXPECT_EQ(second.GetPendingScroll(), resting);
    EXPECT_EQ(second.CountEntries(), secondEntries);
    EXPECT_EQ(first.CountEntries(), secondEntries + 1);
    EXPECT_EQ(second.NewestRowOf(0)->event.kind, 0);
    EXPECT_EQ(first.NewestRowOf(0)->event.kind, 22);
}

}  // namespace
