#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/game/match/main/main_services.h"
#include "src/game/match/replay/packed_action_log.h"
#include "src/game/match/replay/replay_image_check.h"
#include "src/game/match/replay/replay_player.h"
#include "src/game/match/replay/replay_record.h"
#include "src/system/save/ext_save_data_utility.h"

namespace Gumo::Replay {
namespace {

// A match the replay talks to, driven by hand.
class FakeMatch : public MatchLink {
public:
    FakeMatch() { SetCurrent(this); }
    ~FakeMatch() override { SetCurrent(nullptr); }
    uint16_t GetWinsPerSet() const override { return wins; }
    void SetWinsPerSet(uint16_t w) override { wins = w; }
    uint16_t GetSetCount(uint32_t seat) const override { return sets[seat & 3]; }
    void SetSetCount(uint32_t seat, uint16_t s) override { sets[seat & 3] = s; }
    void SetSpeed(float s) override { speed = s; }
    float GetSpeed() const override { return speed; }
    uint32_t GetSeed() const override { return 0; }
    uint32_t GetFrameCount() const override { return frames; }
    void RetireComputersNow() override { ++retired; }
    bool IsPlaying() const override { return playing; }
    bool IsFinished() const override { return !playing; }
    bool GetSeatFrame(uint32_t, uint32_t* f) const override {
        *f = frames;
        return true;
    }
    SeatFacts GetSeatFacts(uint32_t) const override { return facts; }
    void SetSeekSilence(bool s) override { silent = s; }

    uint16_t wins = 2;
    uint16_t sets[4] = {1, 0, 0, 0};
    float speed = 1.0f;
    uint32_t frames = 0;
    int retired = 0;
    bool playing = true;
    bool silent = false;
    SeatFacts facts;
};

class ReplayRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::Reset();
        GameState::MatchSettings settings = GameState::Get().matchSettings;
        settings.playContext = 1;
        settings.gameKind = 11;
        settings.playerCount = 2;
        settings.link = 0;
        settings.localPlayerIndex = 0;
        SetMatchSettings(&settings);
        const char16_t name[] = u"ALICE";
        uint32_t seat = 0;
        SetPlayerName(&seat, name, 5);
        seat = 1;
        GameState::PlayerSetup* com = GetPlayerSetup(&seat);
        com->control = static_cast<uint16_t>((com->control & ~0x78u) | (3u << 3));
    }

    // Records one game: per seat a list of frames.
    std::unique_ptr<Record> RecordGames(const std::vector<std::vector<std::vector<uint8_t>>>& games) {
        auto record = std::make_unique<Record>(nullptr);
        RecordInto(record.get(), games);
        return record;
    }

    // Records a match into a recorder that may have recorded one before.
    void RecordInto(Record* record, const std::vector<std::vector<std::vector<uint8_t>>>& games) {
        record->SetFixedStamp(ReplayStamp{1234, 77, 2026, 5, 6, 7, 8, 10});
        record->WriteHeader();
        uint32_t seed = 100;
        for (const auto& game : games) {
            record->BeginGame();
            record->SetGameSeed(seed++);
            size_t longest = 0;
            for (const auto& frames : game) longest = std::max(longest, frames.size());
            for (size_t f = 0; f < longest; ++f) {
                for (uint32_t p = 0; p < game.size(); ++p) {
                    if (f < game[p].size()) record->AddOperation(p, game[p][f]);
                }
            }
            match.frames = static_cast<uint32_t>(longest);
            record->EndGame();
        }
        record->WritePlayerSummaries();
    }

    std::span<const uint8_t> Bytes(const Record& record) {
        return {reinterpret_cast<const uint8_t*>(record.GetImage()), sizeof(Image)};
    }

    FakeMatch match;
};

