#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "tests/src/game/gumo/support/test_match.h"

namespace {

using Gauge = Gumo::OjamaGauge::GumoOjamaGaugeBase;
using GumoTest::Match;

// Puts amounts straight into one sender's stages: due through AddDirect, waiting through
// a committed announcement, incoming through an announcement alone.
void Fill(Gauge* gauge, uint32_t sender, uint32_t due, uint32_t waiting, uint32_t incoming) {
    gauge->AddDirect(sender, due);
    gauge->AddIncoming(sender, waiting);
    gauge->CommitIncoming(sender, 1);
    gauge->AddIncoming(sender, incoming);
}

struct CreditCase {
    uint32_t credit;
    uint32_t attack;
    uint32_t incoming;
    uint32_t creditLeft;
};
class GaugeCreditTest : public ::testing::TestWithParam<CreditCase> {};

TEST_P(GaugeCreditTest, CreditAbsorbsAnnouncedGarbageFirst) {
    const CreditCase& c = GetParam();
    Match match;
    Gauge* gauge = match[0].gauge;
    gauge->Consume(0, c.credit);  // nothing to consume: all of it becomes credit
    ASSERT_EQ(gauge->GetSender(0).credit, c.credit);
    gauge->AddIncoming(0, c.attack);
    EXPECT_EQ(gauge->GetSender(0).incoming, c.incoming);
    EXPECT_EQ(gauge->GetSender(0).credit, c.creditLeft);
}
INSTANTIATE_TEST_SUITE_P(Table, GaugeCreditTest,
                         ::testing::Values(CreditCase{4, 10, 6, 0}, CreditCase{15, 10, 0, 5}, CreditCase{0, 7, 7, 0},
                                           CreditCase{10, 10, 0, 0}));

TEST(GaugeTest, OffsetTakesDueThenWaitingThenIncoming) {
    Match match;
    Gauge* gauge = match[0].gauge;
    gauge->SetOffsetFromWaiting(false);
    Fill(gauge, 2, 3, 5, 4);
    EXPECT_EQ(gauge->Offset(2, 10), 0u);
    EXPECT_EQ(gauge->GetSender(2).due, 0u);
    EXPECT_EQ(gauge->GetSender(2).waiting, 0u);
    EXPECT_EQ(gauge->GetSender(2).incoming, 2u);
}

TEST(GaugeTest, VersusSeatsWithoutTheTeamFlagOffsetFromWaiting) {
    Match match;  // the game kind of a fresh game state is 1
    EXPECT_TRUE(match[0].gauge->IsOffsetFromWaiting());
    EXPECT_TRUE(match[0].gauge->IsMixedKind());
    for (uint32_t seat = 0; seat < 1; ++seat) GetPlayerSetup(&seat)->klotLevel |= 0x4000;
    Gauge flagged(match[0].player);
    EXPECT_FALSE(flagged.IsOffsetFromWaiting());
}

TEST(GaugeTest, OffsetFromWaitingLeavesDueForLast) {
    Match match;
    Gauge* gauge = match[0].gauge;
    gauge->SetOffsetFromWaiting(true);
    Fill(gauge, 2, 3, 5, 4);
    EXPECT_EQ(gauge->Offset(2, 10), 0u);
    EXPECT_EQ(gauge->GetSender(2).waiting, 0u);
    EXPECT_EQ(gauge->GetSender(2).incoming, 0u);
    EXPECT_EQ(gauge->GetSender(2).due, 2u);
}

TEST(GaugeTest, OffsetAnswersTheLeftoverAndSpendsCredit) {
    Match match;
    Gauge* gauge = match[0].gauge;
    gauge->SetOffsetFromWaiting(false);
    gauge->Consume(1, 3);  // credit 3
    gauge->AddDirect(1, 4);
    EXPECT_EQ(gauge->Offset(1, 5), 4u);  // 5 + 3 credit - 4 due
    EXPECT_EQ(gauge->GetSender(1).credit, 0u);
    EXPECT_EQ(gauge->GetSourceTotal(1), 0u);
}

TEST(GaugeTest, ConsumeBeyondTheStagesBecomesCredit) {
    Match match;
    Gauge* gauge = match[0].gauge;
    Fill(gauge, 0, 3, 4, 0);
    gauge->Consume(0, 12);
    EXPECT_EQ(gauge->GetSourceTotal(0), 0u);
    EXPECT_EQ(gauge->GetSender(0).credit, 5u);
}

TEST(GaugeTest, TakeDueReportsTheShortfall) {
    Match match;
    Gauge* gauge = match[0].gauge;
    gauge->AddDirect(0, 5);
    EXPECT_EQ(gauge->TakeDue(0, 3), 0u);
    EXPECT_EQ(gauge->TakeDue(0, 6), 4u);
    EXPECT_EQ(gauge->GetSourceDue(0), 0u);
}

TEST(GaugeTest, AdditionsSaturateAtTheMaximum) {
    Match match;
    Gauge* gauge = match[0].gauge;
    gauge->SetMaximum(100);
    gauge->AddDirect(0, 80);
    gauge->AddDirect(0, 80);
    EXPECT_EQ(gauge->GetSourceDue(0), 100u);
    EXPECT_EQ(gauge->AddCapped(0xFFFFFFF0u, 0xFFFFFFF0u), 100u);
    gauge->SetMaximum(Gauge::kSaturation);
    gauge->AddIncoming(1, 0x7FFFFFF0u);
    gauge->AddIncoming(1, 0x7FFFFFF0u);
    EXPECT_EQ(gauge->GetSender(1).incoming, Gauge::kSaturation);
    EXPECT_EQ(gauge->GetTotal(), Gauge::kSaturation);
}

TEST(GaugeTest, NewTotalShowsAtTheBottomOfAnEightFrameFadeThenFadesIn) {
    Match match;
    Gauge* gauge = match[0].gauge;
    gauge->AddDirect(1, 72);
    std::vector<float> scales;
    for (int frame = 0; frame < 7; ++frame) {
        gauge->Update();
        EXPECT_EQ(gauge->GetShownTotal(), 0u) << "frame " << frame;
    }
    gauge->Update();
    EXPECT_EQ(gauge->GetShownTotal(), 72u);
    EXPECT_FLOAT_EQ(gauge->GetDisplayScale(), 0.0f);
    gauge->Update();
    EXPECT_GT(gauge->GetDisplayScale(), 0.0f);
    EXPECT_LT(gauge->GetDisplayScale(), 0.1f);
    // The fade-in rises by a twelfth a frame until it rests at full size.
    int frames = 1;
    while (gauge->GetDisplayState() != 0 && frames < 20) {
        gauge->Update();
        ++frames;
    }
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 13);
    EXPECT_FLOAT_EQ(gauge->GetDisplayScale(), 1.0f);
    const uint32_t* icons = gauge->GetIcons();
    const std::vector<uint32_t> shown(icons, icons + 6);
    EXPECT_EQ(shown, (std::vector<uint32_t>{5, 5, 6, 6, 0, 0}));  // 30, 30, 6, 6
}

