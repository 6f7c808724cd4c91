#include "src/app/play_record_saver.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

#include "src/game/save_data.h"
#include "src/game/state/game_state.h"
#include "src/game/state/match_records.h"
#include "src/game/state/save_blocks.h"
#include "src/overlay/system/platform_startup_save.h"
#include "src/system/save/data_bin.h"
#include "src/system/save/ext_save_data_utility.h"
#include "src/system/save/storage.h"
#include "src/system/trophy_system.h"
#include "tests/support/temp_directory.h"

namespace {

using Outcome = app::PlayRecordSaver::Outcome;

constexpr uint64_t kUser = 1;
constexpr int32_t kVersusKind = 1;
// The games-played byte of game kind 1 in the play records.
constexpr uint32_t kVersusPlayedByte = TrophySystem::kGamesPlayed;
constexpr uint16_t kComputerControl = 0x08;
constexpr uint16_t kWinnerBit = 0x4000;
constexpr uint32_t kBlobsErasedInMatch = 40;
constexpr uint16_t kKeptRating = 1500;

bool AnswerYes(const char*, uint32_t, void*) { return true; }

// As a running match has it: its own copy of the program's record, which it counts into and
// which goes with it.
class MatchOwnRecord {
public:
    MatchOwnRecord() : record_(std::make_unique<GameState>()) {
        record_->CopyFrom(GameState::Process());
        GameState::SetThreadRecord(record_.get());
    }
    ~MatchOwnRecord() { GameState::SetThreadRecord(nullptr); }
    MatchOwnRecord(const MatchOwnRecord&) = delete;
    MatchOwnRecord& operator=(const MatchOwnRecord&) = delete;

private:
    std::unique_ptr<GameState> record_;
};

uint32_t ReadWord(const uint8_t* bytes) {
    uint32_t value = 0;
    for (uint32_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return value;
}

// A person against a computer in a versus match, the computer winning; the person erased
// some blobs.
class PlayRecordSaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.IsValid());
        Storage::SetSaveFolder(folder_.Path());
        Storage::SetError(Storage::kErrorNone);
        ASSERT_EQ(Restart().finish, SaveStartup::Finish::kCreated);
        TrophySystem::Create();
        state_.matchSettings = {};
        state_.matchSettings.playContext = 2;
        state_.matchSettings.gameKind = kVersusKind;
        state_.matchSettings.playerCount = 2;
        for (GameState::PlayerSetup& setup : state_.playerSetups) setup.control = 0;
        state_.playerSetups[1].control = kComputerControl | kWinnerBit;
        std::memset(totals_, 0, sizeof(totals_));
        totals_[0] = static_cast<uint8_t>(kBlobsErasedInMatch);
    }
    void TearDown() override {
        GameState::SetThreadRecord(nullptr);
        DataBin::SetRangeWriter(nullptr);
        TrophySystem::Destroy();
        DataBin::ResetOpenResult();
        ExtSaveDataUtility::SetSaveBuffer(nullptr, 0);
        Storage::SetSaveFolder("");
    }

    // The program's start: the records in memory are forgotten and read from the file.
    SaveStartup::Result Restart() {
        std::memset(GetPlayStatistics(), 0, TrophySystem::kRecordSize);
        SaveData::ClearUsers();
        return SaveStartup::Run(kUser, AnswerYes, nullptr);
    }

    void Play(app::PlayRecordSaver& saver, bool quit) {
        MatchRecorder* recorder = saver.GetRecorder();
        recorder->OnMatchStart(state_);
        recorder->OnSessionsBegin();
        recorder->OnMatchResult(state_, quit, {{totals_, nullptr, nullptr, nullptr}});
    }

    static uint32_t VersusPlayed() { return GetPlayStatistics()[kVersusPlayedByte]; }
    static uint32_t BlobsErased() { return ReadWord(GetPlayStatistics() + TrophySystem::kBlobsErased); }

    test_support::TempDirectory folder_{"fallblock-play-records-"};
    GameState state_{};
    // The seat's match totals: u32 counters, blobs erased first.
    uint8_t totals_[84] = {};
};

TEST_F(PlayRecordSaverTest, AFinishedMatchIsWrittenOnceAndReadBackAtTheNextStart) {
    {
        app::PlayRecordSaver saver;
        uint32_t writes = 0;
        {
            const MatchOwnRecord match;
            EXPECT_EQ(saver.SaveChanged(), Outcome::kUnchanged);
            Play(saver, false);
            EXPECT_EQ(VersusPlayed(), 1u);
            writes = DataBin::GetWriteCount();
            EXPECT_EQ(saver.SaveChanged(), Outcome::kSaved);
            EXPECT_EQ(DataBin::GetWriteCount(), writes + 1);
            EXPECT_EQ(saver.SaveChanged(), Outcome::kUnchanged);
        }
        // The match and its record are gone; the program's record holds what it counted, and
        // nothing more is written at the match's end.
        EXPECT_EQ(VersusPlayed(), 1u);
        EXPECT_EQ(BlobsErased(), kBlobsErasedInMatch);
        EXPECT_EQ(saver.SaveChanged(true), Outcome::kUnchanged);
        EXPECT_EQ(DataBin::GetWriteCount(), writes + 1);
    }
    const SaveStartup::Result restarted = Restart();
    EXPECT_EQ(restarted.finish, SaveStartup::Finish::kAccepted);
    EXPECT_TRUE(restarted.messages.empty());
    EXPECT_EQ(VersusPlayed(), 1u);
    EXPECT_EQ(BlobsErased(), kBlobsErasedInMatch);

    // Two more matches in the same run each add to what the ones before left.
    for (uint32_t played = 2; played <= 3; ++played) {
        app::PlayRecordSaver saver;
        const MatchOwnRecord match;
        Play(saver, false);
        EXPECT_EQ(saver.SaveChanged(), Outcome::kSaved);
    }
    ASSERT_EQ(Restart().finish, SaveStartup::Finish::kAccepted);
    EXPECT_EQ(VersusPlayed(), 3u);
    EXPECT_EQ(BlobsErased(), 3 * kBlobsErasedInMatch);
}

