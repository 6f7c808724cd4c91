// The options screen's league tab: five rule switches kept as bits 12 to 16 of the main save
// record's third option word (set while the rule is off), at least one of them on.
#include "src/overlay/mydata/mydata_option_league_tab.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "src/game/state/save_blocks.h"

namespace {

using app::ui::OptionScreenState;
using app::ui::OptionView;
using namespace app::ui::MydataOptionTab;
using LeagueTab = MydataOption_LeagueSettingTab;

class LeagueSwitchView final : public OptionView {
public:
    void SetText(const char* element, const char* key) override { texts[element] = key; }
    void SetLiteral(const char*, std::string_view) override {}
    void SetCastVisible(const char*, const char*, bool) override {}
    void SetLayerVisible(const char*, bool) override {}
    void Play(const char*, const char*) override {}
    void Cue(const char*) override {}
    std::map<std::string, std::string> texts;
};

int g_leagueWrites = 0;
bool g_leagueWritable = true;
bool CountLeagueWrite(SaveMainBlock*) {
    ++g_leagueWrites;
    return g_leagueWritable;
}

void StoreLeagueRuleWord(SaveMainBlock* record, uint32_t word) {
    for (int i = 0; i < 4; ++i) record->options[8 + i] = static_cast<uint8_t>(word >> (8 * i));
}

class LeagueTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_leagueWrites = 0;
        g_leagueWritable = true;
        tab_.SetRecordWriter(&CountLeagueWrite);
    }
    void Open() {
        tab_.Enter();
        screen_.tabRow = false;
        tab_.Focus();
    }
    // Right on a row, released in the next frame.
    void Toggle(int32_t row) {
        ASSERT_TRUE(tab_.SetCursor(row));
        tab_.Update(true, false);
        tab_.Update(false, false);
    }
    OptionScreenState screen_;
    LeagueSwitchView view_;
    SaveMainBlock record_{};
    LeagueTab tab_{screen_, view_, &record_};
};

TEST_F(LeagueTabTest, TheSwitchesShowTheStoredBitsInverted) {
    StoreLeagueRuleWord(&record_, (1u << 13) | (1u << 16));
    Open();
    const int32_t expected[LeagueTab::kRuleCount] = {0, 1, 0, 0, 1};
    for (int32_t row = 0; row < LeagueTab::kRuleCount; ++row) {
        EXPECT_EQ(tab_.GetRow(row).value, expected[row]) << row;
        EXPECT_EQ(view_.texts["sysf_switch_League_" + std::to_string(row)], expected[row] == 0 ? "mydata_on" : "mydata_off");
    }
}

// Switching the last rule off sets the error at once, and OK then says so instead of saving;
// any rule back on clears it.
TEST_F(LeagueTabTest, TheLastRuleOffIsAnErrorUntilOneIsOnAgain) {
    StoreLeagueRuleWord(&record_, 0xFu << 12);
    Open();
    EXPECT_FALSE(screen_.leagueError) << "a stored word with rules off shows no error before a change";
    Toggle(4);
    EXPECT_TRUE(screen_.leagueError);
    ASSERT_TRUE(tab_.SetCursor(tab_.GetOkItem()));
    tab_.OnAction(0);
    EXPECT_EQ(screen_.popupRequest, app::ui::kPopupLeagueError);
    EXPECT_EQ(g_leagueWrites, 0);
    screen_.popupRequest = OptionScreenState::kNoPopup;
    Toggle(2);
    EXPECT_FALSE(screen_.leagueError);
    ASSERT_TRUE(tab_.SetCursor(tab_.GetOkItem()));
    tab_.OnAction(0);
    EXPECT_EQ(screen_.popupRequest, app::ui::kPopupSaving);
}

// The save changes the five rule bits only; a write that fails keeps the old word.
TEST_F(LeagueTabTest, SavingKeepsEveryOtherBitOfTheWord) {
    constexpr uint32_t kOtherBits = (1u << 17) | (1u << 19) | (1u << 11) | 0x5u;
    StoreLeagueRuleWord(&record_, kOtherBits | (1u << 12));
    Open();
    Toggle(0);
    Toggle(3);
    EXPECT_TRUE(tab_.CommitValues());
    EXPECT_EQ(g_leagueWrites, 1);
    EXPECT_EQ(LeagueTab::ReadRuleWord(record_), kOtherBits | (1u << 15));

    Toggle(1);
    g_leagueWritable = false;
    EXPECT_FALSE(tab_.CommitValues());
    EXPECT_TRUE(screen_.saveFailed);
    EXPECT_EQ(LeagueTab::ReadRuleWord(record_), kOtherBits | (1u << 15)) << "the record keeps the stored word";
}

}  // namespace
