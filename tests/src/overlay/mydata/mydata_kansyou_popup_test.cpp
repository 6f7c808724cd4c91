// The gallery's replay pop-up: which buttons each kind offers and where the cursor starts,
// left and right, a replay that cannot be viewed, a favourite that cannot be deleted, the
// deleting notice that closes by itself, and what each answer asks of the replay page.
#include "src/overlay/mydata/mydata_kansyou_popup.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "src/overlay/mydata/mydata_kansyou_tab_replay.h"
#include "tests/src/overlay/mydata/records_test_view.h"

namespace app::ui {
namespace {

using Popup = MydataKansyou_Popup;
using records_test::RecordingRecordsView;

// One replay in a store that answers every request at once.
class OneReplayStore final : public GalleryReplayStore {
public:
    OneReplayStore() {
        header[0] = 'Q';
        header[1] = 'R';
        header[2] = 'E';
        header[3] = 'P';
        header[4] = 19;
        header[7] = 2;
    }
    bool IsBusy() const override { return busy; }
    bool LastSucceeded() const override { return true; }
    bool StartListing() override { return true; }
    uint32_t GetEntryCount() const override { return 1; }
    const uint8_t* GetEntry(uint32_t) const override { return header.data(); }
    void SetEntryFlags(uint32_t, uint32_t) override {}
    void ClearEntryFlags(uint32_t, uint32_t) override {}
    void WriteHeaderTable() override {}
    bool DeleteEntries(std::span<const uint32_t>) override { return true; }
    bool LoadEntryForViewing(uint32_t) override { return true; }
    void Update() override {}
    std::array<uint8_t, 436> header{};
    bool busy = false;
};

class PopupHost final : public GalleryPopupHost, public GalleryReplayHost {
public:
    void RequestPopup(uint32_t kind) override { popups.push_back(kind); }
    void SetMenuInputEnabled(bool enabled) override { input = enabled; }
    void SetReplayBusy(bool) override {}
    void ReturnToTabRow() override {}
    void LeaveToReplay(uint32_t) override {}
    int32_t CurrentTab() const override { return 2; }
    uint32_t PrepareViewing(bool) override { return 0; }
    void PlayEffect(uint32_t) override {}
    SaveMainBlock* MainRecord() override { return nullptr; }
    void WriteMainRecord() override {}
    std::vector<uint32_t> popups;
    bool input = true;
};

class GalleryPopupTest : public ::testing::Test {
protected:
    // A replay page listing one replay of the given version and favourite state.
    void MakeReplay(uint8_t version, bool favourite) {
        store_.header[4] = version;
        store_.header[12] = favourite ? 2 : 0;
        tab_ = std::make_unique<MydataKansyou_Replay_Tab>(memory_, store_, host_, view_);
        tab_->UpdateRequests();
        tab_->UpdateRequests();
        tab_->Enter(2);
        tab_->Focus();
        popup_ = std::make_unique<Popup>(view_, host_, tab_.get());
    }
    RecordingRecordsView view_;
    PopupHost host_;
    OneReplayStore store_;
    GalleryReplayMemory memory_;
    std::unique_ptr<MydataKansyou_Replay_Tab> tab_;
    std::unique_ptr<Popup> popup_;
};

TEST_F(GalleryPopupTest, EachKindOffersItsButtons) {
    struct Case {
        int32_t kind;
        int32_t firstCursor;
        std::vector<int32_t> buttons;
        const char* element;
        const char* key;
    };
    const Case cases[] = {
        {Popup::kMenu, Popup::kView, {Popup::kDelete, Popup::kView, Popup::kBack}, "sysf_popup_text", "mydata_kansyou_popup03"},
        {Popup::kDeleteQuestion, Popup::kNo, {Popup::kNo, Popup::kYes}, "sysf_popup_help02", "mydata_replaymenu_popup00"},
        {Popup::kDeleting, Popup::kNoButton, {}, "sysf_popup_help03", "replay_popup_delete"},
        {Popup::kDeleteAllQuestion, Popup::kNo, {Popup::kNo, Popup::kYes}, "sysf_popup_help02", "mydata_replay_alldelete"},
        {Popup::kFavouriteRefused, Popup::kOk, {Popup::kOk}, "sysf_popup_help04", "mydata_replay_favover"},
        {Popup::kFirstFavourite, Popup::kOk, {Popup::kOk}, "sysf_popup_help04", "mydata_replay_favfirst"},
    };
    MakeReplay(19, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        popup_->Enter(c.kind);
        EXPECT_EQ(popup_->GetCursor(), c.firstCursor);
        std::vector<int32_t> offered;
        for (int32_t b = 0; b < Popup::kButtonCount; ++b) {
            if (popup_->IsButtonOffered(b)) offered.push_back(b);
        }
        EXPECT_EQ(offered, c.buttons);
        EXPECT_EQ(Popup::GetPointerItemCount(c.kind), c.buttons.empty() ? 0 : static_cast<int32_t>(c.buttons.size()) + 2);
        EXPECT_EQ(view_.texts[c.element], c.key);
    }
}

TEST_F(GalleryPopupTest, LeftAndRightPassTheOfferedButtons) {
    MakeReplay(19, false);
    popup_->Enter(Popup::kMenu);
    std::vector<int32_t> seen;
    for (int i = 0; i < 3; ++i) {
        popup_->MoveCursor(+1);
        seen.push_back(popup_->GetCursor());
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{Popup::kDelete, Popup::kBack, Popup::kView}));
    popup_->MoveCursor(-1);
    EXPECT_EQ(popup_->GetCursor(), Popup::kBack);
    EXPECT_EQ(view_.texts["sysf_popup_help01"], "mydata_replaymenu_help02");

