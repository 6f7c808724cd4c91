// The screen's side of an internet session, on a session whose slots, barriers and clock the
// test sets: the start wait's time-out, the owner's timer and the decisions it forces.
#include <gtest/gtest.h>

#include "src/ui/characterselect/character_select_exchange.h"
#include "src/ui/characterselect/ui_character_select_icon.h"
#include "tests/src/ui/characterselect/character_select_fixture.h"

namespace app::ui::test {
namespace {

class ScriptedSession final : public CharacterSelectSession {
public:
    bool IsLobbyOwner() const override { return owner; }
    int32_t GetLobbyOwnerSlot() const override { return ownerSlot; }
    uint8_t* GetLocalSlot() override { return slots[local]; }
    const uint8_t* GetPlayerSlot(uint32_t player) const override { return player < 4 ? slots[player] : nullptr; }
    void ResetLocalSlot() override { std::fill(std::begin(slots[local]), std::end(slots[local]), uint8_t{0}); }
    bool Barrier(uint8_t code) override {
        barriers.push_back(code);
        return open;
    }
    void NotifyTimeout() override { ++timeouts; }
    int64_t GetClock() const override { return clock; }

    bool owner = false;
    int32_t ownerSlot = 1;
    uint32_t local = 0;
    bool open = true;
    int64_t clock = 0;
    uint32_t timeouts = 0;
    std::vector<uint8_t> barriers;
    uint8_t slots[4][share_slot::kSize] = {};
};

class CharacterSelectSessionTest : public CharacterSelectFixture {
protected:
    void StartOnline(uint32_t players) {
        SetMatch(1, 0, std::vector<bool>(players, false));
        GameState::MatchSettings settings = *GetGameState();
        settings.link = 1;
        SetMatchSettings(&settings);
        AddScreen(&session_);
    }
    ScriptedSession session_;
};

TEST_F(CharacterSelectSessionTest, APeerThatNeverArrivesTimesTheWaitOutAfterThirtySeconds) {
    session_.open = false;
    StartOnline(2);
    Frames(5);
    ASSERT_EQ(screen_->GetState(), UICharacterSelect::StateOnlineWait);
    EXPECT_EQ(session_.barriers.back(), UICharacterSelect::kBarrierEnter);
    session_.clock = UICharacterSelect::kWaitTimeoutTicks - 1;
    Frame();
    EXPECT_EQ(session_.timeouts, 0u);
    session_.clock = UICharacterSelect::kWaitTimeoutTicks;
    Frames(2);
    EXPECT_EQ(session_.timeouts, 2u) << "told on every update past the limit";
    session_.open = true;
    Frame();
    EXPECT_EQ(screen_->GetState(), UICharacterSelect::StateSelect);
}

TEST_F(CharacterSelectSessionTest, AClientFollowsTheOwnersTimerOnlyInTheSamePhase) {
    StartOnline(2);
    Frames(5);
    ASSERT_EQ(screen_->GetState(), UICharacterSelect::StateSelect);
    CharacterSelectExchange::WriteOwnerFields(session_.slots[1], 12.5f, kPhaseTeams);
    Frame();
    EXPECT_EQ(screen_->GetTimer(), 0.0f) << "the owner is in another phase";
    CharacterSelectExchange::WriteOwnerFields(session_.slots[1], 12.5f, kPhaseCharacters);
    Frame();
    EXPECT_EQ(screen_->GetTimer(), 12.5f);
    EXPECT_TRUE(log_->Of(MsgCharacterSelectDecideAllPlayer::kId).empty());
    CharacterSelectExchange::WriteOwnerFields(session_.slots[1], 30.0f, kPhaseCharacters);
    Frames(3);
    EXPECT_EQ(log_->PlayersOf(MsgCharacterSelectDecideAllPlayer::kId), (std::vector<uint32_t>{0})) << "once";
    EXPECT_EQ(log_->PlayersOf(MsgCharacterSelectDecideAll::kId), (std::vector<uint32_t>{0, 1}))
        << "online every player takes part";
}

// The local record reaches this machine's slot; the owner's slot also carries its timer.
TEST_F(CharacterSelectSessionTest, TheLocalRecordAndTheOwnersTimerAreWrittenIntoTheSlot) {
    session_.owner = true;
    session_.ownerSlot = 0;
    StartOnline(2);
    Frames(5);
    Press(0, Input::button::kRight);
    EXPECT_EQ(session_.slots[0][share_slot::kCharacter], UICharacterSelectIcon::kCells[1]);
    EXPECT_EQ(session_.slots[0][share_slot::kPhase], kPhaseCharacters);
    EXPECT_GT(CharacterSelectExchange::ReadTimer(session_.slots[0]), 0.0f);
}

TEST_F(CharacterSelectSessionTest, TwoPlayersOnlineGoFromTheCharactersStraightToTheLeavingBarrier) {
    StartOnline(2);
    Frames(5);
    Press(0, Input::button::kDecide);
    session_.slots[1][share_slot::kCharacter] = 4;
    session_.slots[1][share_slot::kFlags] = record_flag::kComplete;
    Frames(4);
    EXPECT_EQ(screen_->GetState(), UICharacterSelect::StateOut) << "the barrier opened at once";
    EXPECT_EQ(session_.barriers.back(), UICharacterSelect::kBarrierLeave);
    EXPECT_TRUE(log_->Of(MsgCharacterSelectChangeState::kId).size() == 1) << "no team phase";
}

}  // namespace
}  // namespace app::ui::test
