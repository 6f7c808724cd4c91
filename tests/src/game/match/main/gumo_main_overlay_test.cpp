#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/game/game_service_class.h"
#include "src/game/state/dev_text_line.h"
#include "src/game/state/dev_text_manager.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/main/main_services.h"
#include "src/game/match/main/manager_port.h"
#include "src/game/match/main/replay_link.h"
#include "tests/src/game/state/service_fixture.h"

namespace {

using Gumo::Main::Base;

constexpr uint32_t kLeft = 0x20;
constexpr uint32_t kRight = 0x10;
constexpr uint32_t kLeftShoulder = 0x100;
constexpr uint32_t kRightShoulder = 0x200;
constexpr uint32_t kLeftStick = 1u << 16;
constexpr uint32_t kRightStick = 1u << 17;

// A two-player manager that only answers what the overlay reads and counts the drops.
class OverlayManager final : public Gumo::Main::ManagerPort {
public:
    void SetSeed(uint32_t) override {}
    uint32_t GetSeed() const override { return 0; }
    float GetSpeed() const override { return 1.0f; }
    void InitGame() override {}
    void ResetGame() override {}
    void EndGame() override {}
    void StartPlay() override {}
    void ForceFinish() override {}
    bool IsFinished() const override { return false; }
    bool IsPlaying() const override { return true; }
    bool IsPlayEnded() const override { return false; }
    bool IsBeforeResult() const override { return true; }
    bool GetEndRequest() const override { return false; }
    void SetEndRequest() override {}
    uint32_t GetPlayerCount() const override { return 2; }
    bool HasPlayer(uint32_t index) const override { return index < 2; }
    uint32_t GetDisplayIndex(uint32_t index) const override { return index; }
    bool IsPlayerFinished(uint32_t) const override { return false; }
    bool IsFieldOver(uint32_t) const override { return false; }
    uint32_t GetWinCount(uint32_t) const override { return 0; }
    uint32_t GetWinsPerSet() const override { return 1; }
    uint32_t GetSetCount(uint32_t) const override { return 0; }
    void SetSetCount(uint32_t, uint32_t) override {}
    uint32_t GetSetsForMatch() const override { return 1; }
    bool UsesSetCount() const override { return false; }
    uint32_t Random(uint32_t) override { return 0; }
    uint32_t GetRankingPlace(uint32_t place) override { return place; }
    void ReleaseCutIns() override {}
    void AccumulatePlayerStats() override {}
    void FinishThinks() override {}
    void ApplyHandicaps() override {}
    void StopBgmForPause(bool) override {}
    void RetireComputersNow() override {}
    void ResetAssistLevels() override {}
    void RequestResult(bool) override {}
    bool IsResultPending() const override { return false; }
    bool CanRequestResult() const override { return true; }
    void SetResultValue(int32_t) override {}
    void ResetResultExchange() override {}

    bool GetDevPlayerStatus(uint32_t index, DevPlayerStatus* out) const override {
        if (index >= 2) return false;
        *out = DevPlayerStatus{};
        out->marginLevel = index == 0 ? -1 : 4;
        out->blobFallLevel = index == 0 ? 7 : -1;
        out->blockFallLevel = index == 0 ? -1 : 12;
        out->garbage = 30 + index;
        return true;
    }
    bool DropDevBlobSeed(uint32_t index, int32_t table, bool instantFire) override {
        drops.push_back("blob " + std::to_string(index) + " " + std::to_string(table) + (instantFire ? " fire" : ""));
        return false;
    }
    bool DropDevBlockSeed(uint32_t index, int32_t table) override {
        drops.push_back("block " + std::to_string(index) + " " + std::to_string(table));
        return false;
    }

