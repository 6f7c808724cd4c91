// The gallery's replay lists: reading the slot headers, their order, the cursor and scrolling,
// the favourite stars and their writing back, deleting one or all, and viewing a replay with
// the return to the same place in the list.
#include "src/overlay/mydata/mydata_kansyou_tab_replay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "src/game/state/save_blocks.h"
#include "src/network/league/network_radio_manager.h"
#include "src/system/save/ext_save_data_utility.h"

namespace app::ui {
namespace {

using ReplayTab = MydataKansyou_Replay_Tab;
using Header = std::array<uint8_t, 436>;

void Put16(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

struct SavedReplay {
    bool received = false;
    uint8_t minute = 0;
    uint8_t second = 0;
    bool favourite = false;
    bool viewed = false;
    uint8_t version = 19;
};

Header MakeHeader(const SavedReplay& saved) {
    Header h{};
    h[0] = 'Q';
    h[1] = 'R';
    h[2] = 'E';
    h[3] = 'P';
    h[4] = saved.version;
    h[7] = 2;
    h[12] = static_cast<uint8_t>((saved.viewed ? 1 : 0) | (saved.favourite ? 2 : 0));
    h[16] = saved.received ? 1 : 0;
    Put16(&h[22], 125);
    Put16(&h[32], 26);
    h[34] = 5;
    h[35] = 6;
    h[36] = 7;
    h[37] = saved.minute;
    h[38] = saved.second;
    Put16(&h[40], u'A');  // the first player's name
    Put16(&h[356], 26);
    h[358] = 5;
    h[359] = 6;
    h[360] = 7;
    h[361] = saved.minute;
    return h;
}

// A replay store in memory: each request takes one frame; deletes take the slots out.
class FakeReplayStore final : public GalleryReplayStore {
public:
    bool IsBusy() const override { return busy > 0; }
    bool LastSucceeded() const override { return succeeded; }
    bool StartListing() override { return Start(); }
    uint32_t GetEntryCount() const override { return static_cast<uint32_t>(entries.size()); }
    const uint8_t* GetEntry(uint32_t index) const override { return index < entries.size() ? entries[index].data() : nullptr; }
    void SetEntryFlags(uint32_t index, uint32_t bits) override { entries[index][12] |= static_cast<uint8_t>(bits); }
    void ClearEntryFlags(uint32_t index, uint32_t bits) override { entries[index][12] &= static_cast<uint8_t>(~bits); }
    void WriteHeaderTable() override {
        stored = entries;
        ++tableWrites;
    }
    bool DeleteEntries(std::span<const uint32_t> indices) override {
        if (refuseDeletes || !Start()) return false;
        deleted.assign(indices.begin(), indices.end());
        if (!failNext) {
            std::vector<uint32_t> sorted(indices.begin(), indices.end());
            std::sort(sorted.rbegin(), sorted.rend());
            for (const uint32_t i : sorted) entries.erase(entries.begin() + i);
        }
        succeeded = !failNext;
        return true;
    }
    bool LoadEntryForViewing(uint32_t index) override {
        if (!Start()) return false;
        loaded = static_cast<int32_t>(index);
        succeeded = !failLoad;
        return true;
    }
    void Update() override {
        if (busy > 0) --busy;
    }
    bool Start() {
        if (busy > 0) return false;
        busy = 1;
        succeeded = true;
        return true;
    }

    std::vector<Header> entries;
    std::vector<Header> stored;
    std::vector<uint32_t> deleted;
    int busy = 0;
    bool succeeded = true;
    bool failNext = false;
    bool failLoad = false;
    bool refuseDeletes = false;
    int tableWrites = 0;
    int32_t loaded = -1;
};

class FakeHost final : public GalleryReplayHost {
public:
    void RequestPopup(uint32_t kind) override { popups.push_back(kind); }
    void SetReplayBusy(bool b) override { busy = b; }
    void ReturnToTabRow() override { ++tabRowReturns; }
    void LeaveToReplay(uint32_t s) override { scene = static_cast<int32_t>(s); }
    int32_t CurrentTab() const override { return tab; }
    uint32_t PrepareViewing(bool ownList) override {
        preparedOwn = ownList;
        return 17;
    }
    void PlayEffect(uint32_t id) override { effects.push_back(id); }
    SaveMainBlock* MainRecord() override { return &record; }
    void WriteMainRecord() override { ++recordWrites; }

    std::vector<uint32_t> popups;
    std::vector<uint32_t> effects;
    bool busy = false;
    int tabRowReturns = 0;
    int32_t scene = -1;
    int32_t tab = 2;
    bool preparedOwn = false;
    int recordWrites = 0;
    SaveMainBlock record{};
};

class RecordingGalleryView final : public MydataView {
public:
    void SetText(const char* element, const char* key) override { texts[element] = key; }
    void SetLiteral(const char* element, std::string_view text) override { literals[element] = std::string(text); }
    void SetTextVariable(const char* element, const char* variable, std::string_view value) override {
        variables[std::string(element) + ":" + variable] = std::string(value);
    }
    void SetTextVariableKey(const char*, const char*, const char*) override {}
    void SetCastVisible(const char* layer, const char* cast, bool visible) override {
        casts[std::string(layer) + "/" + cast] = visible;
    }
    void SetLayerVisible(const char* layer, bool visible) override { layers[layer] = visible; }
    void Play(const char* layer, const char* animation) override { played[layer] = animation; }
    void Cue(const char* cue) override { cues.emplace_back(cue); }

    std::map<std::string, std::string> texts, literals, variables, played;
    std::map<std::string, bool> casts, layers;
    std::vector<std::string> cues;
};

class ReplayTabTest : public ::testing::Test {
protected:
    void Add(const SavedReplay& saved) { store_.entries.push_back(MakeHeader(saved)); }
    // Lists the store, shows the tab and enters its list.
    void Open(int32_t tab = ReplayTab::kOwnTab) {
        host_.tab = tab;
        tab_ = std::make_unique<ReplayTab>(memory_, store_, host_, view_);
        Frames(3);
        tab_->Enter(tab);
        tab_->Focus();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) tab_->UpdateRequests();
    }
    GalleryReplayMemory memory_;
    FakeReplayStore store_;
    FakeHost host_;
    RecordingGalleryView view_;
    std::unique_ptr<ReplayTab> tab_;
};

TEST(GalleryReplayRecordTest, ReadsTheSlotHeader) {
    Header h = MakeHeader({});
    h[0] = 'X';
    GalleryReplayRecord r;
    EXPECT_FALSE(GalleryReplayRecord::Parse(h.data(), 0, &r)) << "a slot without the magic is skipped";

    struct Case {
        uint8_t version;
        bool viewable;
    };
    for (const Case c : {Case{7, false}, Case{8, true}, Case{10, false}, Case{11, true}, Case{19, true}, Case{20, false}}) {
        SavedReplay saved;
        saved.version = c.version;
        ASSERT_TRUE(GalleryReplayRecord::Parse(MakeHeader(saved).data(), 0, &r));
        EXPECT_EQ(r.IsViewable(), c.viewable) << "version " << int(c.version);
    }

    h = MakeHeader({});
    Put16(&h[22], 100 * 60 + 5);
    h[97] = 1;       // player 0 won
    h[308] = 1;      // read crosswise
    h[87 + 64] = 3;  // player 1 set up with a computer value
    ASSERT_TRUE(GalleryReplayRecord::Parse(h.data(), 4, &r));
    EXPECT_EQ(r.entry, 4u);
    EXPECT_EQ(r.minutes, 99u);
    EXPECT_EQ(r.seconds, 59u);
    EXPECT_EQ(r.wonMask, 0b10);
    EXPECT_TRUE(r.computerSeat);
    EXPECT_TRUE(r.isNew);
    EXPECT_EQ(r.ContributorUtf8(), "A") << "no contributor: the first player's name";
    Put16(&h[320], u'Z');
    ASSERT_TRUE(GalleryReplayRecord::Parse(h.data(), 4, &r));
    EXPECT_EQ(r.ContributorUtf8(), "Z");
}

// A damaged slot header: a player count past the four seats the header holds, and names that
// use every unit of their field without an end mark. Nothing is read past the header.
TEST(GalleryReplayRecordTest, AHeaderIsReadWithinItsBounds) {
    struct Case {
        uint8_t playerCount;
        uint8_t shownPlayers;
    };
    for (const Case c : {Case{0, 0}, Case{4, 4}, Case{5, 4}, Case{255, 4}}) {
        auto h = std::make_unique<Header>(MakeHeader({}));
        (*h)[7] = c.playerCount;
        for (uint32_t i = 0; i < 4; ++i) (*h)[97 + 64 * i] = 1;  // every seat won
        GalleryReplayRecord r;
        ASSERT_TRUE(GalleryReplayRecord::Parse(h->data(), 0, &r));
        EXPECT_EQ(r.playerCount, c.shownPlayers) << "count " << int(c.playerCount);
        EXPECT_EQ(r.wonMask, (1u << c.shownPlayers) - 1) << "count " << int(c.playerCount);
    }

    Header h = MakeHeader({});
    for (uint32_t unit = 0; unit < 18; ++unit) {
        Put16(&h[320 + 2 * unit], u'Z');  // the contributor's 17 units and the one after them
        Put16(&h[40 + 2 * unit], u'P');
    }
    GalleryReplayRecord r;
    ASSERT_TRUE(GalleryReplayRecord::Parse(h.data(), 0, &r));
    EXPECT_EQ(r.contributor, std::u16string(17, u'Z'));
    EXPECT_EQ(r.firstPlayer, std::u16string(17, u'P'));
}

// The store has room for more replays of one kind than a list shows: the list keeps its newest
// fifty, and the last of them can be starred and written back like any other.
TEST_F(ReplayTabTest, AStoreWithMoreReplaysThanAListHoldsShowsTheNewest) {
    constexpr int kSaved = 60;
    for (int i = 0; i < kSaved; ++i) Add({.minute = static_cast<uint8_t>(i)});
    Add({.received = true, .minute = 3});
    Open();
    ASSERT_EQ(tab_->GetOwnCount(), static_cast<int32_t>(ReplayTab::kListCapacity));
    EXPECT_EQ(tab_->GetReceivedCount(), 1);
    EXPECT_EQ(tab_->List().front().entry, static_cast<uint32_t>(kSaved - 1));
    EXPECT_EQ(tab_->List().back().entry, static_cast<uint32_t>(kSaved - ReplayTab::kListCapacity));
    EXPECT_EQ(view_.literals["sysf_total_num"], "50");

    for (uint32_t i = 1; i < ReplayTab::kListCapacity; ++i) tab_->MoveCursor(1);
    ASSERT_EQ(tab_->GetCursor(), static_cast<int32_t>(ReplayTab::kListCapacity - 1));
    EXPECT_FALSE(tab_->MoveCursor(1)) << "the fiftieth replay is the last row";
    tab_->Update(true);
    tab_->Unfocus();
    Frames(4);
    ASSERT_FALSE(store_.stored.empty());
    EXPECT_EQ(store_.stored[kSaved - ReplayTab::kListCapacity][12] & ReplayTab::kFavouriteFlag,
              ReplayTab::kFavouriteFlag);
}

TEST_F(ReplayTabTest, ListsAreSplitAndNewestFirst) {
    Add({.minute = 1, .second = 10});
    Add({.minute = 1, .second = 40});  // same minute: the seconds decide
    Add({.received = true, .minute = 2});
    Add({.minute = 0});
    Open();
    ASSERT_EQ(tab_->GetOwnCount(), 3);
    ASSERT_EQ(tab_->GetReceivedCount(), 1);
    std::vector<uint32_t> order;
    for (const auto& r : tab_->List()) order.push_back(r.entry);
    EXPECT_EQ(order, (std::vector<uint32_t>{1, 0, 3}));
    EXPECT_EQ(view_.literals["sysf_total_num"], "3");
    EXPECT_EQ(view_.literals["sysf_list_num"], "1");
}

// The received list draws its rows (plate, cursor, marks) on the same layer as the player's own
// and adds its contributors' names; the own list shows no names.
TEST_F(ReplayTabTest, TheReceivedListShowsItsRowsWithTheNames) {
    Add({.received = true, .minute = 4});
    Open(ReplayTab::kReceivedTab);
    ASSERT_EQ(tab_->GetReceivedCount(), 1);
    EXPECT_TRUE(view_.layers["list_anatano_replay"]);
    EXPECT_TRUE(view_.layers["list_minnano_replay"]);
    EXPECT_TRUE(view_.casts["list_anatano_replay/row_0"]);
    EXPECT_TRUE(view_.casts["list_anatano_replay/cursor_0"]);
    tab_->Leave();
    tab_->Enter(ReplayTab::kOwnTab);
    EXPECT_TRUE(view_.layers["list_anatano_replay"]);
    EXPECT_FALSE(view_.layers["list_minnano_replay"]);
}

// Leaving a list for another page takes the info panel and its players with the rows: the
// story's page shown after it would have the replay's info over its rows.
TEST_F(ReplayTabTest, LeavingTheListHidesItsInfoPanel) {
    Add({.minute = 1});
    Open();
    ASSERT_TRUE(view_.layers["info_panel"]);
    ASSERT_TRUE(view_.layers["player_0"]);
    tab_->Leave();
    EXPECT_FALSE(view_.layers["info_panel"]);
    EXPECT_FALSE(view_.layers["player_0"]);
    EXPECT_FALSE(view_.layers["list_anatano_replay"]);
}

// A listing that ends while the gallery shows its sound test leaves the replay rows and the
// info panel hidden: they would be drawn over the sound test's rows.
TEST_F(ReplayTabTest, AListingThatEndsOnTheSoundTestShowsNothingOfTheReplays) {
    Add({.minute = 1});
    host_.tab = 0;
    tab_ = std::make_unique<ReplayTab>(memory_, store_, host_, view_);
    tab_->Leave();
    Frames(3);
    ASSERT_EQ(tab_->GetOwnCount(), 1);
    EXPECT_FALSE(view_.layers["info_panel"]);
    EXPECT_FALSE(view_.layers["player_0"]);
    EXPECT_FALSE(view_.layers["list_anatano_replay"]);
}

TEST_F(ReplayTabTest, EightReplaysScrollOneRowAndUpOnTheFirstLeaves) {
    for (uint8_t i = 0; i < 8; ++i) Add({.minute = static_cast<uint8_t>(59 - i)});
    Open();
    EXPECT_TRUE(view_.casts["arrow_down/arrow_down_panel"]);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(tab_->SetCursor(2));
    EXPECT_EQ(tab_->GetTop(), 0);
    EXPECT_TRUE(tab_->SetCursor(2));
    EXPECT_EQ(tab_->GetCursor(), 7);
    EXPECT_EQ(tab_->GetTop(), 1);
    EXPECT_FALSE(view_.casts["arrow_down/arrow_down_panel"]) << "the last row is visible";
    EXPECT_TRUE(view_.casts["arrow_up/arrow_up_panel"]);
    EXPECT_FALSE(tab_->SetCursor(2)) << "nothing past the last";
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(tab_->SetCursor(1));
    EXPECT_EQ(tab_->GetTop(), 0);
    EXPECT_EQ(host_.tabRowReturns, 0);
    EXPECT_FALSE(tab_->SetCursor(1));
    EXPECT_EQ(host_.tabRowReturns, 1) << "up on the first row returns to the tab row";
}

TEST_F(ReplayTabTest, AnEmptyListIsNotEntered) {
    Add({.received = true});
    Open(ReplayTab::kOwnTab);
    EXPECT_FALSE(tab_->IsInList());
    EXPECT_EQ(view_.literals["sysf_list_num"], "0");
    EXPECT_FALSE(view_.casts["list_anatano_replay/row_0"]) << "no rows without replays";
    EXPECT_FALSE(view_.layers["info_panel"]);
}

TEST_F(ReplayTabTest, ReceivedRowsShowTheContributor) {
    SavedReplay saved;
    saved.received = true;
    Header h = MakeHeader(saved);
    Put16(&h[320], u'K');
    Put16(&h[322], u'o');
    store_.entries.push_back(h);
    Add({.received = true, .minute = 30});  // no contributor name
    Open(ReplayTab::kReceivedTab);
    EXPECT_EQ(view_.literals["sysf_user_name_0"], "A");
    EXPECT_EQ(view_.literals["sysf_user_name_1"], "Ko");
    EXPECT_EQ(view_.variables["sysf_toukousya:contributor_name"], "A");
}

TEST_F(ReplayTabTest, FavouritesAreWrittenBackWhenTheListIsLeft) {
    Add({});
    Add({.minute = 5});
    Open();
    tab_->Update(true);
    EXPECT_TRUE(tab_->IsCursorFavourite());
    EXPECT_EQ(host_.effects, (std::vector<uint32_t>{105}));
    EXPECT_EQ(host_.popups, (std::vector<uint32_t>{5})) << "the first favourite ever is explained";
    EXPECT_EQ(host_.recordWrites, 1);
    EXPECT_TRUE(view_.casts["list_anatano_replay/favstar_0"]);
    tab_->Update(true);
    tab_->Update(true);
    EXPECT_EQ(host_.popups.size(), 1u) << "only once";
    EXPECT_EQ(host_.effects, (std::vector<uint32_t>{105, 106, 105}));
    EXPECT_EQ(store_.tableWrites, 0);
    tab_->Unfocus();
    Frames(3);
    ASSERT_EQ(store_.tableWrites, 1);
    EXPECT_EQ(store_.stored[1][12] & 2, 2) << "the newest replay is entry 1 and now a favourite";
    EXPECT_EQ(store_.stored[0][12] & 2, 0);
    EXPECT_FALSE(host_.busy);
}

TEST_F(ReplayTabTest, AFortyFirstFavouriteIsRefused) {
    for (int i = 0; i < 41; ++i) Add({.minute = static_cast<uint8_t>(i), .favourite = i > 0});
    Open();
    ASSERT_EQ(tab_->GetFavouriteCount(ReplayTab::kOwnTab), 40u);
    while (tab_->IsCursorFavourite()) ASSERT_TRUE(tab_->SetCursor(2));
    EXPECT_FALSE(tab_->CanToggleFavourite());
    tab_->Update(true);
    EXPECT_FALSE(tab_->IsCursorFavourite());
    EXPECT_EQ(host_.popups.back(), 4u);
    EXPECT_EQ(view_.cues.back(), "se_sys09_bubu");
}

TEST_F(ReplayTabTest, DeletingOne) {
    struct Case {
        const char* name;
        int replays;
        int downs;
        bool fails;
        int wantCount;
        int wantCursor;
        int wantTabRow;
    };
    const Case cases[] = {
        {"the last row moves the cursor up", 3, 2, false, 2, 1, 0},
        {"a middle row keeps the cursor", 3, 1, false, 2, 1, 0},
        {"the last replay empties the list", 1, 0, false, 0, 0, 1},
        {"a failed delete changes nothing", 3, 2, true, 3, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        memory_.Reset();
        host_ = FakeHost{};
        store_ = FakeReplayStore{};
        for (int i = 0; i < c.replays; ++i) Add({.minute = static_cast<uint8_t>(50 - i)});
        Open();
        for (int i = 0; i < c.downs; ++i) ASSERT_TRUE(tab_->SetCursor(2));
        store_.failNext = c.fails;
        tab_->RequestDelete();
        EXPECT_TRUE(tab_->IsDeleting());
        Frames(8);
        EXPECT_FALSE(tab_->IsDeleting());
        EXPECT_EQ(host_.popups, (std::vector<uint32_t>{2}));
        EXPECT_EQ(store_.deleted, (std::vector<uint32_t>{static_cast<uint32_t>(c.downs)}));
        EXPECT_EQ(tab_->GetOwnCount(), c.wantCount);
        EXPECT_EQ(tab_->GetCursor(), c.wantCursor);
        EXPECT_EQ(host_.tabRowReturns, c.wantTabRow);
    }
}

TEST_F(ReplayTabTest, ADeleteTheIdleStoreRefusesEnds) {
    Add({.minute = 9});
    Add({.minute = 8});
    Open();
    store_.refuseDeletes = true;
    tab_->RequestDelete();
    Frames(8);
    EXPECT_FALSE(tab_->IsDeleting()) << "a refusal by an idle store is not retried for ever";
    EXPECT_EQ(tab_->GetOwnCount(), 2);
    EXPECT_TRUE(host_.popups.empty());

    // A busy store's refusal is retried.
    store_.refuseDeletes = false;
    tab_->RequestDelete();
    store_.busy = 5;
    Frames(3);
    EXPECT_TRUE(tab_->IsDeleting());
    Frames(12);
    EXPECT_EQ(tab_->GetOwnCount(), 1);
}

TEST_F(ReplayTabTest, DeleteAllKeepsTheFavourites) {
    Add({.minute = 9, .favourite = true});
    Add({.minute = 8});
    Add({.minute = 7, .favourite = true});
    Add({.minute = 6});
    Open();
    EXPECT_EQ(tab_->BuildDeleteList(), (std::vector<int32_t>{1, 3}));
    tab_->RequestDeleteAll();
    Frames(8);
    EXPECT_EQ(store_.deleted, (std::vector<uint32_t>{1, 3}));
    ASSERT_EQ(tab_->GetOwnCount(), 2);
    EXPECT_TRUE(tab_->List()[0].favourite);
    EXPECT_TRUE(tab_->List()[1].favourite);

    tab_->RequestDeleteAll();
    EXPECT_EQ(tab_->GetRequest(), ReplayTab::Request::kIdle) << "all favourites: nothing to delete";
    Frames(4);
    EXPECT_EQ(tab_->GetOwnCount(), 2);
}

TEST_F(ReplayTabTest, FavouritesChangedBeforeADeleteAreWrittenFirst) {
    Add({.minute = 9});
    Add({.minute = 8});
    Open();
    tab_->Update(true);  // the first row becomes a favourite
    ASSERT_TRUE(tab_->SetCursor(2));
    tab_->RequestDelete();
    tab_->UpdateRequests();
    EXPECT_EQ(store_.tableWrites, 1) << "the write-back runs before the delete starts";
    EXPECT_TRUE(store_.deleted.empty());
    Frames(8);
    EXPECT_EQ(store_.deleted, (std::vector<uint32_t>{1}));
    ASSERT_EQ(tab_->GetOwnCount(), 1);
    EXPECT_TRUE(tab_->List()[0].favourite) << "read back from the relisted store";
}

TEST_F(ReplayTabTest, ViewingMarksTheReplayViewedAndComesBackToTheSameRow) {
    for (uint8_t i = 0; i < 9; ++i) Add({.minute = static_cast<uint8_t>(50 - i)});
    Open();
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(tab_->SetCursor(2));
    ASSERT_EQ(tab_->GetTop(), 2);
    tab_->RequestView();
    Frames(10);
    EXPECT_TRUE(tab_->IsViewingRequested());
    EXPECT_EQ(store_.loaded, 8);
    EXPECT_EQ(host_.scene, 17);
    EXPECT_TRUE(host_.preparedOwn);
    ASSERT_EQ(store_.tableWrites, 1);
    EXPECT_EQ(store_.stored[8][12] & 1, 1) << "the viewed bit is in the store";
    EXPECT_FALSE(tab_->SetCursor(1)) << "no moves once viewing started";

    // The gallery is made again after the replay.
    const int writes = store_.tableWrites;
    store_.entries.clear();  // a fresh listing would now find nothing
    tab_ = std::make_unique<ReplayTab>(memory_, store_, host_, view_);
    Frames(2);
    tab_->Enter(ReplayTab::kOwnTab);
    tab_->RestorePosition();
    EXPECT_EQ(tab_->GetOwnCount(), 9) << "the lists are kept";
    EXPECT_EQ(tab_->GetCursor(), 8);
    EXPECT_EQ(tab_->GetTop(), 2);
    EXPECT_TRUE(tab_->IsInList());
    EXPECT_FALSE(tab_->List()[8].isNew);
    EXPECT_FALSE(view_.casts["list_anatano_replay/new_6"]);
    EXPECT_EQ(store_.tableWrites, writes);
}

TEST_F(ReplayTabTest, AFailedLoadStillLeavesWithTheDefaultScene) {
    Add({});
    Open();
    store_.failLoad = true;
    tab_->RequestView();
    Frames(10);
    EXPECT_EQ(store_.loaded, 0);
    EXPECT_EQ(host_.scene, static_cast<int32_t>(ReplayTab::kNoScene));
}

// The broadcast manager lists the store's headers once; a replay erased since must not come
// back when the page lists the store again after the delete.
TEST(RadioGalleryReplayStoreTest, AnErasedReplayIsNotListedAgain) {
    std::vector<uint8_t> image(ExtSaveDataUtility::kImageSize, 0);
    ExtSaveDataUtility::InitImage(image.data(), ExtSaveDataUtility::kImageSize);
    ExtSaveDataUtility::SetSaveBuffer(image.data(), ExtSaveDataUtility::kImageSize);
    ExtSaveDataUtility::Create();
    ExtSaveDataUtility* saves = ExtSaveDataUtility::GetInstance();
    const auto settle = [saves] {
        for (int i = 0; i < 100 && saves->IsBusy(); ++i) saves->Update();
    };
    for (uint8_t seed = 1; seed <= 2; ++seed) {
        std::vector<uint8_t> replay(ExtSaveDataUtility::kReplaySize, 0);
        std::memcpy(replay.data(), "QREP", 4);
        replay[4] = 19;
        replay[24] = seed;
        replay[37] = seed;  // the second is the newer
        ASSERT_TRUE(saves->RequestSaveReplay(replay.data()));
        settle();
    }
    {
        net::NetworkRadioManager manager(nullptr, nullptr, nullptr);
        RadioGalleryReplayStore store(&manager);
        GalleryReplayMemory memory;
        FakeHost host;
        RecordingGalleryView view;
        ReplayTab tab(memory, store, host, view);
        const auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                saves->Update();
                tab.UpdateRequests();
            }
        };
        frames(20);
        ASSERT_EQ(tab.GetOwnCount(), 2);
        tab.Enter(ReplayTab::kOwnTab);
        tab.Focus();
        tab.RequestDelete();
        frames(40);
        EXPECT_FALSE(tab.IsDeleting());
        ASSERT_EQ(tab.GetOwnCount(), 1);
        EXPECT_EQ(tab.List()[0].minute, 1) << "the older replay stays";
        EXPECT_EQ(store.GetEntryCount(), 1u);
    }
    ExtSaveDataUtility::Destroy();
    ExtSaveDataUtility::SetSaveBuffer(nullptr, 0);
}

// The replay page tells the shared manager that a player-data screen shows its lists, whatever
// the menu before it did with that mark; the store takes it back.
TEST(RadioGalleryReplayStoreTest, ThePageMarksTheManagersListsShown) {
    net::NetworkRadioManager* manager = net::NetworkRadioManager::Acquire();
    manager->SetMenuOpen(false);
    {
        RadioGalleryReplayStore store(manager);
        GalleryReplayMemory memory;
        FakeHost host;
        RecordingGalleryView view;
        ReplayTab tab(memory, store, host, view);
        EXPECT_TRUE(manager->IsMenuOpen());
        store.SetMenuOpen(false);
        EXPECT_FALSE(manager->IsMenuOpen());
    }
    net::NetworkRadioManager::ReleaseAll();
}

// Every reference on the shared manager let go at once (as an accepted invitation does): a
// store made on it reaches it no more, nor the manager made after it.
TEST(RadioGalleryReplayStoreTest, AStoreOnAManagerLetGoReachesNoManager) {
    RadioGalleryReplayStore store(net::NetworkRadioManager::Acquire());
    EXPECT_TRUE(store.IsCurrent());
    net::NetworkRadioManager::ReleaseAll();
    net::NetworkRadioManager* later = net::NetworkRadioManager::Acquire();
    later->SetMenuOpen(false);
    EXPECT_FALSE(store.IsCurrent());
    EXPECT_EQ(store.GetManager(), nullptr);
    EXPECT_FALSE(store.IsBusy());
    EXPECT_FALSE(store.StartListing());
    EXPECT_EQ(store.GetEntryCount(), 0u);
    EXPECT_EQ(store.GetEntry(0), nullptr);
    store.SetMenuOpen(true);
    store.Update();
    EXPECT_FALSE(later->IsMenuOpen()) << "the later manager is not the store's";
    EXPECT_FALSE(later->IsBusy());
    net::NetworkRadioManager::ReleaseAll();
}

}  // namespace
}  // namespace app::ui
