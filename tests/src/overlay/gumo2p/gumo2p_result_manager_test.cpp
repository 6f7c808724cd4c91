#include "src/overlay/gumo2p/gumo2p_result_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "src/game/rules/game_kind.h"
#include "src/overlay/gumo2p/result_resource_request.h"

namespace Gumo::P2P {
namespace {

// Windows that keep what the flow did to them; the dialogue reaches its waiting states two
// frames after it starts, a point display waits three frames after it appears.
struct Log {
    std::vector<const char*> calls;
    uint32_t dialogues = 0;
    std::vector<uint32_t> pointTypes;
    std::vector<AbilityResultRecord> partyRecords;
    std::vector<TournamentResultRecord> tournamentRecords;
};
Log* g_log = nullptr;

class FakeDialogue final : public ResultDialogueWindow {
public:
    void EnterState1() override { g_log->calls.push_back("dialogue start"), state_ = 1; }
    void EnterState6() override { g_log->calls.push_back("dialogue close"), state_ = 6; }
    void OnDecide() override {
        if (state_ >= 5) return;
        g_log->calls.push_back("dialogue decide");
        decided_ = true;
        state_ = 5;
    }
    bool IsInState3Or4() const override { return state_ == 3 || state_ == 4; }
    uint32_t GetState() const override { return state_; }
    bool IsDecided() const override { return decided_; }
    void Update() override {
        if (state_ == 1 || state_ == 2 || state_ == 6) ++state_;
    }

private:
    uint32_t state_ = 0;
    bool decided_ = false;
};

class FakePoint final : public ResultPointWindow {
public:
    void Appear() override { g_log->calls.push_back("point appear"), state_ = kAppearing, frames_ = 0; }
    void AppearAtEnd() override { g_log->calls.push_back("point appear at end"), state_ = kWaiting; }
    void SkipAppear() override { g_log->calls.push_back("point skip"), state_ = kWaiting; }
    void Close() override { g_log->calls.push_back("point close"), state_ = kClosed; }
    bool IsAppearing() const override { return state_ == kAppearing; }
    bool IsWaiting() const override { return state_ == kWaiting; }
    bool IsClosed() const override { return state_ == kClosed; }
    void Update() override {
        if (state_ == kAppearing && ++frames_ >= 3) state_ = kWaiting;
    }

private:
    enum { kIdle, kAppearing, kWaiting, kClosed } state_ = kIdle;
    int frames_ = 0;
};

// A party result whose resources come in after two ready checks; it opens in a frame, a
// decide turns its one stat page, the next closes it over a frame.
class FakeParty final : public ResultPartyWindow {
public:
    bool IsAdded() const override { return true; }
    bool SetupTeamImages() override { return ++readyChecks_ > 2; }
    void EnterState1() override { g_log->calls.push_back("party start"), state_ = 1; }
    void EnterState2() override { g_log->calls.push_back("party start at end"), state_ = 2; }
    bool SetupStatus(bool automatic) override {
        g_log->calls.push_back(automatic ? "party page auto" : "party page");
        if (!pageLeft_) return false;
        pageLeft_ = false;
        state_ = 6;
        return true;
    }
    void OnDecide(bool automatic) override {
        g_log->calls.push_back(automatic ? "party decide auto" : "party decide");
        state_ = 5;
    }
    uint32_t GetState() const override { return state_; }
    void Update() override {
        if (state_ == 1 || state_ == 2 || state_ == 6) state_ = 3;
        if (state_ == 5) state_ = kStateClosed;
    }

private:
    uint32_t state_ = 0;
    int readyChecks_ = 0;
    bool pageLeft_ = true;
};

// A tournament result that joins its game on the second frame and counts up for three frames
// before it takes a decide.
class FakeTournament final : public ResultTournamentWindow {
public:
    bool IsAdded() const override { return ++frames_ > 1; }
    void EnterState1() override { g_log->calls.push_back("tournament start"), state_ = 1; }
    void EnterState3() override { g_log->calls.push_back("tournament close"), state_ = 3; }
    bool IsWaitingInState2() const override { return state_ == 2 && wait_ == 0; }
    uint32_t GetState() const override { return state_; }
    void Update() override {
        if (state_ == 1) state_ = 2, wait_ = 3;
        else if (state_ == 2 && wait_ > 0) --wait_;
        else if (state_ == 3) state_ = kStateClosed;
    }

private:
    uint32_t state_ = 0;
    uint32_t wait_ = 0;
    mutable int frames_ = 0;
};

std::unique_ptr<ResultDialogueWindow> MakeDialogue(uint8_t, uint16_t, uint8_t) {
    ++g_log->dialogues;
    return std::make_unique<FakeDialogue>();
}
std::unique_ptr<ResultPointWindow> MakePoint(uint32_t type, uint8_t, uint8_t, uint32_t) {
    g_log->pointTypes.push_back(type);
    return std::make_unique<FakePoint>();
}

std::unique_ptr<ResultPartyWindow> MakeParty(const AbilityResultRecord& record) {
    g_log->partyRecords.push_back(record);
    return std::make_unique<FakeParty>();
}
std::unique_ptr<ResultTournamentWindow> MakeTournament(const TournamentResultRecord& record) {
    g_log->tournamentRecords.push_back(record);
    return std::make_unique<FakeTournament>();
}

class ResultManagerTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log_; }
    void TearDown() override { g_log = nullptr; }
    bool RunUntilFinished(ResultWindowManager& manager, const ResultInput& input = {}, int limit = 60) {
        for (int i = 0; i < limit; ++i) {
            if (manager.Update(input)) return true;
        }
        return false;
    }
    Log log_;
    ResultWindowMakers makers_{&MakeDialogue, &MakePoint, &MakeParty, &MakeTournament};

