#include "src/ui/characterselect/character_select_exchange.h"

#include <gtest/gtest.h>

#include "tests/src/ui/characterselect/character_select_fixture.h"

namespace app::ui::test {
namespace {

using Records = CharacterSelectExchange::Records;
constexpr uint8_t kComplete = record_flag::kComplete;

class CharacterSelectExchangeTest : public CharacterSelectFixture {
protected:
    bool Pass(const Records& current) {
        return CharacterSelectExchange::SendRemoteChanges(game_, current, &previous_, 2, 0);
    }
    std::vector<uint32_t> Ids() const {
        std::vector<uint32_t> ids;
        for (const auto& e : log_->entries) ids.push_back(e.id);
        return ids;
    }
    Records previous_{};
};

TEST_F(CharacterSelectExchangeTest, ARemoteDecisionThenCancelArriveInThatOrderOverTwoFrames) {
    Records current{};
    current[1] = {5, 0, kComplete | record_flag::kFourBlockStyle};
    Pass(current);
    const auto decided = log_->Of(MsgCharacterSelectDecideAll::kId);
    ASSERT_EQ(decided.size(), 1u);
    EXPECT_EQ(decided[0].first, 1u);
    EXPECT_EQ(decided[0].second, 1u) << "applies the peer's values";
    log_->entries.clear();
    current[1].flags = record_flag::kFourBlockStyle;
    Pass(current);
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{MsgCharacterSelectCancelChara::kId}));
    EXPECT_EQ(log_->Of(MsgCharacterSelectCancelChara::kId)[0].first, 1u);
    EXPECT_EQ(log_->Of(MsgCharacterSelectCancelChara::kId)[0].second, 1u);
    log_->entries.clear();
    Pass(current);
    EXPECT_TRUE(log_->entries.empty()) << "an unchanged record sends nothing";
}

TEST_F(CharacterSelectExchangeTest, ChangesOfOneFrameAreSentInTheFixedOrder) {
    Records current{};
    current[0] = {9, 3, kComplete};  // the local record never produces a message
    current[1] = {7, 2, record_flag::kFourBlockStyle | record_flag::kVoiceChange | record_flag::kTeamDecided};
    Pass(current);
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{MsgCharacterSelectSelectChara::kId, MsgCharacterSelectSelectStyle::kId,
                                            MsgCharacterSelectSetVoiceChange::kId, MsgCharacterSelectSelectTeam::kId,
                                            MsgCharacterSelectDecideTeam::kId}));
    log_->entries.clear();
    current[1].flags = 0;
    Pass(current);
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{MsgCharacterSelectSelectStyle::kId, MsgCharacterSelectSetVoiceChange::kId,
                                            MsgCharacterSelectCancelTeam::kId}));
}

TEST_F(CharacterSelectExchangeTest, APeersFinishedTeamsCountFromTheFrameAfterTheyArrive) {
    Records current{};
    current[1].flags = record_flag::kTeamsFinished;
    EXPECT_FALSE(Pass(current));
    EXPECT_TRUE(Pass(current));
}

struct TeamByteCase {
    uint8_t byte;
    uint8_t kept;
};
class TeamByteTest : public ::testing::TestWithParam<TeamByteCase> {};

// A peer's team byte is taken only when it is zero (not set) or one to four.
TEST_P(TeamByteTest, ATeamOutsideOneToFourIsRefused) {
    uint8_t slot[share_slot::kSize] = {};
    slot[share_slot::kCharacter] = 12;
    slot[share_slot::kTeam] = GetParam().byte;
    slot[share_slot::kFlags] = record_flag::kTeamDecided;
    CharacterSelectRecord record{0, 2, 0};
    CharacterSelectExchange::ReadRecord(slot, &record);
    EXPECT_EQ(record.team, GetParam().kept);
    EXPECT_EQ(record.character, 12);
    EXPECT_EQ(record.flags, record_flag::kTeamDecided);
}
INSTANTIATE_TEST_SUITE_P(Table, TeamByteTest,
                         ::testing::Values(TeamByteCase{0, 0}, TeamByteCase{1, 1}, TeamByteCase{4, 4},
                                           TeamByteCase{5, 2}, TeamByteCase{0x81, 2}, TeamByteCase{255, 2}));

TEST(CharacterSelectShareSlotTest, TheOwnersTimerIsLittleEndianAtOffsetFour) {
    uint8_t slot[share_slot::kSize] = {};
    CharacterSelectExchange::WriteOwnerFields(slot, 1.0f, kPhaseTeams);
    EXPECT_EQ(slot[4], 0x00);
    EXPECT_EQ(slot[5], 0x00);
    EXPECT_EQ(slot[6], 0x80);
    EXPECT_EQ(slot[7], 0x3F);
    EXPECT_EQ(slot[share_slot::kPhase], kPhaseTeams);
    CharacterSelectExchange::WriteOwnerFields(slot, 12.25f, kPhaseCharacters);
    EXPECT_EQ(CharacterSelectExchange::ReadTimer(slot), 12.25f);
    CharacterSelectExchange::WriteRecord(slot, CharacterSelectRecord{3, 4, 0x18});
    EXPECT_EQ(slot[9], 3);
    EXPECT_EQ(slot[10], 4);
    EXPECT_EQ(slot[11], 0x18);
    EXPECT_EQ(slot[0], 0) << "the sync code belongs to the barrier";
}

}  // namespace
}  // namespace app::ui::test