TEST_F(ReplayRecordTest, IdleSeatStoresRunsAndHeaderCarriesMagicAndVersion) {
    auto record = RecordGames({{std::vector<uint8_t>(300, 0), {1, 2, 4, 8}}});
    const Image& image = *record->GetImage();
    EXPECT_EQ(std::memcmp(image.header.magic, "QREP", 4), 0);
    EXPECT_EQ(image.header.version, 19);
    EXPECT_EQ(image.header.playerCount, 2);
    EXPECT_EQ(image.header.gameKind, 11);
    EXPECT_EQ(image.header.gameCount.Get(), 1);
    EXPECT_EQ(image.header.winsPerSet.Get(), 2);
    const std::span<const uint8_t> idle = GetStream(image, 0, 0);
    EXPECT_EQ(std::vector<uint8_t>(idle.begin(), idle.end()), (std::vector<uint8_t>{0x80, 255, 0x80, 43}));
    const std::span<const uint8_t> busy = GetStream(image, 0, 1);
    EXPECT_EQ(std::vector<uint8_t>(busy.begin(), busy.end()), (std::vector<uint8_t>{1, 2, 4, 8}));
    // The first stream begins right after the game records.
    EXPECT_EQ(GetGameRecord(image, 0)->streamOffset[0].Get(), kGameRecordSize);
    EXPECT_EQ(GetGameRecord(image, 0)->seed.Get(), 100u);
    EXPECT_EQ(GetGameRecord(image, 0)->frameCount.Get(), 300u);
    EXPECT_EQ(image.header.finalClock.Get(), 1234u);
    EXPECT_EQ(image.header.createdYear.Get(), 26);
    EXPECT_TRUE(CheckImage(Bytes(*record)).IsValid());
}

TEST_F(ReplayRecordTest, PlayerReturnsEveryRecordedFrameThenZero) {
    std::vector<uint8_t> a, b;
    for (int f = 0; f < 900; ++f) {
        a.push_back(static_cast<uint8_t>((f / 7) % 3 == 0 ? 0x01 : 0x20));
        b.push_back(static_cast<uint8_t>(f % 5 == 0 ? 0x04 : 0));
    }
    std::vector<uint8_t> second(40, 0x08);
    auto record = RecordGames({{a, b}, {second, {}}});
    ASSERT_EQ(record->GetImage()->header.gameCount.Get(), 2);

    Player player(nullptr);
    ASSERT_TRUE(player.Load(Bytes(*record))) << player.GetLoadError();
    EXPECT_EQ(GameState::Get().matchSettings.link, 3);
    EXPECT_EQ(GameState::Get().matchSettings.gameKind, 11);
    uint32_t seat = 0;
    EXPECT_EQ(GetPlayerSetup(&seat)->name[0], u'A');
    EXPECT_EQ(match.sets[0], 1);

    player.StartPlayback();
    player.BeginGame();
    EXPECT_EQ(player.GetGameSeed(), 100u);
    for (size_t f = 0; f < a.size(); ++f) {
        ASSERT_EQ(player.GetOperation(0), a[f]) << f;
        ASSERT_EQ(player.GetOperation(1), b[f]) << f;
    }
    EXPECT_EQ(player.GetOperation(0), 0);
    EXPECT_TRUE(player.IsStreamFinished(0));
    player.NextGame();
    player.BeginGame();
    EXPECT_EQ(player.GetGameSeed(), 101u);
    EXPECT_FALSE(player.IsStreamFinished(1)) << "an empty stream is finished once read";
    EXPECT_EQ(player.GetOperation(1), 0);
    EXPECT_TRUE(player.IsStreamFinished(1));
    for (uint8_t op : second) ASSERT_EQ(player.GetOperation(0), op);
    player.NextGame();
    EXPECT_TRUE(player.IsReplayFinished());
}

TEST_F(ReplayRecordTest, AMatchRecordedAfterALongerOneLeavesNothingOfItInTheImage) {
    const std::vector<std::vector<std::vector<uint8_t>>> longMatch = {
        {std::vector<uint8_t>(900, 3), {1, 2, 3, 4, 5, 6, 7}},
        {{5, 5, 6, 6, 7}, std::vector<uint8_t>(700, 2)},
        {{1, 3, 5, 7, 9, 11}, {2, 4, 6, 8, 10, 12}}};
    const std::vector<std::vector<std::vector<uint8_t>>> shortMatch = {{{4, 4, 4}, {9}}};
    auto reused = std::make_unique<Record>(nullptr);
    RecordInto(reused.get(), longMatch);
    ASSERT_TRUE(reused->HasImage());
    RecordInto(reused.get(), shortMatch);
    ASSERT_TRUE(reused->HasImage());
    auto fresh = RecordGames(shortMatch);
    const std::span<const uint8_t> again = Bytes(*reused);
    const std::span<const uint8_t> once = Bytes(*fresh);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), once.begin(), once.end()));
    EXPECT_EQ(reused->GetImage()->header.gameCount.Get(), 1u);
}

