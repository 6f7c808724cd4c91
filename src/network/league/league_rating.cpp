#include "src/network/league/league_rating.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "src/network/wire.h"

namespace app::net {
namespace {

constexpr LeagueClassRule kClassTable[kTopLeagueClass] = {
    {3, 0, 0, 0, 0},      {5, 0, 0, 0, 0},      {7, 0, 0, 0, 0},      {3, 100, 7, 10, 3},
    {5, 100, 9, 9, 3},    {7, 100, 11, 8, 3},   {9, 100, 14, 7, 3},   {11, 100, 16, 6, 3},
    {13, 100, 18, 5, 2},  {15, 100, 22, 4, 3},  {17, 100, 25, 3, 3},  {19, 100, 29, 2, 2},
    {24, 0, 0, 2, 3},     {24, 0, 0, 1, 2},     {0, 0, 0, 1, 2},
};

constexpr uint16_t kTierThresholds[] = {2600, 2700, 2800, 2900, 3000};
constexpr int32_t kMaxCardRatingGap = 400;
constexpr int32_t kMaxStoredRatingJump = 200;
constexpr double kRatingStep = 32.0;
constexpr uint32_t kFirstLeagueSearchBit = 13;
constexpr uint8_t kRoomRuleCount = 5;
constexpr int32_t kSkillLeagueIndex = 3;
constexpr uint8_t kSkillBattleRoomRule = 5;

constexpr size_t kCardClass = 5;
constexpr size_t kCardRating = 16;
constexpr size_t kCardClassWins = 20;
constexpr size_t kCardClassLosses = 22;
constexpr size_t kCardLossStreak = 24;

struct ClassStanding {
    uint8_t leagueClass;
    uint32_t wins;
    uint32_t losses;
    uint32_t lossStreak;
};

ClassStanding StandingOf(const LeagueRecord& record) {
    return {record.bytes[league::kClass], record.U16(league::kClassWins),
            record.U16(league::kClassLosses), record.bytes[league::kLossStreak]};
}

ClassStanding StandingOfCard(const uint8_t* card) {
    return {card[kCardClass], wire::GetU16(card + kCardClassWins), wire::GetU16(card + kCardClassLosses),
            wire::GetU16(card + kCardLossStreak)};
}

void ResetClassCounters(LeagueRecord& record) {
    record.SetU16(league::kClassWins, 0);
    record.SetU16(league::kClassLosses, 0);
    record.bytes[league::kLossStreak] = 0;
}

bool ParseDecimal(std::string_view text, int32_t& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

const LeagueClassRule& GetLeagueClassRule(uint8_t leagueClass) {
    const uint8_t clamped = std::clamp<uint8_t>(leagueClass, 1, kTopLeagueClass);
    return kClassTable[clamped - 1];
}

bool IsInDangerZone(const LeagueRecord& record) {
    const LeagueClassRule& rule = GetLeagueClassRule(record.bytes[league::kClass]);
    return rule.dangerLosses > 0 && record.U16(league::kClassLosses) >= rule.dangerLosses;
}

LeagueMatchKind GetNextMatchKind(const LeagueRecord& record, int won) {
    const ClassStanding s = StandingOf(record);
    const LeagueClassRule& rule = GetLeagueClassRule(s.leagueClass);
    const auto w = static_cast<uint32_t>(won);
    if (rule.dangerLosses > 0 && s.losses + w >= rule.dangerLosses && rule.lossesInARow > 0 &&
        s.lossStreak + w >= rule.lossesInARow) {
        return LeagueMatchKind::ClassDown;
    }
    if (rule.sureWins > 0 && s.wins >= rule.sureWins) return LeagueMatchKind::ClassUp;
    if (rule.minWins < 1 || s.wins < rule.minWins) return LeagueMatchKind::Normal;
    return rule.ratingMargin == 0 ? LeagueMatchKind::ClassUp : LeagueMatchKind::Normal;
}

LeagueMatchKind GetMatchKind(const uint8_t* ownCard, const uint8_t* opponentCard) {
    const ClassStanding s = StandingOfCard(ownCard);
    const LeagueClassRule& rule = GetLeagueClassRule(s.leagueClass);
    const int32_t own = wire::GetU16(ownCard + kCardRating);
    const int32_t opponent = wire::GetU16(opponentCard + kCardRating);
    if (rule.dangerLosses > 0 && s.losses >= rule.dangerLosses && rule.lossesInARow > 0 &&
        s.lossStreak >= rule.lossesInARow && std::abs(own - opponent) <= kMaxCardRatingGap) {
        return LeagueMatchKind::ClassDown;
    }
    if (opponent < own || opponent - own > kMaxCardRatingGap) return LeagueMatchKind::Normal;
    if (rule.sureWins > 0 && s.wins >= rule.sureWins) return LeagueMatchKind::ClassUp;
    if (rule.minWins < 1 || s.wins < rule.minWins) return LeagueMatchKind::Normal;
    return (rule.ratingMargin == 0 || opponent - own >= rule.ratingMargin) ? LeagueMatchKind::ClassUp
                                                                           : LeagueMatchKind::Normal;
}

uint16_t ComputeNewRating(uint16_t own, uint16_t opponent, double score) {
    const double expected = 1.0 / (1.0 + std::pow(10.0, (double(opponent) - double(own)) * 0.0025));
    const double rating = std::floor(double(own) + kRatingStep * (score - expected) + 0.5);
    return static_cast<uint16_t>(std::clamp(rating, 0.0, double(kMaxLeagueRating)));
}

uint8_t GetTopClassTier(uint16_t rating) {
    return static_cast<uint8_t>(std::count_if(std::begin(kTierThresholds), std::end(kTierThresholds),
                                               [rating](uint16_t t) { return rating >= t; }));
}

void ApplyLeagueResult(LeagueBlock& block, int rule, const LeagueMatchOutcome& outcome,
                       LeagueCounters& counters) {
    LeagueRecord& record = block.records[rule];
    const uint16_t own = record.Rating();
    const uint16_t opponent = outcome.opponentKnown ? outcome.opponentRating : own;
    bool resetCounters = false;
    double score = 0.0;
    if (outcome.won) {
        record.bytes[league::kLossStreak] = 0;
        if (counters.winningStreak < UINT16_MAX) ++counters.winningStreak;
        score = 1.05 - 0.05 * outcome.opponentK;
        const uint16_t wins = record.U16(league::kClassWins);
        if (wins < kMaxLeagueCount) record.SetU16(league::kClassWins, static_cast<uint16_t>(wins + 1));
        if (outcome.kind == LeagueMatchKind::ClassUp) {
            uint8_t& leagueClass = record.bytes[league::kClass];
            leagueClass = std::min<uint8_t>(leagueClass + 1, kTopLeagueClass);
            if (leagueClass == kTopLeagueClass) record.bytes[league::kTopClass] = 1;
        }
        resetCounters = outcome.kind != LeagueMatchKind::Normal;
        if (counters.ruleWins[rule] < kMaxLeagueCount) ++counters.ruleWins[rule];
    } else {
        counters.winningStreak = 0;
        score = 0.05 * outcome.ownK - 0.05;
        const uint16_t losses = record.U16(league::kClassLosses);
        if (losses < kMaxLeagueCount) {
            if (IsInDangerZone(record)) {
                uint8_t& streak = record.bytes[league::kLossStreak];
                streak = std::min<uint8_t>(streak + 1, kMaxLossStreak);
            }
            record.SetU16(league::kClassLosses, static_cast<uint16_t>(losses + 1));
        }
        if (outcome.kind == LeagueMatchKind::ClassDown && record.bytes[league::kClass] > 1) {
            --record.bytes[league::kClass];
        }
        resetCounters = outcome.kind != LeagueMatchKind::Normal;
    }
    const uint16_t rating = ComputeNewRating(own, opponent, score);
    if (outcome.movesStyleLevel) UpdateStyleLevel(block, outcome.playedFourBlock);
    if (resetCounters) ResetClassCounters(record);
    const uint16_t games = record.U16(league::kGamesPlayed);
    if (games < kMaxLeagueCount) record.SetU16(league::kGamesPlayed, static_cast<uint16_t>(games + 1));
    // A jump this large can only come from a corrupted opponent card: keep the old rating.
    if (std::abs(int32_t{rating} - int32_t{own}) < kMaxStoredRatingJump) record.SetRating(rating);
    if (record.bytes[league::kTopClass] != 0) {
        uint8_t& best = record.bytes[league::kBestTier];
        best = std::max(best, GetTopClassTier(rating));
    }
}

LeagueSearch MakeLeagueSearch(uint32_t mask) {
    LeagueSearch search;
    for (int32_t i = 0; i < kLeagueRuleCount; ++i) {
        if (mask & (1u << (kFirstLeagueSearchBit + i))) {
            search.ruleIndex = i;
            break;
        }
    }
    search.ruleMask = search.ruleIndex == 0 ? mask : 0;
    return search;
}

int32_t ChooseLeagueRoom(std::span<const FoundLeagueRoom> rooms, uint16_t ownRating,
                         const LeagueSearch& search, std::span<const uint64_t> refusingHosts) {
    struct Candidate {
        int32_t gap;
        int32_t index;
    };
    std::vector<Candidate> candidates;
    for (size_t i = 0; i < rooms.size(); ++i) {
        int32_t rate = 0;
        if (!ParseDecimal(rooms[i].leagueRate, rate)) continue;
        const int32_t gap = std::abs(rate - int32_t{ownRating});
        if (gap <= kMaxRatingGapToJoin) candidates.push_back({gap, static_cast<int32_t>(i)});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.gap < b.gap; });
    for (const Candidate& c : candidates) {
        const FoundLeagueRoom& room = rooms[c.index];
        if (std::find(refusingHosts.begin(), refusingHosts.end(), room.hostId) != refusingHosts.end()) continue;
        int32_t rule = 0;
        if (!ParseDecimal(room.rule, rule) || rule < 0 || rule > 31) continue;
        const bool accepted = (search.ruleMask == 0 && rule == 0) ||
                              (search.ruleIndex == kSkillLeagueIndex && rule == kSkillBattleRoomRule) ||
                              (search.ruleMask & (1u << rule)) != 0;
        if (accepted) return c.index;
    }
    return -1;
}

uint8_t PickNewLeagueRoomRule(const LeagueSearch& search, uint32_t start) {
    if (search.ruleIndex == kSkillLeagueIndex) return kSkillBattleRoomRule;
    for (uint32_t step = 0; step < kRoomRuleCount; ++step) {
        const uint32_t rule = (start + step) % kRoomRuleCount;
        if (search.ruleMask & (1u << rule)) return static_cast<uint8_t>(rule);
    }
    return 0;
}

}  // namespace app::net
