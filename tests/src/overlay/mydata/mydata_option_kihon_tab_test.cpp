// The options screen's basic settings tab: six switches of the main save record, the
// automatic difficulty's question before it is switched off and what saving it off clears,
// the voices' language in config.ini too, and the test vibration.
#include "src/overlay/mydata/mydata_option_kihon_tab.h"

#include <gtest/gtest.h>

#include <vector>

#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>

#include "src/game/state/save_blocks.h"
#include "src/system/game/game_locale.h"

namespace {

using app::ui::OptionScreenState;
using app::ui::OptionView;
using namespace app::ui::MydataOptionTab;
using KihonTab = MydataOption_KihonSettingTab;

class QuietKihonView final : public OptionView {
public:
    void SetText(const char*, const char*) override {}
    void SetLiteral(const char*, std::string_view) override {}
    void SetCastVisible(const char*, const char*, bool) override {}
    void SetLayerVisible(const char*, bool) override {}
    void Play(const char*, const char*) override {}
    void Cue(const char*) override {}
};

class KihonMemoryAudio final : public AudioSettings {
public:
    [[nodiscard]] Platform::AudioConfig Read() const override { return kept; }
    bool Write(const Platform::AudioConfig& config) override {
        kept = config;
        return true;
    }
    void Apply(uint32_t, float) override {}
    // What was kept when the sound settings were applied: they must be the saved ones.
    void ApplySavedSettings() override { applied.push_back(kept.JPAudio); }
    Platform::AudioConfig kept;
    std::vector<int32_t> applied;
};

int g_kihonWrites = 0;
bool g_kihonWriteWorks = true;
bool KihonWrite(SaveMainBlock*) {
    ++g_kihonWrites;
    return g_kihonWriteWorks;
}
int g_vibrations = 0;
void CountVibration() { ++g_vibrations; }

uint32_t Word(const SaveMainBlock& record, size_t offset) {
    uint32_t word = 0;
    std::memcpy(&word, record.options + offset, sizeof word);  // the test machine is little-endian
    return word;
}
void SetWord(SaveMainBlock* record, size_t offset, uint32_t word) { std::memcpy(record->options + offset, &word, sizeof word); }

constexpr size_t kFirstWord = 0;
constexpr size_t kThirdWord = 8;

class KihonTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_kihonWrites = 0;
        g_kihonWriteWorks = true;
        g_vibrations = 0;
        record_ = std::make_unique<SaveMainBlock>();
        std::memset(record_.get(), 0, sizeof(SaveMainBlock));
    }
    void Open() {
        tab_ = std::make_unique<KihonTab>(screen_, view_, record_.get(), audio_);
        tab_->SetRecordWriter(&KihonWrite);
        tab_->SetVibrationTest(&CountVibration);
        tab_->Enter();
        screen_.tabRow = false;
        tab_->Focus();
    }
    void Tap(int32_t row) {
        if (screen_.cursor != row) {
            ASSERT_TRUE(tab_->SetCursor(row));
        }
        tab_->Update(true, false);
        tab_->Update(false, false);
    }
    void Save() {
        ASSERT_TRUE(tab_->SetCursor(tab_->GetOkItem()));
        tab_->OnAction(0);
        ASSERT_EQ(screen_.popupRequest, app::ui::kPopupSaving);
        screen_.popupRequest = OptionScreenState::kNoPopup;
        EXPECT_TRUE(tab_->CommitValues());
    }

    OptionScreenState screen_;
    QuietKihonView view_;
    KihonMemoryAudio audio_;
    std::unique_ptr<SaveMainBlock> record_;
    std::unique_ptr<KihonTab> tab_;
};