TEST_F(ReplayRecordTest, ActionLogRoundTripsThroughTheImage) {
    auto record = std::make_unique<Record>(nullptr);
    record->SetFixedStamp({});
    record->WriteHeader();
    record->BeginGame();
    ActionRecord chain{};
    chain.kind = 9;
    chain.playerIndex = 1;
    chain.frame = 400;
    chain.controlStartFrame = 384;
    chain.value = 20000;  // capped at 16,383
    chain.chainLength = 5;
    record->AddActionLog(chain);
    chain.frame = 500;
    record->AddActionLog(chain);
    record->AddOperation(0, 0);
    record->EndGame();
    record->WritePlayerSummaries();

    Player player(nullptr);
    ASSERT_TRUE(player.Load({reinterpret_cast<const uint8_t*>(record->GetImage()), sizeof(Image)}));
    player.StartPlayback();
    player.BeginGame();
    ASSERT_EQ(player.GetActionLogCount(), 2u);
    ActionRecord out{};
    uint32_t offset = 0;
    ASSERT_TRUE(player.GetActionLog(0, &out, &offset));
    EXPECT_EQ(out.kind, 9);
    EXPECT_EQ(out.playerIndex, 1);
    EXPECT_EQ(out.value, 16383u);
    EXPECT_EQ(out.chainLength, 5u);
    EXPECT_EQ(offset, 400u);
    ASSERT_TRUE(player.GetActionLog(1, &out, &offset));
    EXPECT_EQ(offset, 100u);
    EXPECT_FALSE(player.GetActionLog(2, &out, &offset));
}

TEST_F(ReplayRecordTest, FullBlockStopsRecordingButKeepsWhatWasRecorded) {
    auto record = std::make_unique<Record>(nullptr);
    record->SetFixedStamp({});
    record->WriteHeader();
    record->BeginGame();
    uint32_t frames = 0;
    // Every frame differs from the last, so every frame takes one byte.
    while (record->IsRecording() && frames < 200000) {
        record->AddOperation(0, static_cast<uint8_t>(frames & 1));
        ++frames;
    }
    EXPECT_TRUE(record->IsFull());
    EXPECT_GT(frames, 100000u);
    record->EndGame();  // recording has stopped; the game is not counted
    EXPECT_EQ(record->GetGameCount(), 0u);
}

TEST_F(ReplayRecordTest, LoadRefusesDamagedImagesWithAReason) {
    auto record = RecordGames({{{1, 2, 3}, {0, 0}}});
    std::vector<uint8_t> bytes(Bytes(*record).begin(), Bytes(*record).end());
    struct Damage {
        const char* name;
        size_t at;
        uint8_t value;
    } cases[] = {
        {"magic", 0, 'X'},
        {"player count", 7, 9},
        {"game kind", 6, 200},
        {"game count", 20, 0},
        {"stream length", sizeof(Header) + offsetof(Body, dataArea) + 48 + 3, 0x7F},
    };
    for (const Damage& d : cases) {
        std::vector<uint8_t> damaged = bytes;
        damaged[d.at] = d.value;
        Player player(nullptr);
        EXPECT_FALSE(player.Load(damaged)) << d.name;
        EXPECT_FALSE(player.GetLoadError().empty()) << d.name;
        EXPECT_FALSE(player.IsLoaded());
    }
    Player player(nullptr);
    EXPECT_FALSE(player.Load(std::span<const uint8_t>(bytes).first(100)));
}

// A seat summary out of range is refused with its name before anything of the image reaches
// the seats' setups, the match settings or the match's set counts.
TEST_F(ReplayRecordTest, LoadRefusesSeatValuesOutOfRangeBeforeTheyReachTheMatch) {
    auto record = RecordGames({{{1, 2, 3}, {0, 0}}});
    std::vector<uint8_t> bytes(Bytes(*record).begin(), Bytes(*record).end());
    auto& image = *reinterpret_cast<Image*>(bytes.data());
    image.body.summaries[1].team = 12;
    image.body.summaries[1].setsWon.Set(9);
    uint32_t seat = 1;
    const GameState::PlayerSetup before = *GetPlayerSetup(&seat);
    const GameState::MatchSettings settingsBefore = GameState::Get().matchSettings;
    Player player(nullptr);
    EXPECT_FALSE(player.Load(bytes));
    EXPECT_EQ(player.GetLoadError(), "replay player 1 summary: team is 12, expected 0 to 4");
    EXPECT_EQ(std::memcmp(GetPlayerSetup(&seat), &before, sizeof(before)), 0);
    EXPECT_EQ(GameState::Get().matchSettings.link, settingsBefore.link);
    EXPECT_EQ(match.sets[1], 0);
}