    void ExpectCalls(const std::vector<const char*>& expected) const {
        ASSERT_EQ(log_.calls.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_STREQ(log_.calls[i], expected[i]) << i;
    }
};

TEST(ResultFlowKindTest, TheFlowFollowsTheSessionContextAndKind) {
    struct Case {
        ResultFlowInputs in;
        ResultWindowManager::FlowKind kind;
    };
    const Case cases[] = {
        {{kContextLocalVersus, 0, kKindNormal}, ResultWindowManager::kFlowNormal},
        {{kContextStory, 0, kKindSkillBattle}, ResultWindowManager::kFlowParty},
        {{kContextLocalVersus, 0, kKindSkillBattle}, ResultWindowManager::kFlowNormal},
        {{kContextLocalVersus, 0, kKindSkillBattleBoss}, ResultWindowManager::kFlowParty},
        {{kContextTournament, 0, kKindNormal}, ResultWindowManager::kFlowTournament},
        {{kContextSpecialScene, 0, kKindNormal}, ResultWindowManager::kFlowPointsOnly},
        {{kContextSpecialRules, 0, kKindNormal}, ResultWindowManager::kFlowSpecialRules},
        {{kContextTournament, 1, kKindNormal, true}, ResultWindowManager::kFlowNormal},
        {{kContextVersus, 2, kKindNormal, true, false, true}, ResultWindowManager::kFlowLeague},
        {{kContextVersus, 1, kKindSkillBattleBoss, true}, ResultWindowManager::kFlowParty},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResultWindowManager::ChooseFlowKind(c.in), c.kind) << c.in.playContext << " " << c.in.gameKind;
    }
}

TEST(ResultShownTest, LeagueMatchesAndSkippedResultsShowNoWindow) {
    EXPECT_TRUE(ResultWindowManager::ShouldShowResultWindow(false, kContextVersus, 1));
    EXPECT_FALSE(ResultWindowManager::ShouldShowResultWindow(false, kContextVersus, 2));
    EXPECT_FALSE(ResultWindowManager::ShouldShowResultWindow(false, kContextSpecialRules, 2));
    EXPECT_TRUE(ResultWindowManager::ShouldShowResultWindow(false, kContextLocalVersus, 2));
    EXPECT_FALSE(ResultWindowManager::ShouldShowResultWindow(true, kContextLocalVersus, 0));
}

TEST_F(ResultManagerTest, ASkippedResultMakesNothingAndFinishesAtOnce) {
    ResultWindowManager manager(makers_);
    manager.Open({}, true);
    EXPECT_TRUE(manager.Update({}));
    EXPECT_EQ(log_.dialogues, 0u);
    EXPECT_TRUE(log_.pointTypes.empty());
}

TEST_F(ResultManagerTest, ASetMatchAddsTheSetPointStep) {
    for (const bool multi : {false, true}) {
        ResultWindowManager manager(makers_);
        ResultFlowInputs in;
        in.gameKind = kKindNormal;
        in.multiGame = multi;
        manager.Open(in, false);
        EXPECT_EQ(manager.GetStepCount(), multi ? 4u : 3u);
        EXPECT_EQ(manager.GetSetPointDisplay() != nullptr, multi);
    }
}