    std::vector<std::string> drops;
};

// Pads a test holds and presses: a press repeats for one frame.
class PadServices final : public Gumo::Main::Services {
public:
    uint32_t GetPadHold(uint32_t pad) const override { return pad < 4 ? hold[pad] : 0; }
    bool IsPadRepeat(uint32_t pad, uint32_t mask) const override { return pad < 4 && (press[pad] & mask) != 0; }
    bool IsOnlineSession() const override { return online; }
    uint32_t hold[4] = {};
    uint32_t press[4] = {};
    bool online = false;
};

class Recorder final : public Gumo::Main::ReplayLink {
public:
    explicit Recorder(bool playback) : playback_(playback) {}
    bool IsPlayback() const override { return playback_; }
    void SetupMatch() override {}
    void BeginGame() override {}
    void EndGame() override {}

private:
    bool playback_;
};

class OverlayTask final : public Base {
public:
    OverlayTask(rk::game::GameManager* gameManager) : Base(nullptr, gameManager) {}
    void OnOverlayLines(uint32_t count) override { lines = count; }
    uint32_t lines = 0;
};

class GumoMainOverlayTest : public app::test::ServiceWorld {
protected:
    void SetUp() override {
        ServiceWorld::SetUp();
        GameState::Reset();
        GetGameState()->playContext = 1;
        GetGameState()->link = 0;
        GetGameState()->gameKind = 11;
        GetGameState()->playerCount = 2;
        for (uint32_t i = 0; i < 2; ++i) {
            GetPlayerSetup(&i)->padIndex = static_cast<uint8_t>(i);
        }
        uint32_t one = 1;
        GetPlayerSetup(&one)->control = (3u << 3) | 2u;  // computer 3, handicap 2
        Gumo::Main::Services::SetCurrent(&services);
        texts = static_cast<app::dbg::DevTextManager*>(
            rk::game::GameServiceClass::Instantiate(app::dbg::DevTextManager::GetClassRecordStatic(), &heap));
        manager->AddService(texts);
        main = new OverlayTask(manager);
        main->SetManagerPort(&port);
    }
    void TearDown() override {
        TaskBase::Kill(main);
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        Gumo::Main::Services::SetCurrent(nullptr);
        Gumo::Main::ReplayLink::SetCurrent(nullptr);
        ServiceWorld::TearDown();
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (uint32_t i = 0; i < main->lines; ++i) {
            out.emplace_back(static_cast<app::dbg::DevTextLine*>(texts->GetTexts()->GetLine(i))->GetText());
        }
        return out;
    }
    // Holds `hold` on a pad and presses `press` for one overlay frame.
    void Press(uint32_t pad, uint32_t hold, uint32_t press) {
        services.hold[pad] = hold;
        services.press[pad] = press;
        main->DrawDeveloperOverlay();
        services.hold[pad] = 0;
        services.press[pad] = 0;
    }