    popup_->Enter(Popup::kDeleteQuestion);
    popup_->MoveCursor(-1);
    EXPECT_EQ(popup_->GetCursor(), Popup::kYes);
    popup_->MoveCursor(-1);
    EXPECT_EQ(popup_->GetCursor(), Popup::kNo);
}

TEST_F(GalleryPopupTest, AFavouritesMenuNeverReachesDelete) {
    MakeReplay(19, true);
    popup_->Enter(Popup::kMenu);
    for (const int32_t direction : {+1, +1, -1, -1, -1}) {
        popup_->MoveCursor(direction);
        EXPECT_NE(popup_->GetCursor(), Popup::kDelete);
    }
    EXPECT_FALSE(popup_->SetCursor(Popup::kDelete)) << "no pointer hit on delete";
}

TEST_F(GalleryPopupTest, AReplayThatCannotBeViewedKeepsThePopupOpen) {
    MakeReplay(10, false);
    popup_->Enter(Popup::kMenu);
    EXPECT_FALSE(popup_->IsViewAllowed());
    EXPECT_EQ(view_.texts["sysf_popup_help01"], "mydata_replay_vererror");
    popup_->Decide();
    EXPECT_EQ(view_.cues.back(), "se_sys09_bubu");
    EXPECT_FALSE(popup_->Update());
    EXPECT_TRUE(popup_->IsOpen());
    EXPECT_EQ(tab_->GetPlay(), MydataKansyou_Replay_Tab::Play::kIdle);
}

TEST_F(GalleryPopupTest, AnswersAreActedOnWhenThePopupHasClosed) {
    struct Case {
        const char* name;
        int32_t kind;
        std::vector<int32_t> moves;
        bool cancel;
        std::vector<uint32_t> popups;
        MydataKansyou_Replay_Tab::Request request;
        MydataKansyou_Replay_Tab::Play play;
        bool input;
    };
    using Request = MydataKansyou_Replay_Tab::Request;
    using Play = MydataKansyou_Replay_Tab::Play;
    const Case cases[] = {
        {"menu cancel", Popup::kMenu, {}, true, {}, Request::kIdle, Play::kIdle, true},
        {"menu back", Popup::kMenu, {-1}, false, {}, Request::kIdle, Play::kIdle, true},
        {"menu view", Popup::kMenu, {}, false, {}, Request::kIdle, Play::kRequested, false},
        {"menu delete asks", Popup::kMenu, {+1}, false, {1}, Request::kIdle, Play::kIdle, true},
        {"delete no", Popup::kDeleteQuestion, {}, false, {}, Request::kIdle, Play::kIdle, true},
        {"delete cancel", Popup::kDeleteQuestion, {+1}, true, {}, Request::kIdle, Play::kIdle, true},
        {"delete yes", Popup::kDeleteQuestion, {+1}, false, {}, Request::kDeleteOne, Play::kIdle, false},
        {"delete all yes", Popup::kDeleteAllQuestion, {+1}, false, {}, Request::kDeleteAll, Play::kIdle, false},
        {"favourite notice", Popup::kFirstFavourite, {}, false, {}, Request::kIdle, Play::kIdle, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_ = PopupHost{};
        MakeReplay(19, false);
        popup_->Enter(c.kind);
        for (const int32_t move : c.moves) popup_->MoveCursor(move);
        if (c.cancel) popup_->Cancel();
        else popup_->Decide();
        EXPECT_TRUE(popup_->Update());
        EXPECT_FALSE(popup_->IsOpen());
        EXPECT_EQ(host_.popups, c.popups);
        EXPECT_EQ(tab_->GetRequest(), c.request);
        EXPECT_EQ(tab_->GetPlay(), c.play);
        EXPECT_EQ(host_.input, c.input);
    }
}

TEST_F(GalleryPopupTest, TheDeletingNoticeTakesNoInputAndClosesByItself) {
    MakeReplay(19, false);
    store_.busy = true;
    host_.input = false;
    popup_->Enter(Popup::kDeleting);
    popup_->Decide();
    popup_->Cancel();
    EXPECT_FALSE(popup_->SetCursor(Popup::kOk));
    EXPECT_FALSE(popup_->Update());
    EXPECT_TRUE(popup_->IsOpen());
    store_.busy = false;
    EXPECT_TRUE(popup_->Update());
    EXPECT_TRUE(host_.input) << "the menu takes input again";
}

}  // namespace
}  // namespace app::ui