struct IconCase {
    uint32_t total;
    uint32_t first;
    std::vector<uint32_t> icons;
};
class GaugeIconTest : public ::testing::TestWithParam<IconCase> {};

TEST_P(GaugeIconTest, SplitsTheTotalIntoLargestDenominationsFirst) {
    const IconCase& c = GetParam();
    Match match;
    Gauge* gauge = match[0].gauge;
    gauge->AddDirect(0, c.total);
    for (int frame = 0; frame < 8; ++frame) gauge->UpdateDisplay();
    gauge->SetFirstDenomination(c.first);
    gauge->UpdateIcons();
    EXPECT_EQ(std::vector<uint32_t>(gauge->GetIcons(), gauge->GetIcons() + 6), c.icons);
}
INSTANTIATE_TEST_SUITE_P(Table, GaugeIconTest,
                         ::testing::Values(IconCase{1500, 0, {1, 5, 5, 0, 0, 0}}, IconCase{37, 0, {5, 6, 7, 0, 0, 0}},
                                           IconCase{1500, 4, {5, 5, 5, 5, 5, 5}}, IconCase{0, 0, {0, 0, 0, 0, 0, 0}},
                                           // No denomination offered: the slots keep what they held.
                                           IconCase{12, 7, {0, 0, 0, 0, 0, 0}}));