// Each row from its bit: the switches set while on (value 0), the voices' bit set for English.
TEST_F(KihonTabTest, RowsReadTheirBitsAndASaveWritesOnlyThose) {
    // Bits 9 and 12 on, 10 and 11 off; the pad layout's bits 13 to 16 and the league's 12 to
    // 16 of the third word are someone else's.
    SetWord(record_.get(), kFirstWord, (1u << 9) | (1u << 12) | (0xFu << 13) | 0x2Au);
    SetWord(record_.get(), kThirdWord, (1u << 0) | (1u << 19) | (0x1Fu << 12));
    Open();
    const int32_t expected[KihonTab::kRowCount] = {0, 0, 1, 1, 0, 1};
    for (int32_t row = 0; row < KihonTab::kRowCount; ++row) EXPECT_EQ(tab_->GetRow(row).value, expected[row]) << row;

    Tap(KihonTab::kVibrationRow);  // off
    Tap(KihonTab::kFieldRow);      // on
    Tap(KihonTab::kVoiceRow);      // Japanese
    Save();
    EXPECT_EQ(Word(*record_, kFirstWord), (1u << 10) | (1u << 12) | (0xFu << 13) | 0x2Au);
    EXPECT_EQ(Word(*record_, kThirdWord), (1u << 0) | (0x1Fu << 12));
    EXPECT_EQ(g_kihonWrites, 1);
    EXPECT_EQ(audio_.kept.JPAudio, 1) << "config.ini keeps the voices' language too";
}

// Switching the adjustment off asks first: no keeps it on, yes takes the step. Switching it
// on asks nothing.
TEST_F(KihonTabTest, SwitchingTheAdjustmentOffAsksFirst) {
    SetWord(record_.get(), kThirdWord, 1u);
    Open();
    ASSERT_EQ(tab_->GetRow(KihonTab::kAutoDifficultyRow).value, KihonTab::kOnValue);
    Tap(KihonTab::kAutoDifficultyRow);
    EXPECT_EQ(screen_.popupRequest, app::ui::kPopupConfirmValue);
    EXPECT_EQ(tab_->GetRow(KihonTab::kAutoDifficultyRow).value, KihonTab::kOnValue) << "nothing before the answer";
    EXPECT_FALSE(screen_.unsavedChanges);

    screen_.popupRequest = OptionScreenState::kNoPopup;
    tab_->OnConfirmAnswer(app::ui::kPopupConfirmValue, false);
    tab_->Update(false, false);
    EXPECT_EQ(tab_->GetRow(KihonTab::kAutoDifficultyRow).value, KihonTab::kOnValue) << "no keeps it on";

    Tap(KihonTab::kAutoDifficultyRow);
    ASSERT_EQ(screen_.popupRequest, app::ui::kPopupConfirmValue);
    screen_.popupRequest = OptionScreenState::kNoPopup;
    tab_->OnConfirmAnswer(app::ui::kPopupConfirmValue, true);
    tab_->Update(false, false);
    EXPECT_EQ(tab_->GetRow(KihonTab::kAutoDifficultyRow).value, KihonTab::kOffValue);
    EXPECT_TRUE(screen_.unsavedChanges);

    Tap(KihonTab::kAutoDifficultyRow);  // back on
    EXPECT_EQ(screen_.popupRequest, OptionScreenState::kNoPopup);
    EXPECT_EQ(tab_->GetRow(KihonTab::kAutoDifficultyRow).value, KihonTab::kOnValue);
}

