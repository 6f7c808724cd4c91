// The item card tab in its choose mode: the cards it lists and in which order, where its
// cursor starts, choosing a card for the slot, and favourites.
#include "src/ui/teamsetting/obj_item_select_tab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "src/game/mode/ability/item_card.h"
#include "tests/src/ui/teamsetting/team_setting_test_view.h"

namespace app::ui::teamsetting {
namespace {

using test::CountingTeamStore;
using test::RecordingTeamSettingView;

// The content service's cards as the tab reads them.
class ItemTabContentCards final : public Ability::ItemCardContent {
public:
    std::vector<ItemCardData> cards;

    bool IsReady() const override { return true; }
    std::span<const ItemCardData> AvailableCards() const override { return cards; }
    bool IsCardAvailable(uint8_t) const override { return true; }
    bool GetIconId(uint8_t, uint16_t*) const override { return false; }
    bool GetIconName(uint8_t, const char**) const override { return false; }
    void Rebuild() override {}
};

TeamSettingKeys ItemKey(bool TeamSettingKeys::*key) {
    TeamSettingKeys keys;
    keys.*key = true;
    return keys;
}

class ObjItemSelectTabTest : public ::testing::Test {
protected:
    ObjItemSelectTabTest() : work_({&store_.record, &CountingTeamStore::Count}), tab_(work_, view_) {
        CountingTeamStore::writes = 0;
    }

    void PutCard(uint16_t id, uint8_t category, uint8_t level, uint64_t stamp) {
        Ability::OwnedItemCard owned;
        owned.id = id;
        owned.record.category = category;
        owned.record.level = level;
        owned.acquiredTime = stamp;
        store_.record.itemCards[id] = Ability::ToItemCardData(owned);
    }
    void OpenForSlot(uint32_t slot) {
        work_.Load(0);
        work_.SetCardSlot(slot);
        tab_.Open();
    }
    [[nodiscard]] std::vector<uint16_t> Listed() const {
        std::vector<uint16_t> ids;
        for (const ObjItemSelectTab::Entry& entry : tab_.GetEntries()) ids.push_back(entry.id);
        return ids;
    }
    [[nodiscard]] size_t CountCues(const char* cue) const { return std::count(view_.cues.begin(), view_.cues.end(), cue); }

