#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "src/game/match/manager/result_exchange.h"

namespace {

using Gumo::PlanComputerRetirement;
using Gumo::ResultExchange;
using Gumo::ResultSeat;

ResultSeat ResultHuman() {
    ResultSeat s;
    s.present = true;
    return s;
}

ResultSeat ResultComputer(uint32_t score, uint32_t frame) {
    ResultSeat s;
    s.present = true;
    s.human = false;
    s.score = score;
    s.frame = frame;
    return s;
}

TEST(MixedResultTest, ComputersRetireByHowManyHumansStillStand) {
    struct Case {
        const char* name;
        std::array<ResultSeat, 4> seats;
        bool answer;
        uint8_t stopMask;
    };
    ResultSeat fallenHuman = ResultHuman();
    fallenHuman.inGame = false;
    const Case cases[] = {
        {"two humans: nothing changes", {ResultHuman(), ResultComputer(5, 9), ResultHuman(), ResultComputer(7, 9)}, true, 0},
        {"one human: every computer stops",
         {ResultHuman(), ResultComputer(5, 9), fallenHuman, ResultComputer(7, 9)}, false, 0b1010},
        {"no human: the best scorer stays",
         {fallenHuman, ResultComputer(5, 9), ResultComputer(8, 9), ResultComputer(8, 9)}, false, 0b1010},
        {"no scores: seat 0 stays when it is a computer",
         {ResultComputer(0, 9), ResultComputer(0, 9), fallenHuman, ResultComputer(0, 9)}, false, 0b1010},
        {"no scores, seat 0 human: every computer stops",
         {fallenHuman, ResultComputer(0, 9), ResultComputer(0, 9), ResultSeat{}}, false, 0b0110},
    };
    for (const Case& c : cases) {
        const Gumo::RetirePlan plan = PlanComputerRetirement(c.seats, false, false, false);
        EXPECT_EQ(plan.answer, c.answer) << c.name;
        EXPECT_EQ(plan.stopMask, c.stopMask) << c.name;
        EXPECT_EQ(plan.setsResult, c.stopMask != 0) << c.name;
    }
    // Asking changes nothing; with no computer, or once play has ended, the answer is no.
    const std::array<ResultSeat, 2> one = {ResultHuman(), ResultComputer(3, 40)};
    EXPECT_TRUE(PlanComputerRetirement(one, true, false, false).answer);
    EXPECT_EQ(PlanComputerRetirement(one, true, false, false).stopMask, 0);
    EXPECT_FALSE(PlanComputerRetirement(one, true, true, false).answer);
    const std::array<ResultSeat, 2> humans = {ResultHuman(), ResultHuman()};
    EXPECT_FALSE(PlanComputerRetirement(humans, true, false, false).answer);
    // Over a relay the agreed value comes from the relay, not from the computer's frame.
    const Gumo::RetirePlan relayed = PlanComputerRetirement(one, false, false, true);
    EXPECT_EQ(relayed.stopMask, 0b10);
    EXPECT_FALSE(relayed.setsResult);
    EXPECT_EQ(PlanComputerRetirement(one, false, false, false).resultValue, 40u);
}

TEST(MixedResultTest, TheExchangeRetiresOnlyOnceEveryMachineHasCaughtUpAndFallsBackWhenBusy) {
    ResultExchange exchange;
    exchange.RequestResult(true, true, false);
    EXPECT_EQ(exchange.GetState(), ResultExchange::kRequested);
    exchange.OnLinkReady();
    const std::array<uint8_t, 1> behind = {0};
    const std::array<uint8_t, 1> ready = {1};
    const std::array<uint8_t, 1> agreed = {2};
    EXPECT_FALSE(exchange.Step(true, behind));  // still stepping players
    EXPECT_EQ(exchange.GetState(), ResultExchange::kWaiting);
    EXPECT_FALSE(exchange.Step(false, behind));
    EXPECT_EQ(exchange.GetOwnStatus(), 1);
    EXPECT_FALSE(exchange.Step(false, behind));  // the other machine has not caught up
    EXPECT_EQ(exchange.GetState(), ResultExchange::kReady);
    EXPECT_FALSE(exchange.Step(false, ready));
    EXPECT_EQ(exchange.GetState(), ResultExchange::kAgreed);
    EXPECT_FALSE(exchange.Step(true, agreed));  // busy again: back to waiting
    EXPECT_EQ(exchange.GetState(), ResultExchange::kWaiting);
    EXPECT_EQ(exchange.GetOwnStatus(), 0);
    EXPECT_FALSE(exchange.Step(false, ready));
    EXPECT_FALSE(exchange.Step(false, ready));
    EXPECT_FALSE(exchange.Step(false, ready));  // agreed here, the other not yet
    EXPECT_TRUE(exchange.Step(false, agreed));
    EXPECT_EQ(exchange.GetState(), ResultExchange::kDone);
    EXPECT_FALSE(exchange.IsPending());
    exchange.RequestResult(false, true, false);  // a finished exchange stays finished
    EXPECT_EQ(exchange.GetState(), ResultExchange::kDone);
}

TEST(MixedResultTest, ARefusalOnEitherSideEndsTheExchange) {
    ResultExchange refused;
    refused.RequestResult(true, false, false);
    EXPECT_EQ(refused.GetState(), ResultExchange::kDone);
    EXPECT_EQ(refused.GetOwnStatus(), ResultExchange::kStatusRefused);

    ResultExchange other;
    other.RequestResult(true, true, false);
    other.OnLinkReady();
    const std::array<uint8_t, 2> statuses = {1, ResultExchange::kStatusRefused};
    EXPECT_FALSE(other.Step(false, statuses));
    EXPECT_EQ(other.GetState(), ResultExchange::kDone);

    ResultExchange cancelled;
    cancelled.RequestResult(true, true, false);
    cancelled.RequestResult(false, true, false);
    EXPECT_EQ(cancelled.GetState(), ResultExchange::kIdle);
    EXPECT_FALSE(cancelled.IsPending());
}

}  // namespace
