#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/fire_manager_interface.h"
#include "src/game/gumo/gumo_fire.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/player/win/gumo_player_win.h"
#include "src/game/blob_rules/replay/replay_header.h"
#include "src/game/blob_rules/replay/obj_replay_info.h"
#include "src/game/blob_rules/replay/replay_info_panel.h"
#include "tests/src/game/gumo/support/test_match.h"
#include "tests/support/counting_allocator.h"

namespace {

using Gumo::Replay::ReplayInfoHost;
using Gumo::Replay::ReplayInfoPanel;
using State = ReplayInfoPanel::State;

// Records what the panel asks of the layout; the layer's "loop" and the end of its
// animation are under the test's control.
class RecordingHost : public ReplayInfoHost {
public:
    bool AddSprite(const char* object, const char* scene, const uint32_t* values, uint32_t count) override {
        sprite = std::string(object) + "/" + scene;
        spriteValues.assign(values, values + count);
        return true;
    }
    bool HasInfoLayer() override { return true; }
    void PlayInfoAnimation(const char* name) override { infoAnimations.push_back(name); }
    void QueueInfoAnimation(const char* name) override { infoAnimations.push_back(std::string("queue ") + name); }
    void SetInfoVisible(bool visible) override { infoVisible = visible; }
    void RestartInfoLayer() override {}
    bool IsInfoPlaying(const char* name) override { return loopPlaying && std::string(name) == "loop"; }
    bool HasInfoAnimationEnded() override { return animationEnded; }
    bool FindPanel(uint32_t slot, const char* name, uint32_t castIndex) override {
        panels[slot] = std::string(name) + "#" + std::to_string(castIndex);
        return true;
    }
    void PlayPanelAnimation(uint32_t slot, const char* name) override { panelAnimations[slot] = name; }
    void SetPanelVisible(uint32_t slot, bool visible) override { panelVisible[slot] = visible; }
    void SetPanelValue(uint32_t slot, const char* group, const char*, Value, const Gumo::Replay::RankSummary&) override {
        texts.push_back(std::to_string(slot) + " " + group + " value");
    }
    void SetPanelValueKey(uint32_t slot, const char* group, const char*, const char* key) override {
        texts.push_back(std::to_string(slot) + " " + group + " key " + key);
    }
    void SetPanelTagKey(uint32_t slot, const char* group, const char* key) override {
        texts.push_back(std::to_string(slot) + " " + group + " tag " + key);
    }
    void SetMeterCrop(uint32_t slot, const char*, uint32_t crop) override {
        if (crop == 0) ++litSegments[slot];
    }
    uint32_t GetMeterLevel(const Gumo::Replay::RankSummary& summary) override { return summary.grade % 11; }
    bool IsTogglePressed() override {
        const bool pressed = toggle;
        toggle = false;
        return pressed;
    }