// The icons as spelled afresh from the shown total: largest denominations first, from the
// first one offered.
std::vector<uint32_t> SpellIcons(uint32_t shownTotal, uint32_t first) {
    std::vector<uint32_t> icons(Gauge::kIconCount, 0);
    int64_t rest = shownTotal;
    for (uint32_t& icon : icons) {
        for (uint32_t d = first; d < Gauge::kDenominationCount && rest > 0; ++d) {
            if (Gauge::kDenominations[d] <= rest) {
                icon = d + 1;
                rest -= Gauge::kDenominations[d];
                break;
            }
        }
    }
    return icons;
}

TEST(GaugeTest, FrameUpdatesKeepTheIconsSpellingTheShownTotal) {
    Match match;
    Gauge* gauge = match[0].gauge;
    Gauge other(match[0].player);
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"garbage due", [&] { gauge->AddDirect(1, 37); }},
        {"more from another sender", [&] { gauge->AddDirect(4, 1500); }},
        {"a later first denomination", [&] { gauge->SetFirstDenomination(4); }},
        {"the first denomination back", [&] { gauge->SetFirstDenomination(0); }},
        {"an offset", [&] {
             (void)gauge->Offset(4, 1400);
             gauge->RefreshTotal(4, 0);
         }},
        {"garbage merged in", [&] {
             other.AddDirect(2, 725);
             for (int frame = 0; frame < 30; ++frame) other.Update();
             ASSERT_EQ(other.GetIcons()[0], 2u);
             gauge->MergeFrom(&other);
             // The gauge merged from shows nothing any more.
             EXPECT_EQ(std::vector<uint32_t>(other.GetIcons(), other.GetIcons() + Gauge::kIconCount),
                       std::vector<uint32_t>(Gauge::kIconCount, 0));
         }},
        {"due garbage taken", [&] {
             (void)gauge->TakeDue(2, 725);
             gauge->RefreshTotal(2, 0);
         }},
        {"everything cleared", [&] {
             gauge->ClearAll();
             gauge->RefreshTotal(-1, 1);
         }},
        {"garbage again", [&] { gauge->AddDirect(0, 6); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        for (int frame = 0; frame < 30; ++frame) {
            gauge->Update();
            ASSERT_EQ(std::vector<uint32_t>(gauge->GetIcons(), gauge->GetIcons() + Gauge::kIconCount),
                      SpellIcons(gauge->GetShownTotal(), gauge->GetFirstDenomination()))
                << "frame " << frame;
        }
    }
}

TEST(GaugeTest, AppearanceRestsInViewUntilTheNextAppearRunsItBack) {
    Match match;
    Gauge* gauge = match[0].gauge;
    gauge->Appear();
    for (int frame = 0; frame < 12; ++frame) gauge->AnimateAppearance();
    EXPECT_FLOAT_EQ(gauge->GetAppearRatio(), 12.0f * 0.083333336f);
    EXPECT_FALSE(gauge->IsAppearing());
    gauge->AnimateAppearance();
    EXPECT_FLOAT_EQ(gauge->GetAppearRatio(), 12.0f * 0.083333336f);
    gauge->Appear();
    for (int frame = 0; frame < 12; ++frame) gauge->AnimateAppearance();
    EXPECT_FLOAT_EQ(gauge->GetAppearRatio(), 0.0f);
    EXPECT_FALSE(gauge->IsLeaving());
}

TEST(GaugeTest, BlockingDiscardsLandingGarbageUnlessForced) {
    Match match;
    Gauge* gauge = match[0].gauge;
    gauge->SetBlocking(true);
    gauge->AddIncoming(1, 9);
    gauge->CommitIncoming(1, 0);
    EXPECT_EQ(gauge->GetSourceTotal(1), 0u);
    gauge->AddIncoming(1, 9);
    gauge->CommitIncoming(1, 1);
    EXPECT_EQ(gauge->GetSender(1).waiting, 9u);
}