// Without any input the dialogue acknowledges itself only by a decide; here it is pressed
// once it waits, and the points then appear at their end and close with the dialogue.
TEST_F(ResultManagerTest, TheNormalFlowWalksDialoguePointsAndClosing) {
    ResultWindowManager manager(makers_);
    manager.Open({}, false);
    ResultInput idle;
    manager.Update(idle);
    EXPECT_FALSE(manager.Update(idle));
    ResultInput decide;
    decide.decideRepeat = true;
    EXPECT_TRUE(RunUntilFinished(manager, decide));
    const std::vector<const char*> expected = {"dialogue start", "dialogue decide", "point appear at end",
                                               "point close",    "dialogue close"};
    ASSERT_EQ(log_.calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_STREQ(log_.calls[i], expected[i]) << i;
}

TEST_F(ResultManagerTest, AnAdvanceBeforeTheDialogueWaitsChangesNothing) {
    ResultWindowManager manager(makers_);
    manager.Open({}, false);
    ResultInput decide;
    decide.decideRepeat = true;
    manager.Update(decide);  // started: state 1 -> 2 on its next frame
    EXPECT_EQ(manager.GetDialogue()->GetState(), 1u);
    manager.Update(decide);
    EXPECT_FALSE(manager.GetDialogue()->IsDecided());
}

TEST_F(ResultManagerTest, ASpectatorGetsNoDialogueNorPointsButStillTheSets) {
    ResultWindowManager manager(makers_);
    ResultFlowInputs in;
    in.spectating = true;
    in.multiGame = true;
    manager.Open(in, false);
    EXPECT_EQ(manager.GetDialogue(), nullptr);
    EXPECT_EQ(manager.GetPointDisplay(), nullptr);
    ASSERT_NE(manager.GetSetPointDisplay(), nullptr);
    EXPECT_TRUE(RunUntilFinished(manager));
}

TEST_F(ResultManagerTest, TheLeagueFlowReplacesItsDisplayWithTheMatchPoints) {
    ResultWindowManager manager(makers_);
    ResultFlowInputs in;
    in.internetSession = true;
    in.leaguePoints = true;
    manager.Open(in, false);
    ResultInput decide;
    decide.decideRepeat = true;
    EXPECT_TRUE(RunUntilFinished(manager, decide));
    EXPECT_EQ(log_.pointTypes, (std::vector<uint32_t>{2, 0}));
}

// A tap is a short press that ends near where it began.
TEST_F(ResultManagerTest, OnlyAShortStillTapAdvances) {
    struct Case {
        int heldFrames;
        float releaseX;
        bool advance;
    };
    const Case cases[] = {{24, 105.0f, true}, {36, 100.0f, false}, {24, 111.0f, false}, {29, 110.0f, true}};
    for (const Case& c : cases) {
        ResultWindowManager manager(makers_);
        manager.Open({}, false);
        manager.Update({});
        ResultInput press;
        press.pointerRepeat = true;
        press.pointerHeld = true;
        press.pointer[0] = 100.0f;
        manager.Update(press);
        ResultInput hold;
        hold.pointerHeld = true;
        hold.pointer[0] = 100.0f;
        for (int i = 1; i < c.heldFrames; ++i) manager.Update(hold);
        EXPECT_FALSE(manager.GetAdvance());
        ResultInput release;
        release.pointer[0] = c.releaseX;
        manager.Update(release);
        EXPECT_EQ(manager.GetAdvance(), c.advance) << c.heldFrames << " " << c.releaseX;
    }
}

// The dialogue decided, the party result opens at its end once its pictures are in; the first
// decide turns its page, the second closes it, and the points and the closing follow.
TEST_F(ResultManagerTest, TheSkillBattleFlowShowsThePartyResultBetweenDialogueAndPoints) {
    ResultWindowManager manager(makers_);
    ResultFlowInputs in;
    in.playContext = kContextStory;
    in.gameKind = kKindSkillBattle;
    manager.Open(in, false);
    ASSERT_EQ(manager.GetFlowKind(), ResultWindowManager::kFlowParty);
    EXPECT_EQ(manager.GetStepCount(), 4u);
    ASSERT_EQ(log_.partyRecords.size(), 1u);
    EXPECT_EQ(log_.partyRecords[0].priority, ResultWindowManager::kPointPriority);
    EXPECT_EQ(log_.partyRecords[0].members[0].character, -1) << "no match: no party";
    EXPECT_FALSE(manager.Update({}));
    EXPECT_FALSE(manager.Update({}));
    EXPECT_EQ(manager.GetStep(), -1) << "the flow waits for the party result's pictures";
    ResultInput decide;
    decide.decideRepeat = true;
    EXPECT_TRUE(RunUntilFinished(manager, decide));
    ExpectCalls({"dialogue start", "dialogue decide", "party start at end", "party page", "party page",
                 "party decide", "point appear", "point skip", "point close", "dialogue close"});
}

// In the boss battle nobody needs to press: the page turns and the window closes by itself
// after the battle's wait, without the decide sound.
TEST_F(ResultManagerTest, ThePartyResultMovesOnByItselfAfterTheBattlesWait) {
    ResultWindowManager manager(makers_);
    ResultFlowInputs in;
    in.gameKind = kKindSkillBattleBoss;
    in.partyWaitSeconds = 0.1f;
    manager.SetupFlow(ResultWindowManager::kFlowParty, in);
    ResultInput decide;
    decide.decideRepeat = true;
    for (int i = 0; i < 8 && manager.GetStep() < 1; ++i) manager.Update(decide);
    ASSERT_EQ(manager.GetStep(), 1);
    int frames = 0;
    for (; frames < 60 && manager.GetPartyResult()->GetState() != ResultPartyWindow::kStateClosed; ++frames) {
        manager.Update({});
    }
    EXPECT_EQ(frames, 15) << "two waits of seven polls (a page, then the close) and the closing frame";
    ExpectCalls({"dialogue start", "dialogue decide", "party start at end", "party page auto", "party page auto",
                 "party decide auto", "point appear"});
}

// The tournament's window starts once it is in its game, takes no decide while it counts up,
// and closes on the first decide after.
TEST_F(ResultManagerTest, TheTournamentFlowWaitsForTheCountUpBeforeADecide) {
    ResultWindowManager manager(makers_);
    manager.SetWinner(7, 1, 1);
    ResultFlowInputs in;
    in.playContext = kContextTournament;
    manager.Open(in, false);
    ASSERT_EQ(manager.GetFlowKind(), ResultWindowManager::kFlowTournament);
    EXPECT_EQ(manager.GetDialogue(), nullptr);
    EXPECT_EQ(manager.GetPointDisplay(), nullptr);
    ASSERT_EQ(log_.tournamentRecords.size(), 1u);
    const TournamentResultRecord& record = log_.tournamentRecords[0];
    EXPECT_EQ(record.titleKind, 0u);
    EXPECT_EQ(record.character, 7u);
    EXPECT_EQ(record.skinFlag, 1u);
    EXPECT_EQ(record.winner, 1u);
    EXPECT_EQ(record.priority, 97u);
    ResultInput decide;
    decide.decideRepeat = true;
    EXPECT_FALSE(manager.Update(decide));
    EXPECT_EQ(manager.GetStep(), -1);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(manager.Update(decide)) << i;
    EXPECT_EQ(manager.GetTournamentResult()->GetState(), 2u) << "no decide before the count-up ended";
    EXPECT_TRUE(RunUntilFinished(manager, decide));
    ExpectCalls({"tournament start", "tournament close"});
}

TEST(ResultResourceRequestTest, RequestsAnswerTheirStateAndOnlyTheirOwnData) {
    ResultResourceRequest plain(6, 0);
    EXPECT_EQ(plain.UpdateState(false), ResultResourceRequest::kNoData);
    EXPECT_EQ(plain.UpdateState(true), ResultResourceRequest::kLoaded) << "no read queued: loaded, with or without data";

    ResultResourceRequest member(2, 17);
    EXPECT_EQ(member.UpdateState(true, true), ResultResourceRequest::kNoData);
    member.SetData(std::make_shared<int>(5));
    EXPECT_EQ(member.UpdateState(true), ResultResourceRequest::kLoaded);
    EXPECT_NE(member.GetData(17), nullptr);
    const std::shared_ptr<const void>& other = member.GetData(18);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(&other, &ResultResourceRequest(3, 1).GetData(2)) << "one shared empty reference";
}

TEST(ResultResourceStoreTest, KindsAreLookedUpByIndexOrIdentifier) {
    ResultResourceStore store;
    store.Put(3, std::make_unique<ResultResourceRequest>(1, 0));
    store.Put(0, std::make_unique<ResultResourceRequest>(4, 42));
    store.Put(0, std::make_unique<ResultResourceRequest>(2, 0));
    store.Put(0, std::make_unique<ResultResourceRequest>(6, 0));
    EXPECT_NE(store.Get(1, 3, 0), nullptr);
    EXPECT_EQ(store.Get(1, 2, 0), nullptr);
    EXPECT_EQ(store.Get(1, 40, 0), nullptr);
    EXPECT_NE(store.Get(4, 0, 42), nullptr);
    EXPECT_EQ(store.Get(4, 0, 41), nullptr);
    EXPECT_NE(store.Get(2, 0, 99), nullptr);
    EXPECT_EQ(store.Get(6, 0, 0), nullptr);
    EXPECT_EQ(store.Get(0, 0, 0), nullptr);
    EXPECT_EQ(store.Get(10, 0, 0), nullptr);
    store.ReleaseAll();
    EXPECT_EQ(store.Get(2, 0, 0), nullptr);
}

}  // namespace
}  // namespace Gumo::P2P