    std::string sprite;
    std::vector<uint32_t> spriteValues;
    std::vector<std::string> infoAnimations;
    bool infoVisible = true;
    bool loopPlaying = false;
    bool animationEnded = false;
    bool toggle = false;
    std::array<std::string, 4> panels;
    std::array<std::string, 4> panelAnimations;
    std::array<bool, 4> panelVisible{};
    std::array<uint32_t, 4> litSegments{};
    std::vector<std::string> texts;
};

std::array<uint8_t, Gumo::Replay::kHeaderSize> Header(uint8_t gameKind, uint8_t players) {
    std::array<uint8_t, Gumo::Replay::kHeaderSize> header{};
    header[Gumo::Replay::kGameKindOffset] = gameKind;
    header[Gumo::Replay::kPlayerCountOffset] = players;
    for (uint32_t i = 0; i < 4; ++i) {
        uint8_t* summary = header.data() + Gumo::Replay::kSummaryOffset + Gumo::Replay::kSummarySize * i;
        summary[Gumo::Replay::kSummaryGrade] = static_cast<uint8_t>(7 + i);
        summary[Gumo::Replay::kSummaryWorldRank] = static_cast<uint8_t>(i == 1 ? 0 : 12);
    }
    return header;
}

class ReplayInfoTest : public ::testing::Test {
protected:
    ReplayInfoTest() { GameState::Reset(); }
    void Build(const uint8_t* header) {
        panel.SetReplayHeader(header);
        panel.MarkReady();
        panel.Step();
    }
    bool Has(const std::string& text) const {
        return std::find(host.texts.begin(), host.texts.end(), text) != host.texts.end();
    }
    RecordingHost host;
    ReplayInfoPanel panel{&host};
};

TEST_F(ReplayInfoTest, TheButtonShowsAndHidesThePanelThroughItsAnimations) {
    auto header = Header(1, 2);
    Build(header.data());
    ASSERT_EQ(panel.GetState(), State::kHidden);
    EXPECT_EQ(host.sprite, "ObjReplayInfo/ui_replay_4p");
    EXPECT_EQ(host.spriteValues, (std::vector<uint32_t>{7, 102, 2, 5, 2}));
    EXPECT_EQ(host.infoAnimations, (std::vector<std::string>{"loop", "PRM_2p"}));
    EXPECT_FALSE(host.infoVisible);
    host.toggle = true;
    panel.Step();
    EXPECT_EQ(panel.GetState(), State::kShowing);
    EXPECT_TRUE(host.infoVisible);
    EXPECT_TRUE(host.panelVisible[0] && host.panelVisible[3]);
    panel.Step();
    EXPECT_EQ(panel.GetState(), State::kShowing);
    host.loopPlaying = true;
    panel.Step();
    EXPECT_EQ(panel.GetState(), State::kVisible);
    host.toggle = true;
    panel.Step();
    EXPECT_EQ(panel.GetState(), State::kHiding);
    EXPECT_EQ(host.infoAnimations.back(), "out");
    host.animationEnded = true;
    panel.Step();
    EXPECT_EQ(panel.GetState(), State::kHidden);
    EXPECT_FALSE(host.panelVisible[0]);
}

TEST_F(ReplayInfoTest, WithoutPagingNeitherTheButtonNorARequestShowsThePanel) {
    auto header = Header(4, 2);
    Build(header.data());
    EXPECT_FALSE(panel.IsPagingEnabled());
    panel.SetPageIfEnabled(true);
    host.toggle = true;
    panel.Step();
    EXPECT_EQ(panel.GetState(), State::kHidden);
    EXPECT_FALSE(panel.IsShown());
}

TEST_F(ReplayInfoTest, AHeaderWithSixPlayersShowsFourPanels) {
    auto header = Header(1, 6);
    Build(header.data());
    EXPECT_EQ(panel.GetPlayerCount(), 4u);
    EXPECT_EQ(host.infoAnimations[1], "PRM_4p");
    EXPECT_EQ(host.panels[3], "ref_infopanel_4p#4");
    EXPECT_TRUE(Has("3 sysf_rank_info value"));
}

TEST_F(ReplayInfoTest, AComputerSeatShowsBlankTextsAndFiveLitSegments) {
    uint32_t seat = 1;
    GetPlayerSetup(&seat)->control = static_cast<uint16_t>(2 << 3);
    auto header = Header(1, 2);
    Build(header.data());
    for (const char* group : {"sysf_rank_info", "sysf_rate_info", "sysf_origin_info", "sysf_league_info"}) {
        EXPECT_TRUE(Has(std::string("1 ") + group + " tag common_blank_text")) << group;
        EXPECT_FALSE(Has(std::string("1 ") + group + " value")) << group;
    }
    EXPECT_TRUE(Has("1 sysf_zenkoku_info key common_blank_text"));
    EXPECT_TRUE(Has("1 sysf_zenkoku_info tag User_info_rank_world_all"));
    EXPECT_EQ(host.litSegments[1], 5u);
    // The person at seat 0 shows values, the league with a world rank above 0.
    EXPECT_TRUE(Has("0 sysf_rank_info tag User_info_grade_tag"));
    EXPECT_TRUE(Has("0 sysf_league_info value"));
    EXPECT_TRUE(Has("0 sysf_zenkoku_info value"));
    EXPECT_EQ(host.litSegments[0], 7u);
}

TEST_F(ReplayInfoTest, AModesSwapByteExchangesTheFirstTwoPanels) {
    GumoTest::TestMode mode;
    uint8_t settings[64] = {};
    settings[35] = 1;  // the versus rules keep the swap in byte 35
    mode.ruleSettings = settings;
    GetGameState()->gameKind = 1;
    auto header = Header(1, 2);
    Build(header.data());
    EXPECT_TRUE(panel.IsSwapFirstTwo());
    EXPECT_EQ(host.panels[0], "ref_infopanel_2p#1");
    EXPECT_EQ(host.panels[1], "ref_infopanel_1p#2");
    EXPECT_EQ(host.panelAnimations[0], "PRM_2p");
}

TEST(ReplayHeaderTest, ClearingTheSummariesClearsTheHeader) {
    auto header = Header(3, 2);
    Gumo::Replay::ClearSummaries(header.data());
    for (uint8_t byte : header) EXPECT_EQ(byte, 0u);
    const Gumo::Replay::RankSummary none = Gumo::Replay::ReadSummary(header.data(), 9);
    EXPECT_EQ(none.worldRank, 0);
}

TEST(ReplayHeaderTest, SummariesAreReadLittleEndian) {
    auto header = Header(1, 2);
    uint8_t* s = header.data() + Gumo::Replay::kSummaryOffset + Gumo::Replay::kSummarySize;
    s[Gumo::Replay::kSummaryRate] = 0x34;
    s[Gumo::Replay::kSummaryRate + 1] = 0x12;
    s[Gumo::Replay::kSummaryWorldRank + 3] = 0x80;
    const Gumo::Replay::RankSummary summary = Gumo::Replay::ReadSummary(header.data(), 1);
    EXPECT_EQ(summary.rate, 0x1234u);
    EXPECT_EQ(summary.grade, 8u);
    EXPECT_LT(summary.worldRank, 0);
}

TEST_F(ReplayInfoTest, TheGameObjectRunsThePanelInItsFirstPhaseAndIsCurrentWhileItLives) {
    test_support::CountingAllocator heap{32};
    {
        auto* object = Gumo::Replay::ObjReplayInfo::Create(&heap, &host);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(Gumo::Replay::ObjReplayInfo::GetCurrent(), object);
        EXPECT_STREQ(object->GetName(), "ObjReplayInfo");
        EXPECT_EQ(object->GetLayer(), Gumo::Replay::ObjReplayInfo::kLayer);
        auto header = Header(1, 2);
        object->SetReplayHeader(header.data());
        object->MarkReady();
        rk::game::StepTiming timing;
        object->Update(timing, 1);
        EXPECT_EQ(object->GetPanel().GetState(), State::kWaitForReady);
        object->Update(timing, 0);
        EXPECT_EQ(object->GetPanel().GetState(), State::kHidden);
        delete object;
    }
    EXPECT_EQ(Gumo::Replay::ObjReplayInfo::GetCurrent(), nullptr);
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

// --- The stand-by player ---------------------------------------------------------------------

TEST(StandByPlayerTest, ASeatOfAnotherMachineFollowsTheLocalFrameAndReceivesAttacks) {
    GumoTest::Match match(2);
    GetGameState()->gameKind = 8;
    auto* standBy = new Gumo::Player::Dummy(nullptr, 2);
    match.manager.players.push_back(standBy);
    EXPECT_EQ(standBy->GetTeamIndex(), 5u);
    EXPECT_EQ(standBy->GetCharacter(), 255u);
    EXPECT_EQ(standBy->GetField()->GetColumnCount(), 8u);
    match[0].player->SetFrameCount(40);
    EXPECT_FALSE(standBy->Step());
    EXPECT_EQ(standBy->GetFrameCount(), 40u);
    // An attack lands on it and is counted, and its field never changes.
    Gumo::Fire::Manager fire(nullptr);
    Gumo::ChainAttackRecord record;
    record.units = record.unitsTotal = 5;
    record.chain = record.predictedChain = 1;
    record.chainsDone = 9;
    fire.FireAttack(match[0].player, 0, record, 40, 0);
    match[0].field->RunWorkTask(1);
    EXPECT_EQ(standBy->GetOjamaGauge(0)->GetSourceDue(0), 5u);
    for (int tick = 0; tick < 30; ++tick) standBy->Step();
    EXPECT_TRUE(standBy->GetField()->IsFieldEmpty());
    EXPECT_FALSE(standBy->IsFieldOver());
    match.manager.players.pop_back();
    TaskBase::Kill(standBy);
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
}

}  // namespace