TEST_F(ReplayRecordTest, StopFrameRetiresComputersOnce) {
    auto record = std::make_unique<Record>(nullptr);
    record->SetFixedStamp({});
    record->WriteHeader();
    record->BeginGame();
    record->SetOwnerValue(30);
    record->AddOperation(0, 1);
    record->EndGame();
    record->WritePlayerSummaries();
    Player player(nullptr);
    ASSERT_TRUE(player.Load({reinterpret_cast<const uint8_t*>(record->GetImage()), sizeof(Image)}));
    player.StartPlayback();
    player.BeginGame();
    player.CheckStopFrame(29);
    EXPECT_EQ(match.retired, 0);
    player.CheckStopFrame(30);
    player.CheckStopFrame(31);
    EXPECT_EQ(match.retired, 1);
}

// A human player's two end flags mark the replay: nearly full (a mode's far comeback) as tag
// 6, crowded (a comeback from half behind) as tag 8.
TEST_F(ReplayRecordTest, AHumanPlayersEndFlagsTagTheReplay) {
    struct Case {
        bool crowded, nearlyFull, hasBrain, finished;
        uint8_t tag;
    };
    const Case cases[] = {
        {true, false, false, true, 8},  {false, true, false, true, 6}, {true, true, false, true, 6},
        {false, true, true, true, 0},   {false, true, false, false, 0}, {false, false, false, true, 0},
    };
    for (const Case& c : cases) {
        match.facts = SeatFacts{};
        match.facts.present = true;
        match.facts.finished = c.finished;
        match.facts.hasBrain = c.hasBrain;
        match.facts.crowded = c.crowded;
        match.facts.nearlyFull = c.nearlyFull;
        auto record = std::make_unique<Record>(nullptr);
        record->SetFixedStamp({});
        record->WriteHeader();
        record->BeginGame();
        record->AddOperation(0, 1);
        record->EndGame();
        record->NoteResultFlags();
        record->WritePlayerSummaries();
        EXPECT_EQ(record->GetImage()->header.tags[0], c.tag)
            << c.crowded << c.nearlyFull << " brain " << c.hasBrain << " finished " << c.finished;
    }
}

class PlaybackControlTest : public ReplayRecordTest {
protected:
    void SetUp() override {
        ReplayRecordTest::SetUp();
        record = RecordGames({{std::vector<uint8_t>(2000, 0), std::vector<uint8_t>(2000, 0)}});
        player = std::make_unique<Player>(nullptr);
        ASSERT_TRUE(player->Load(Bytes(*record)));
        player->StartPlayback();
        player->BeginGame();
    }
    std::unique_ptr<Record> record;
    std::unique_ptr<Player> player;
};

TEST_F(PlaybackControlTest, SpeedIndexStaysWithinItsRangeAndPauseStopsTheMatch) {
    PlaybackInput faster;
    faster.faster = true;
    for (int i = 0; i < 12; ++i) player->Step(faster);
    EXPECT_EQ(player->GetSpeedIndex(), 9);
    EXPECT_FLOAT_EQ(match.speed, 10.0f);
    PlaybackInput slower;
    slower.slower = true;
    for (int i = 0; i < 12; ++i) player->Step(slower);
    EXPECT_EQ(player->GetSpeedIndex(), 1);
    EXPECT_FLOAT_EQ(match.speed, 0.5f);
    PlaybackInput pause;
    pause.togglePause = true;
    player->Step(pause);
    EXPECT_EQ(player->GetSpeedIndex(), 0);
    EXPECT_FLOAT_EQ(match.speed, 0.0f);
    player->Step(faster);  // the index moves while paused, the match stays stopped
    EXPECT_FLOAT_EQ(match.speed, 0.0f);
    player->Step(pause);
    EXPECT_EQ(player->GetSpeedIndex(), 2);
}