    PadServices services;
    OverlayManager port;
    app::dbg::DevTextManager* texts = nullptr;
    OverlayTask* main = nullptr;
};

TEST_F(GumoMainOverlayTest, WritesEachPlayersLinesAndHandsOverTheCount) {
    ASSERT_NE(texts->GetTexts(), nullptr);
    EXPECT_EQ(texts->GetTexts()->GetLineCount(), 256u);
    main->Sequence();
    const std::vector<std::string> expected = {
        "PLAYER_0", "COM_ID 0", "COM_LEVEL gumo(0), klot(0)", "HANDI 0", "MARGIN_TIME_LEVEL NONE",
        "GUMO_FALL_LEVEL 7", "GUMO_SEED 0 FIRE(ON)", "KLOT_SEED 0", "OJAMA 30", "COM_THINK None",
        "PLAYER_1", "COM_ID 3", "COM_LEVEL gumo(0), klot(0)", "HANDI 2", "MARGIN_TIME_LEVEL 5",
        "KLOT_FALL_LEVEL 12", "GUMO_SEED 0 FIRE(ON)", "KLOT_SEED 0", "OJAMA 31", "COM_THINK None"};
    EXPECT_EQ(Lines(), expected);
    // The second player's column starts half the width across.
    EXPECT_EQ(texts->GetTexts()->GetLine(10)->GetCursor().x, 640.0f);
}

TEST_F(GumoMainOverlayTest, PartyAndBigBangKindsLeaveOutTheMarginLine) {
    GetGameState()->gameKind = 3;
    main->DrawDeveloperOverlay();
    for (const std::string& line : Lines()) EXPECT_EQ(line.find("MARGIN_TIME_LEVEL"), std::string::npos) << line;
    EXPECT_EQ(main->lines, 18u);
}

TEST_F(GumoMainOverlayTest, ChordsStepThePagesWithWrapAround) {
    struct Case {
        uint32_t hold;
        uint32_t press;
        int32_t page;
        int32_t skill;
    };
    const Case cases[] = {
        {0xC300, kLeft, 3, -1},   // page 0 wraps back to 3
        {0xC300, kRight, 0, -1},  // and forward to 0
        {0xC300, kRight, 1, -1},
        {0x8000, kLeft, 1, 2},    // skill page -1 wraps to 2
        {0x8000, kRight, 1, -1},  // and 2 to -1
        {0x8000, kRight, 1, 0},
        {0x8100, kRight, 1, 0},   // the right trigger with a shoulder is no chord
        {0, kRight, 1, 0},
    };
    for (const Case& c : cases) {
        Press(0, c.hold, c.press);
        EXPECT_EQ(main->GetOverlayPage(), c.page) << std::hex << c.hold;
        EXPECT_EQ(main->GetSkillPage(), c.skill) << std::hex << c.hold;
    }
}

TEST_F(GumoMainOverlayTest, ShoulderControlsChooseTablesOnThePlayersOwnPad) {
    Press(1, kLeftShoulder, kLeft);  // blob table 0 wraps to 54
    Press(1, kRightShoulder, kLeft);  // block table 0 wraps to 19
    Press(1, kRightShoulder, kRight);  // and 19 wraps to 0
    Press(1, kRightShoulder, kRight);
    Press(1, kLeftShoulder, kRightStick);  // instant fire off
    EXPECT_EQ(main->GetDevSeedControls(1).blobFallTable, 54);
    EXPECT_EQ(main->GetDevSeedControls(1).blockGenerationTable, 1);
    EXPECT_EQ(main->GetDevSeedControls(1).instantFire, 0);
    // Player 0's pad was never touched; without a shoulder the stick does nothing.
    Press(0, 0, kLeftStick | kRight);
    EXPECT_EQ(main->GetDevSeedControls(0).blobFallTable, 0);
    EXPECT_TRUE(port.drops.empty());
    // While the page chord is held on the pointer pad every player's controls are ignored.
    services.hold[0] = 0xC300;
    Press(1, kLeftShoulder, kRight);
    EXPECT_EQ(main->GetDevSeedControls(1).blobFallTable, 54);
}

TEST_F(GumoMainOverlayTest, AnOfflineDropRequestReachesTheFieldOnce) {
    Press(1, kLeftShoulder, kRight);
    Press(1, kLeftShoulder, kLeftStick);
    Press(0, kRightShoulder | kLeftShoulder, kLeftStick);
    main->DrawDeveloperOverlay();
    EXPECT_EQ(port.drops, (std::vector<std::string>{"blob 1 1 fire", "blob 0 0 fire", "block 0 0"}));
}

TEST_F(GumoMainOverlayTest, DropsAreRefusedAndForgottenInReplaysAndOnlineMatches) {
    Recorder recorder(false);
    Recorder player(true);
    struct Case {
        const char* name;
        Gumo::Main::ReplayLink* replay;
        int32_t link;
        bool online;
    };
    const Case cases[] = {
        {"recording", &recorder, 0, false}, {"playback", &player, 0, false},
        {"replay viewing", nullptr, 3, false}, {"online link", nullptr, 1, false},
        {"online room", nullptr, 2, false}, {"network session", nullptr, 0, true},
    };
    for (const Case& c : cases) {
        Gumo::Main::ReplayLink::SetCurrent(c.replay);
        GetGameState()->link = c.link;
        services.online = c.online;
        EXPECT_FALSE(main->AreDevFieldChangesAllowed()) << c.name;
        Press(0, kLeftShoulder | kRightShoulder, kLeftStick);
        EXPECT_EQ(main->GetDevSeedControls(0).blobDropRequest, 0) << c.name;
        EXPECT_EQ(main->GetDevSeedControls(0).blockDropRequest, 0) << c.name;
        // Back offline, the refused request does not come back.
        Gumo::Main::ReplayLink::SetCurrent(nullptr);
        GetGameState()->link = 0;
        services.online = false;
        main->DrawDeveloperOverlay();
        EXPECT_TRUE(port.drops.empty()) << c.name;
    }
    EXPECT_TRUE(main->AreDevFieldChangesAllowed());
}

TEST_F(GumoMainOverlayTest, NothingRunsWithoutTheDeveloperTextService) {
    OverlayTask* bare = new OverlayTask(nullptr);
    bare->SetManagerPort(&port);
    Gumo::Main::Base* current = bare;
    services.hold[1] = kLeftShoulder;
    services.press[1] = kLeftStick | kRight;
    current->DrawDeveloperOverlay();
    EXPECT_EQ(bare->lines, 0u);
    EXPECT_EQ(bare->GetDevSeedControls(1).blobFallTable, 0);
    EXPECT_TRUE(port.drops.empty());
    TaskBase::Kill(bare);
}

}  // namespace