    CountingTeamStore store_;
    TeamSettingWork work_;
    RecordingTeamSettingView view_;
    ObjItemSelectTab tab_;
};

// Newest first; of one age the lower category first, then the higher level. Cards outside
// the categories or past the last level are not listed.
TEST_F(ObjItemSelectTabTest, ListsTheValidCardsNewestFirst) {
    PutCard(0, 3, 2, 10);
    PutCard(1, 1, 0, 30);
    PutCard(2, 4, 1, 30);
    PutCard(3, 2, 5, 20);
    PutCard(4, 2, 7, 20);
    PutCard(5, 6, 0, 40);
    PutCard(6, 1, 16, 50);
    OpenForSlot(0);
    EXPECT_EQ(Listed(), (std::vector<uint16_t>{1, 2, 4, 3, 0}));
    EXPECT_EQ(view_.variables["sysf_count_1/teamsettings_card_NUM"], "5");
    EXPECT_EQ(view_.variables["sysf_count_1/teamsettings_maxcard_NUM"], "100");
}

TEST_F(ObjItemSelectTabTest, TheCursorStartsOnTheSlotsCardAndDecidingPutsAnotherThere) {
    PutCard(0, 3, 2, 10);
    PutCard(1, 1, 0, 30);
    PutCard(2, 4, 1, 20);
    store_.record.savedTeams[0].cardIds[1] = 2;
    OpenForSlot(1);
    EXPECT_EQ(tab_.CardUnderCursor(), 2);
    EXPECT_TRUE(view_.Shown("item_tab/in_team_01")) << "the team's own card is dimmed";
    tab_.Step(ItemKey(&TeamSettingKeys::right));
    ASSERT_EQ(tab_.CardUnderCursor(), 0);
    tab_.Step(ItemKey(&TeamSettingKeys::decide));
    EXPECT_EQ(tab_.GetRequest(), ObjItemSelectTab::kDecided);
    EXPECT_EQ(work_.GetRecord().cardIds[1], 0);
    EXPECT_TRUE(work_.IsChanged());
    EXPECT_EQ(store_.record.savedTeams[0].cardIds[1], 2) << "the save waits for the save button";
}

TEST_F(ObjItemSelectTabTest, ACardTheTeamHoldsIsRefused) {
    PutCard(0, 3, 2, 10);
    PutCard(1, 1, 0, 30);
    store_.record.savedTeams[0].cardIds[3] = 0;
    OpenForSlot(0);
    ASSERT_EQ(tab_.CardUnderCursor(), 1);
    tab_.Step(ItemKey(&TeamSettingKeys::right));
    tab_.Step(ItemKey(&TeamSettingKeys::decide));
    EXPECT_EQ(CountCues(kCueRefuse), 1u);
    EXPECT_EQ(tab_.GetRequest(), ObjItemSelectTab::kIdle);
    EXPECT_FALSE(work_.IsChanged());
}

TEST_F(ObjItemSelectTabTest, CancelLeavesTheSlotAsItWas) {
    PutCard(0, 3, 2, 10);
    OpenForSlot(2);
    tab_.Step(ItemKey(&TeamSettingKeys::back));
    EXPECT_EQ(tab_.GetRequest(), ObjItemSelectTab::kCancelled);
    EXPECT_EQ(work_.GetRecord().cardIds[2], 0xFFFF);
    EXPECT_FALSE(work_.IsChanged());
}

// A favourite belongs to the collection: it is written at once, and the team stays unchanged.
TEST_F(ObjItemSelectTabTest, TheFavouriteKeyMarksTheCardAndWritesTheSave) {
    PutCard(7, 5, 3, 10);
    OpenForSlot(0);
    tab_.Step(ItemKey(&TeamSettingKeys::favourite));
    EXPECT_EQ(tab_.GetRequest(), ObjItemSelectTab::kFavouriteChanged);
    EXPECT_EQ(Ability::ToOwnedItemCard(store_.record.itemCards[7]).favourite, 1);
    EXPECT_EQ(CountingTeamStore::writes, 1);
    EXPECT_TRUE(view_.Shown("item_tab/favourite_00"));
    EXPECT_FALSE(work_.IsChanged());
    tab_.ClearRequest();
    tab_.Step(ItemKey(&TeamSettingKeys::favourite));
    EXPECT_EQ(Ability::ToOwnedItemCard(store_.record.itemCards[7]).favourite, 0);
    EXPECT_FALSE(view_.Shown("item_tab/favourite_00"));
}

TEST_F(ObjItemSelectTabTest, AnEmptyCollectionRefusesDecide) {
    OpenForSlot(0);
    EXPECT_TRUE(tab_.GetEntries().empty());
    tab_.Step(ItemKey(&TeamSettingKeys::decide));
    tab_.Step(ItemKey(&TeamSettingKeys::right));
    EXPECT_EQ(CountCues(kCueRefuse), 1u);
    EXPECT_EQ(tab_.GetRequest(), ObjItemSelectTab::kIdle);
}

// The grid shows the page of the cursor: the 25th card is on the second page's first cell.
TEST_F(ObjItemSelectTabTest, TheCursorTurnsThePage) {
    for (uint16_t id = 0; id < 30; ++id) PutCard(id, 1, 0, 100 - id);
    OpenForSlot(0);
    for (int i = 0; i < 4; ++i) tab_.Step(ItemKey(&TeamSettingKeys::down));
    EXPECT_EQ(tab_.GetCursor(), 24u);
    EXPECT_TRUE(view_.Shown("item_tab/cursor_item_00"));
    EXPECT_TRUE(view_.Shown("item_tab/item_cell_05"));
    EXPECT_FALSE(view_.Shown("item_tab/item_cell_06")) << "the second page holds six cards";
    EXPECT_TRUE(view_.Shown("item_tab/rpl_item_picture_05"));
    EXPECT_EQ(view_.crops["item_tab/rpl_item_picture_05"], 0) << "an HP card of the first level";
    EXPECT_FALSE(view_.Shown("item_tab/rpl_item_picture_06")) << "no picture on a cell without a card";
    tab_.Step(ItemKey(&TeamSettingKeys::down));
    EXPECT_EQ(tab_.GetCursor(), 24u) << "no row below";
}

struct ItemSortCase {
    uint32_t type;
    std::vector<uint16_t> order;
};

// Each order compares its keys in turn: a statistic, the level and the stamp put the larger
// first, the category the smaller.
TEST_F(ObjItemSelectTabTest, TheSortTypesOrderTheList) {
    PutCard(0, 3, 2, 10);  // attack 0, level 2
    PutCard(1, 1, 5, 30);
    PutCard(2, 5, 5, 20);
    PutCard(3, 1, 0, 40);
    store_.record.itemCards[2].baseValue = 9;  // recovery 9
    store_.record.itemCards[0].baseValue = 4;  // attack 4
    const ItemSortCase cases[] = {
        {0, {3, 1, 2, 0}},
        {1, {1, 2, 0, 3}},
        {4, {0, 3, 1, 2}},
        {6, {2, 3, 1, 0}},
        {7, {3, 1, 0, 2}},
    };
    for (const ItemSortCase& c : cases) {
        tab_.SetSortType(c.type);
        OpenForSlot(0);
        EXPECT_EQ(Listed(), c.order) << "sort type " << c.type;
    }
    tab_.SetSortType(8);
    EXPECT_EQ(tab_.GetSortType(), 0u) << "past the last type is the first";
}

TEST_F(ObjItemSelectTabTest, TheSortKeyAsksForTheWindowOnlyWithCards) {
    OpenForSlot(0);
    tab_.Step(ItemKey(&TeamSettingKeys::sortWindow));
    EXPECT_EQ(tab_.GetRequest(), ObjItemSelectTab::kIdle);
    EXPECT_EQ(CountCues(kCueRefuse), 1u);
    PutCard(0, 3, 2, 10);
    OpenForSlot(0);
    tab_.Step(ItemKey(&TeamSettingKeys::sortWindow));
    EXPECT_EQ(tab_.GetRequest(), ObjItemSelectTab::kOpenSortWindow);
}

// Cards a saved team or the team being edited holds, and favourites, stay; the others are
// chosen and unchosen by decide.
TEST_F(ObjItemSelectTabTest, TheDiscardModeSelectsOnlyCardsNobodyHolds) {
    PutCard(0, 1, 0, 50);
    PutCard(1, 1, 0, 40);
    PutCard(2, 1, 0, 30);
    PutCard(3, 1, 0, 20);
    PutCard(4, 1, 0, 10);
    store_.record.savedTeams[5].cardIds[2] = 1;
    ItemCardData& favourite = store_.record.itemCards[2];
    Ability::OwnedItemCard owned = Ability::ToOwnedItemCard(favourite);
    owned.favourite = 1;
    favourite = Ability::ToItemCardData(owned);
    work_.Load(0);
    SavedSkillBattleTeam edited = work_.GetRecord();
    edited.cardIds[0] = 3;
    work_.SetRecord(edited, false);
    work_.SetCardSlot(0);
    tab_.Open(ObjItemSelectTab::Mode::kDiscard);
    ASSERT_EQ(Listed(), (std::vector<uint16_t>{0, 1, 2, 3, 4}));
    ASSERT_EQ(tab_.CardUnderCursor(), 3) << "the cursor starts on the slot's card";
    for (uint32_t i = 0; i < 5; ++i) {
        tab_.Step(ItemKey(&TeamSettingKeys::decide));
        tab_.Step(ItemKey(&TeamSettingKeys::right));
    }
    EXPECT_EQ(tab_.GetSelection(), (std::vector<uint16_t>{4, 0})) << "in the order chosen";
    EXPECT_EQ(CountCues(kCueRefuse), 3u) << "a saved team's, a favourite and the edited team's";
    EXPECT_TRUE(view_.Shown("item_tab/sysf_discard_00"));
    EXPECT_FALSE(view_.Shown("item_tab/sysf_discard_01"));
    for (uint32_t i = 0; i < 3; ++i) tab_.Step(ItemKey(&TeamSettingKeys::left));
    ASSERT_EQ(tab_.CardUnderCursor(), 0);
    tab_.Step(ItemKey(&TeamSettingKeys::decide));
    EXPECT_EQ(tab_.GetSelection(), (std::vector<uint16_t>{4})) << "decide again unchooses";
}

TEST_F(ObjItemSelectTabTest, DiscardingEmptiesTheRecordsButKeepsTheirStamps) {
    PutCard(0, 1, 0, 50);
    PutCard(1, 2, 3, 40);
    OpenForSlot(0);
    tab_.Step(ItemKey(&TeamSettingKeys::deleteCards));
    ASSERT_EQ(tab_.GetMode(), ObjItemSelectTab::Mode::kDiscard);
    tab_.Step(ItemKey(&TeamSettingKeys::right));
    tab_.Step(ItemKey(&TeamSettingKeys::decide));
    tab_.Step(ItemKey(&TeamSettingKeys::deleteSelected));
    ASSERT_EQ(tab_.GetRequest(), ObjItemSelectTab::kDiscardSelected);
    tab_.DiscardSelected();
    const Ability::OwnedItemCard emptied = Ability::ToOwnedItemCard(store_.record.itemCards[1]);
    EXPECT_EQ(emptied.id, 0xFFFF);
    EXPECT_EQ(emptied.record.category, 0);
    EXPECT_EQ(emptied.record.level, 0);
    EXPECT_EQ(emptied.acquiredTime, 40u);
    EXPECT_EQ(CountingTeamStore::writes, 1);
    EXPECT_EQ(Listed(), (std::vector<uint16_t>{0}));
    EXPECT_EQ(tab_.GetMode(), ObjItemSelectTab::Mode::kChoose);
    EXPECT_TRUE(tab_.GetSelection().empty());
}

// Back in the discard mode drops the selection and returns to choosing; it does not leave.
TEST_F(ObjItemSelectTabTest, BackInTheDiscardModeReturnsToChoosing) {
    PutCard(0, 1, 0, 50);
    OpenForSlot(0);
    tab_.Step(ItemKey(&TeamSettingKeys::deleteCards));
    tab_.Step(ItemKey(&TeamSettingKeys::decide));
    ASSERT_EQ(tab_.GetSelection().size(), 1u);
    tab_.Step(ItemKey(&TeamSettingKeys::back));
    EXPECT_EQ(tab_.GetMode(), ObjItemSelectTab::Mode::kChoose);
    EXPECT_EQ(tab_.GetRequest(), ObjItemSelectTab::kIdle);
    EXPECT_TRUE(tab_.GetSelection().empty());
    EXPECT_EQ(Ability::ToOwnedItemCard(store_.record.itemCards[0]).id, 0) << "nothing was thrown away";
}

// The content cards follow the saved ones, as the oldest; the maximum counts them. They go into
// a slot like any card, but they may be neither marked nor thrown away.
TEST(ObjItemSelectTabContentTest, ContentCardsAreListedButNeitherMarkedNorDiscarded) {
    CountingTeamStore store;
    ItemTabContentCards content;
    for (const uint16_t id : {201, 230}) {
        ItemCardData card{};
        card.cardId = id;
        card.categoryType = 2;
        card.level = id == 201 ? 3 : 2;
        content.cards.push_back(card);
    }
    content.cards.push_back(ItemCardData{});
    content.cards.back().cardId = 240;
    Ability::OwnedItemCard owned;
    owned.id = 7;
    owned.record.category = 1;
    owned.acquiredTime = 5;
    store.record.itemCards[7] = Ability::ToItemCardData(owned);
    TeamSettingWork work({&store.record, &CountingTeamStore::Count, nullptr, &content});
    RecordingTeamSettingView view;
    ObjItemSelectTab tab(work, view);
    tab.Open();
    ASSERT_EQ(tab.GetEntries().size(), 3u) << "a content card of no category is not listed";
    EXPECT_EQ(tab.GetEntries()[0].id, 7);
    EXPECT_EQ(tab.GetContentCardCount(), 3u);
    EXPECT_EQ(view.variables["sysf_count_1/teamsettings_maxcard_NUM"], "103");
    tab.Step(ItemKey(&TeamSettingKeys::right));
    ASSERT_EQ(tab.CardUnderCursor(), 201);
    EXPECT_TRUE(view.Shown("item_tab/content_01"));
    EXPECT_FALSE(view.Shown("item_tab/content_00"));
    tab.Step(ItemKey(&TeamSettingKeys::favourite));
    EXPECT_EQ(view.cues.back(), kCueRefuse);
    EXPECT_EQ(tab.GetRequest(), ObjItemSelectTab::kIdle);
    tab.Step(ItemKey(&TeamSettingKeys::decide));
    EXPECT_EQ(work.GetRecord().cardIds[0], 201);

    tab.Open(ObjItemSelectTab::Mode::kDiscard);
    ASSERT_EQ(tab.CardUnderCursor(), 201) << "on the slot's card";
    tab.Step(ItemKey(&TeamSettingKeys::right));
    ASSERT_EQ(tab.CardUnderCursor(), 230);
    tab.Step(ItemKey(&TeamSettingKeys::decide));
    EXPECT_TRUE(tab.GetSelection().empty());
    EXPECT_EQ(view.cues.back(), kCueRefuse);
}

}  // namespace
}  // namespace app::ui::teamsetting