TEST(GaugeTest, MergeSetsTheMergedCreditAgainstTheStages) {
    Match match;
    Gauge* gauge = match[0].gauge;
    Gauge other(match[0].player);
    gauge->AddDirect(3, 2);
    gauge->AddIncoming(3, 9);
    gauge->CommitIncoming(3, 1);
    other.Consume(3, 5);  // credit 5
    other.AddDirect(5, 4);
    gauge->MergeFrom(&other);
    EXPECT_EQ(gauge->GetSender(3).due, 0u);
    EXPECT_EQ(gauge->GetSender(3).waiting, 6u);
    EXPECT_EQ(gauge->GetSender(3).credit, 0u);
    EXPECT_EQ(gauge->GetSourceDue(5), 4u);
    EXPECT_EQ(other.GetTotal(), 0u);
    EXPECT_EQ(other.GetSender(3).credit, 0u);
}

TEST(GaugeTest, MergeConvertsFourBlockRecordsToBlobs) {
    Match match;
    Gauge* gauge = match[0].gauge;
    Gauge other(match[0].player);
    other.AddDirect(1, 4);
    other.SetSourceOtherUnit(1, true);
    EXPECT_TRUE(other.AnyOtherUnit());
    gauge->MergeFrom(&other);
    EXPECT_EQ(gauge->GetSourceDue(1), 9u);  // four-block value 4 is 9 blobs
    EXPECT_FALSE(other.AnyOtherUnit());
}

TEST(GaugeTest, WithoutDelayReleasedGarbageIsDueAtOnce) {
    Match match;
    Gauge* gauge = match[0].gauge;
    gauge->AddIncoming(1, 6);
    gauge->CommitIncoming(1, 0);
    gauge->SetSourceHold(1, 1);
    EXPECT_EQ(gauge->GetSourceDue(1), 0u);
    gauge->SetSourceHold(1, 0);
    EXPECT_EQ(gauge->GetSourceDue(1), 6u);
}

TEST(GaugeTest, DelayedGarbageIsDueExactlyAtItsArrivalFrame) {
    Match match;
    Gauge* gauge = match[0].gauge;
    gauge->SetDelayKind(1);  // 120 frames
    EXPECT_EQ(gauge->GetArrivalDelay(1), 120u);
    match[0].player->SetFrameCount(50);
    gauge->AddIncoming(1, 6);
    gauge->CommitIncoming(1, 0);
    gauge->SetSourceHold(1, 0);
    EXPECT_EQ(gauge->GetSender(1).arrivalFrame, 170u);
    match[0].player->SetFrameCount(169);
    gauge->DeliverDue();
    EXPECT_EQ(gauge->GetSourceDue(1), 0u);
    match[0].player->SetFrameCount(170);
    gauge->DeliverDue();
    EXPECT_EQ(gauge->GetSourceDue(1), 6u);
    EXPECT_EQ(gauge->GetSender(1).arrivalFrame, 0u);
}

TEST(GaugeTest, InAMatchTheArrivalCountsFromTheAgreedBase) {
    Match match;
    Gauge* gauge = match[0].gauge;
    gauge->SetDelayKind(3);  // 180 frames
    gauge->SetExtraDelay(20);
    match.manager.inProgress = true;
    gauge->SetSourceArrival(1, 100);
    gauge->AddIncoming(1, 6);
    gauge->CommitIncoming(1, 0);
    match[0].player->SetFrameCount(250);
    gauge->SetSourceHold(1, 0);
    EXPECT_EQ(gauge->GetSender(1).arrivalFrame, 300u);
    EXPECT_EQ(gauge->GetSourceDue(1), 0u);
    match[0].player->SetFrameCount(300);
    gauge->SetSourceHold(1, 0);
    EXPECT_EQ(gauge->GetSourceDue(1), 6u);
}