TEST_F(PlaybackControlTest, SeekRunsFastThenFrameByFrameAndKeepsTheGame) {
    match.frames = 0;
    player->StartSeek(1000, 0);
    EXPECT_TRUE(player->IsSeekPending());
    EXPECT_FLOAT_EQ(match.speed, 0.0f);
    // The main task restarts the game: NextGame keeps the index while the seek is pending.
    player->NextGame();
    EXPECT_EQ(player->GetGameIndex(), 0u);
    player->BeginGame();
    EXPECT_FALSE(player->IsSeekPending());
    EXPECT_TRUE(player->IsSeeking());
    EXPECT_TRUE(match.silent);
    EXPECT_FLOAT_EQ(match.speed, 940.0f);
    match.frames = 940;
    player->Step({});
    EXPECT_FLOAT_EQ(match.speed, 1.0f);
    match.frames = 1000;
    player->Step({});
    EXPECT_EQ(player->GetSeekState(), 2u);
    player->Step({});
    EXPECT_FALSE(player->IsSeeking());
    EXPECT_FALSE(match.silent);
    EXPECT_FLOAT_EQ(match.speed, 1.0f);

    player->StartSeek(100000, 0);
    player->NextGame();
    match.frames = 0;
    player->BeginGame();
    EXPECT_FLOAT_EQ(match.speed, 36000.0f);
}

class ReplaySaveTest : public ReplayRecordTest {
protected:
    void SetUp() override {
        ReplayRecordTest::SetUp();
        ExtSaveDataUtility::Create();
    }
    void TearDown() override { ExtSaveDataUtility::Destroy(); }

    void Run(ReplayBase& replay, int frames = 400) {
        for (int i = 0; i < frames && (replay.IsSaving() || i == 0); ++i) {
            ExtSaveDataUtility::GetInstance()->Update();
            replay.StepSave();
        }
    }
};

class RecordingDialog : public SaveDialog {
public:
    void Open(Kind kind, uint32_t count, uint32_t) override {
        kinds.push_back(kind);
        lastCount = count;
        open = true;
    }
    void Close() override { open = false; }
    bool IsIdle() const override { return true; }
    Answer GetAnswer() const override {
        if (!open) return Answer::kNone;
        const Kind k = kinds.back();
        if (k == Kind::kWrite || k == Kind::kOverwrite || k == Kind::kSizeOver) return answer;
        return Answer::kClose;
    }
    std::vector<Kind> kinds;
    uint32_t lastCount = 0;
    bool open = false;
    Answer answer = Answer::kYes;
};

TEST_F(ReplaySaveTest, SavesOnceAndFindsTheSameMatchAlreadySaved) {
    auto record = RecordGames({{{1, 2}, {0}}});
    RecordingDialog dialog;
    record->SetSaveDialog(&dialog);
    ASSERT_TRUE(record->RequestSave(true));
    Run(*record);
    EXPECT_TRUE(record->IsSaved());
    EXPECT_EQ(dialog.kinds, (std::vector<SaveDialog::Kind>{SaveDialog::Kind::kWrite, SaveDialog::Kind::kWriting,
                                                           SaveDialog::Kind::kWrittenYours}));
    EXPECT_EQ(dialog.lastCount, 1u);

    dialog.kinds.clear();
    ASSERT_TRUE(record->RequestSave(true));
    Run(*record);
    EXPECT_EQ(dialog.kinds, (std::vector<SaveDialog::Kind>{SaveDialog::Kind::kSaved}));
}

TEST_F(ReplaySaveTest, RefusalSavesNothing) {
    auto record = RecordGames({{{1}, {0}}});
    RecordingDialog dialog;
    dialog.answer = SaveDialog::Answer::kNo;
    record->SetSaveDialog(&dialog);
    ASSERT_TRUE(record->RequestSave(true));
    Run(*record);
    EXPECT_FALSE(record->IsSaved());
    std::vector<uint8_t> table(ExtSaveDataUtility::kHeaderTableSize);
    ExtSaveDataUtility::GetInstance()->LoadHeaderTable(table.data());
    for (uint32_t slot = 0; slot < ExtSaveDataUtility::kSlotCount; ++slot) {
        EXPECT_FALSE(HasMagic(*reinterpret_cast<const Header*>(table.data() + slot * sizeof(Header))));
    }
}