// Saved off, the story's adjusted results are cleared, at every save, also when it was off
// already; saved on, they stay.
TEST_F(KihonTabTest, SavingTheAdjustmentOffClearsTheStorysAdjustedResultsEveryTime) {
    const auto fillStory = [this] {
        for (AdventureStageProgress& stage : record_->stages) {
            stage.flags = 0xFFFF;
            std::memset(stage.rest, 0xAB, sizeof stage.rest);
        }
        std::memset(record_->unused2824 + (KihonTab::kAdjustValueByte - offsetof(SaveMainBlock, unused2824)), 0x11, 4);
    };
    struct Case {
        bool storedOn;
        bool cleared;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SetUp();
        SetWord(record_.get(), kThirdWord, c.storedOn ? 1u : 0u);
        fillStory();
        Open();
        Tap(KihonTab::kReplayRow);  // any change, so that OK saves
        Save();
        const AdventureStageProgress& last = record_->stages[SaveMainBlock::kStageCount - 1];
        const uint8_t* adjust = reinterpret_cast<const uint8_t*>(record_.get()) + KihonTab::kAdjustValueByte;
        if (c.cleared) {
            EXPECT_EQ(last.flags, 0xFFFF & ~((1u << 3) | (1u << 4)));
            EXPECT_EQ(last.rest[4], 0xAB) << "byte 7 stays";
            for (int i = 5; i < 11; ++i) EXPECT_EQ(last.rest[i], 0) << i;
            EXPECT_EQ(last.rest[11], 0xAB) << "byte 14 stays";
            EXPECT_EQ(adjust[0], 0);
            EXPECT_EQ(adjust[3], 0);
        } else {
            EXPECT_EQ(last.flags, 0xFFFF);
            EXPECT_EQ(last.rest[5], 0xAB);
            EXPECT_EQ(adjust[0], 0x11);
        }
    }
}

// A record that cannot be written keeps every byte it had; the commit says so.
TEST_F(KihonTabTest, AFailedWriteKeepsTheRecordAsItWas) {
    for (AdventureStageProgress& stage : record_->stages) stage.flags = 0xFFFF;
    Open();
    const SaveMainBlock before = *record_;
    Tap(KihonTab::kReplayRow);
    ASSERT_TRUE(tab_->SetCursor(tab_->GetOkItem()));
    tab_->OnAction(0);
    g_kihonWriteWorks = false;
    EXPECT_FALSE(tab_->CommitValues());
    EXPECT_EQ(std::memcmp(&before, record_.get(), sizeof before), 0);
    EXPECT_TRUE(screen_.saveFailed);
}

// A save puts the chosen voices' language into effect at once, after both the record and
// config.ini hold it; a save that could not be written applies nothing.
TEST_F(KihonTabTest, ASavedVoiceLanguageTakesEffectAtOnce) {
    Open();
    Tap(KihonTab::kVoiceRow);  // English
    Save();
    ASSERT_EQ(audio_.applied.size(), 1u);
    EXPECT_EQ(audio_.applied[0], 0) << "applied once config.ini keeps English voices";
    EXPECT_NE(Word(*record_, kThirdWord) & (1u << 19), 0u);

    Tap(KihonTab::kVoiceRow);  // Japanese
    ASSERT_TRUE(tab_->SetCursor(tab_->GetOkItem()));
    tab_->OnAction(0);
    g_kihonWriteWorks = false;
    EXPECT_FALSE(tab_->CommitValues());
    EXPECT_EQ(audio_.applied.size(), 1u) << "nothing was saved, so nothing changes";
}

TEST_F(KihonTabTest, TurningVibrationOnPlaysATestVibrationAndOffDoesNot) {
    SetWord(record_.get(), kFirstWord, 1u << 9);
    Open();
    Tap(KihonTab::kVibrationRow);  // off
    EXPECT_EQ(g_vibrations, 0);
    Tap(KihonTab::kVibrationRow);  // on
    EXPECT_EQ(g_vibrations, 1);
}

// Without a stored choice the voices are Japanese in Japan and English elsewhere.
TEST_F(KihonTabTest, TheVoicesStartInTheRegionsLanguage) {
    app::game::GameLocale& locale = app::game::GameLocale::GetInstance();
    for (const auto& [code, voice] : {std::pair{"ja", 0}, std::pair{"en", 1}, std::pair{"fr", 1}}) {
        ASSERT_TRUE(locale.SetLanguageCode(code));
        tab_ = std::make_unique<KihonTab>(screen_, view_, nullptr, audio_);
        tab_->Enter();
        EXPECT_EQ(tab_->GetRow(KihonTab::kVoiceRow).value, voice) << code;
    }
    locale.Reset();
}

}  // namespace