TEST(GaugeTest, EachSendersArrivalIsDeliveredOnItsOwnFrame) {
    Match match;
    Gauge* gauge = match[0].gauge;
    gauge->SetDelayKind(1);  // 120 frames
    const auto announce = [&](uint32_t sender, uint32_t n) {
        gauge->AddIncoming(sender, n);
        gauge->CommitIncoming(sender, 0);
    };
    announce(1, 6);
    announce(5, 4);
    match[0].player->SetFrameCount(50);
    gauge->SetSourceHold(5, 0);  // arrives at 170
    match[0].player->SetFrameCount(60);
    gauge->SetSourceHold(1, 0);  // arrives at 180
    for (uint32_t frame = 160; frame <= 185; ++frame) {
        match[0].player->SetFrameCount(frame);
        gauge->DeliverDue();
        EXPECT_EQ(gauge->GetSourceDue(5), frame >= 170 ? 4u : 0u) << frame;
        EXPECT_EQ(gauge->GetSourceDue(1), frame >= 180 ? 6u : 0u) << frame;
        EXPECT_EQ(gauge->GetSender(5).arrivalFrame, frame >= 170 ? 0u : 170u) << frame;
        EXPECT_EQ(gauge->GetSender(1).arrivalFrame, frame >= 180 ? 0u : 180u) << frame;
    }
}

TEST(GaugeTest, AnAgreedArrivalInAMatchIsDeliveredByTheFrameStep) {
    Match match;
    Gauge* gauge = match[0].gauge;
    gauge->SetDelayKind(3);  // 180 frames
    match.manager.inProgress = true;
    gauge->SetSourceArrival(3, 100);
    gauge->AddIncoming(3, 5);
    gauge->CommitIncoming(3, 0);
    match[0].player->SetFrameCount(250);
    gauge->SetSourceHold(3, 0);
    ASSERT_EQ(gauge->GetSender(3).arrivalFrame, 280u);
    match[0].player->SetFrameCount(280);
    gauge->DeliverDue();
    EXPECT_EQ(gauge->GetSourceDue(3), 5u);
    EXPECT_EQ(gauge->GetSender(3).arrivalFrame, 0u);
}

TEST(GaugeTest, AnArrivalWhoseGarbageWasCancelledDeliversNothingLater) {
    Match match;
    Gauge* gauge = match[0].gauge;
    gauge->SetDelayKind(1);
    gauge->SetOffsetFromWaiting(true);
    gauge->AddIncoming(2, 6);
    gauge->CommitIncoming(2, 0);
    match[0].player->SetFrameCount(10);
    gauge->SetSourceHold(2, 0);
    ASSERT_EQ(gauge->GetSender(2).arrivalFrame, 130u);
    EXPECT_EQ(gauge->Offset(2, 6), 0u);
    gauge->DeliverDue();
    EXPECT_EQ(gauge->GetSender(2).arrivalFrame, 0u);
    // New garbage waits on a hold; nothing is on its way, whatever the frame reads.
    gauge->AddIncoming(2, 3);
    gauge->CommitIncoming(2, 0);
    for (const uint32_t frame : {0u, 10u, 130u}) {
        match[0].player->SetFrameCount(frame);
        gauge->DeliverDue();
        EXPECT_EQ(gauge->GetSourceDue(2), 0u) << frame;
        EXPECT_EQ(gauge->GetSender(2).waiting, 3u) << frame;
    }
}

TEST(GaugeTest, AnUnknownDelayKindDelaysNothing) {
    Match match;
    Gauge* gauge = match[0].gauge;
    gauge->SetDelayKind(7);
    EXPECT_EQ(gauge->GetArrivalDelay(0), 0u);
}

TEST(GaugeTest, ListenersHearNonZeroRefreshesOnce) {
    struct Counter : Gauge::Listener {
        int calls = 0;
        void OnGaugeChanged() override { ++calls; }
    } counter;
    Match match;
    Gauge* gauge = match[0].gauge;
    gauge->AddListener(&counter);
    gauge->AddListener(&counter);
    gauge->RefreshTotal(-1, 1);
    EXPECT_EQ(counter.calls, 0);
    gauge->AddDirect(0, 3);
    EXPECT_EQ(counter.calls, 1);
}