TEST_F(ReplaySaveTest, FullClassReplacesItsOldestUnprotectedReplay) {
    ExtSaveDataUtility* store = ExtSaveDataUtility::GetInstance();
    // Fifty stored replays of this class; slot 7 is the oldest but protected, slot 9 the
    // oldest that may go.
    for (uint32_t slot = 1; slot <= 50; ++slot) {
        Header header{};
        StampHeader(header);
        header.createdYear.Set(24);
        header.createdMonth = 6;
        header.createdDay = 20;
        header.finalClock.Set(slot);
        if (slot == 7) {
            header.createdYear.Set(20);
            header.flags.Set(kProtectedFlag);
        }
        if (slot == 9) header.createdYear.Set(22);
        ASSERT_TRUE(store->RequestWriteHeader(slot, &header));
        while (store->IsBusy()) store->Update();
    }
    auto record = RecordGames({{{1}, {0}}});
    RecordingDialog dialog;
    record->SetSaveDialog(&dialog);
    ASSERT_TRUE(record->RequestSave(true));
    Run(*record, 2000);
    EXPECT_EQ(record->GetReplacedSlot(), 9u);
    EXPECT_TRUE(record->IsSaved());
    ASSERT_GE(dialog.kinds.size(), 2u);
    EXPECT_EQ(dialog.kinds[0], SaveDialog::Kind::kOverwrite);
    EXPECT_EQ(dialog.kinds[1], SaveDialog::Kind::kDelete);
    std::vector<uint8_t> table(ExtSaveDataUtility::kHeaderTableSize);
    store->LoadHeaderTable(table.data());
    const Header& seven = *reinterpret_cast<const Header*>(table.data() + 7 * sizeof(Header));
    EXPECT_TRUE(HasMagic(seven));
    const Header& nine = *reinterpret_cast<const Header*>(table.data() + 9 * sizeof(Header));
    EXPECT_TRUE(IsSameHeader(nine, record->GetImage()->header));
}

TEST(ActionLogPackTest, CapsEveryFieldInsteadOfWrapping) {
    ActionRecord e{};
    e.kind = 40;
    e.playerIndex = 9;
    e.value = 0xFFFFFFFF;
    e.chainLength = 500;
    e.colourBits = 200;
    e.frame = 10000;
    e.controlStartFrame = 0;
    const PackedActionLog p = PackActionLog(e, 100000);
    EXPECT_EQ(p.low & 8191, 8191u);
    EXPECT_EQ((p.low >> 13) & 16383, 16383u);
    EXPECT_EQ(p.low >> 30, 3u);
    EXPECT_EQ(p.high & 127, 127u);
    EXPECT_EQ((p.high >> 7) & 31, 31u);
    EXPECT_EQ((p.high >> 12) & 63, 63u);
    EXPECT_EQ((p.high >> 18) & 31, 31u);
}

// The pads and keys of the people at the screen, as the match's services read them.
class PeopleServices final : public Main::Services {
public:
    uint32_t GetPadHold(uint32_t) const override { return hold; }
    bool IsPadRepeat(uint32_t, uint32_t mask) const override { return (repeat & mask) != 0; }
    bool IsKeyPressed(uint32_t key) const override { return key == pressedKey; }
    bool IsPauseMenuOpen() const override { return pauseMenu; }

    uint32_t hold = 0;
    uint32_t repeat = 0;
    uint32_t pressedKey = 0xFFFF;
    bool pauseMenu = false;
};

TEST_F(PlaybackControlTest, EveryFrameReadsThePeoplesControlsAndAHeldButtonPressesOnce) {
    PeopleServices people;
    Main::Services::SetCurrent(&people);
    people.hold = 0x100;  // a shoulder button opens the history
    player->Exec();
    EXPECT_TRUE(player->IsOverlayShown());
    EXPECT_FLOAT_EQ(match.speed, 0.0f);
    people.hold = 0x2;  // cancel closes it
    player->Exec();
    EXPECT_FALSE(player->IsOverlayShown());
    people.hold = 0x1;  // decide pauses, and holding it does not play again
    player->Exec();
    player->Exec();
    EXPECT_TRUE(player->IsPaused());
    people.hold = 0;
    player->Exec();
    people.hold = 0x1;
    player->Exec();
    EXPECT_FALSE(player->IsPaused());
    people.hold = 0;
    people.repeat = 0x10;  // right raises the speed while it repeats
    player->Exec();
    player->Exec();
    EXPECT_EQ(player->GetSpeedIndex(), Player::kDefaultSpeedIndex + 2);
    people.repeat = 0;
    people.pressedKey = 203;  // the left arrow key lowers it
    player->Exec();
    EXPECT_EQ(player->GetSpeedIndex(), Player::kDefaultSpeedIndex + 1);
    people.pressedKey = 0x1E;  // and A opens the history
    player->Exec();
    EXPECT_TRUE(player->IsOverlayShown());
    people.pressedKey = 0xFFFF;
    people.pauseMenu = true;
    match.speed = 1.0f;
    player->Exec();
    EXPECT_FLOAT_EQ(match.speed, 0.0f) << "the pause menu stops the match";
    Main::Services::SetCurrent(nullptr);
}

}  // namespace
}  // namespace Gumo::Replay