TEST_F(PlayRecordSaverTest, AQuitMatchCountsNothingAndWritesNothing) {
    const std::string before = folder_.Read("data.bin");
    app::PlayRecordSaver saver;
    {
        const MatchOwnRecord match;
        Play(saver, true);
        EXPECT_EQ(VersusPlayed(), 0u);
        EXPECT_EQ(BlobsErased(), 0u);
        EXPECT_EQ(saver.SaveChanged(), Outcome::kUnchanged);
    }
    EXPECT_EQ(saver.SaveChanged(true), Outcome::kUnchanged);
    EXPECT_EQ(folder_.Read("data.bin"), before);
}

// A write that fails is said once, not every frame, and the records stay to be written: the
// match's end tries again, after the match and its record have gone.
TEST_F(PlayRecordSaverTest, AFailedWriteIsSaidOnceAndTriedAgainAtTheEnd) {
    app::PlayRecordSaver saver;
    {
        const MatchOwnRecord match;
        Play(saver, false);
        DataBin::SetRangeWriter([](std::span<const Storage::Range>) { return false; });
        EXPECT_EQ(saver.SaveChanged(), Outcome::kFailed);
        EXPECT_FALSE(saver.GetError().empty());
        EXPECT_EQ(saver.SaveChanged(), Outcome::kUnchanged);
    }
    EXPECT_EQ(saver.SaveChanged(true), Outcome::kUnchanged);
    DataBin::SetRangeWriter(nullptr);
    EXPECT_EQ(saver.SaveChanged(true), Outcome::kSaved);
    EXPECT_TRUE(saver.GetError().empty());
    ASSERT_EQ(Restart().finish, SaveStartup::Finish::kAccepted);
    EXPECT_EQ(VersusPlayed(), 1u);
}

// A damaged block of records is told at the next start and takes its defaults; the other
// blocks and the replays in the file keep what they held, and the next match writes whole
// records again.
TEST_F(PlayRecordSaverTest, DamagedRecordsAreReportedAndLoseNothingElse) {
    {
        app::PlayRecordSaver saver;
        const MatchOwnRecord match;
        Play(saver, false);
        ASSERT_EQ(saver.SaveChanged(), Outcome::kSaved);
    }
    GetPrimarySaveSecond()->leagues[0].rating = kKeptRating;
    ASSERT_EQ(SaveData::WriteBlock(1, GetPrimarySaveSecond(), SaveData::kBlocks[1].size, true), SaveData::kOk);
    std::string file = folder_.Read("data.bin");
    const std::string replays = "a replay's bytes";
    file.replace(SaveData::kReplayStoreOffset, replays.size(), replays);
    file[SaveData::kBlocks[0].offset + offsetof(SaveMainBlock, playStatistics) + kVersusPlayedByte] ^= 0x10;
    folder_.Write("data.bin", file);

    const SaveStartup::Result restarted = Restart();
    EXPECT_EQ(restarted.finish, SaveStartup::Finish::kAccepted);
    EXPECT_EQ(restarted.load.status[0], SaveStartup::BlockStatus::kDamaged);
    ASSERT_FALSE(restarted.messages.empty());
    EXPECT_NE(restarted.messages[0].find("the main block is damaged"), std::string::npos) << restarted.messages[0];
    for (const std::string& message : restarted.messages) EXPECT_EQ(message.find("network"), std::string::npos) << message;
    EXPECT_EQ(VersusPlayed(), 0u);
    EXPECT_EQ(GetPrimarySaveSecond()->leagues[0].rating, kKeptRating);
    EXPECT_EQ(folder_.Read("data.bin").substr(SaveData::kReplayStoreOffset, replays.size()), replays);

    {
        app::PlayRecordSaver saver;
        const MatchOwnRecord match;
        Play(saver, false);
        ASSERT_EQ(saver.SaveChanged(), Outcome::kSaved);
    }
    const std::string written = folder_.Read("data.bin");
    uint32_t sequence = 0;
    EXPECT_EQ(SaveData::CheckBlock(0, reinterpret_cast<const uint8_t*>(written.data()) + SaveData::kBlocks[0].offset,
                                   SaveData::kBlocks[0].size, &sequence),
              SaveData::kOk);
    EXPECT_EQ(written.substr(SaveData::kReplayStoreOffset, replays.size()), replays);
    ASSERT_EQ(Restart().finish, SaveStartup::Finish::kAccepted);
    EXPECT_EQ(VersusPlayed(), 1u);
}

}  // namespace