// The totals by their definitions, recounted over every sender's record.
struct Recount {
    uint32_t total = 0;
    uint32_t capped = 0;
    uint32_t due = 0;
};

Recount RecountTotals(const Gauge& gauge) {
    auto saturated = [](uint64_t a, uint64_t b) {
        return static_cast<uint32_t>(std::min<uint64_t>(a + b, Gauge::kSaturation));
    };
    const uint32_t maximum = gauge.GetMaximum();
    auto capped = [maximum](uint32_t a, uint32_t b) { return b <= maximum && a < maximum - b ? a + b : maximum; };
    Recount r;
    for (uint32_t k = 0; k < Gauge::kSenderCount; ++k) {
        const Gauge::Sender& s = gauge.GetSender(k);
        r.total = saturated(r.total, saturated(saturated(s.incoming, s.waiting), s.due));
        r.capped = capped(r.capped, capped(s.waiting, s.due));
        r.due = saturated(r.due, s.due);
    }
    return r;
}

// Seeded runs of every operation that moves garbage between a sender's stages (with merges,
// deliveries on the frame step and low caps), from empty gauges to crowded ones: after each
// step the totals, which add only the senders known to hold garbage, equal the recount.
TEST(GaugeTest, TotalsEqualARecountAfterEveryOperation) {
    uint32_t heldSteps = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Match match;
        Gauge* gauge = match[0].gauge;
        Gauge other(match[0].player);
        std::mt19937 random(seed);
        auto pick = [&random](uint32_t n) { return static_cast<uint32_t>(random() % n); };
        const uint32_t maxima[] = {Gauge::kSaturation, 30, 7, 0};
        gauge->SetMaximum(maxima[seed % 4]);
        gauge->SetOffsetFromWaiting(seed % 3 == 0);
        for (uint32_t step = 0; step < 400; ++step) {
            const uint32_t sender = pick(Gauge::kSenderCount);
            const uint32_t amount = pick(4) == 0 ? 0 : pick(40);
            switch (pick(12)) {
                case 0: gauge->AddIncoming(sender, amount); break;
                case 1: gauge->CommitIncoming(sender, static_cast<uint8_t>(pick(2))); break;
                case 2: gauge->AddDirect(sender, amount); break;
                case 3: gauge->Offset(sender, amount); break;
                case 4: gauge->TakeDue(sender, amount); break;
                case 5: gauge->Consume(sender, amount); break;
                case 6: gauge->SetSenderAmounts(sender, pick(2) * amount, pick(2) * amount, pick(2) * amount); break;
                case 7: gauge->SetSourceHold(sender, static_cast<uint8_t>(pick(2))); break;
                case 8: gauge->SetBlocking(pick(4) == 0); break;
                case 9:
                    other.AddDirect(sender, amount);
                    other.AddIncoming(pick(Gauge::kSenderCount), amount);
                    if (pick(3) == 0) gauge->MergeFrom(&other);
                    break;
                case 10:
                    if (pick(20) == 0) gauge->ClearAll();
                    break;
                default:
                    match[0].player->SetFrameCount(match[0].player->GetFrameCount() + 1 + pick(60));
                    gauge->Update();
                    break;
            }
            const Recount expected = RecountTotals(*gauge);
            ASSERT_EQ(gauge->GetTotal(), expected.total) << "seed " << seed << " step " << step;
            ASSERT_EQ(gauge->GetTotalCapped(), expected.capped) << "seed " << seed << " step " << step;
            ASSERT_EQ(gauge->GetTotalDue(), expected.due) << "seed " << seed << " step " << step;
            ASSERT_EQ(other.GetTotal(), RecountTotals(other).total) << "seed " << seed << " step " << step;
            heldSteps += expected.total != 0 ? 1 : 0;
        }
    }
    // Most steps hold garbage somewhere, and some hold none.
    EXPECT_GT(heldSteps, 8000u);
    EXPECT_LT(heldSteps, 16000u);
}

}  // namespace
