#include "src/game/mode/party_rules.h"

#include <algorithm>

#include "src/game/mode/gumo_game_mode.h"
#include "src/game/mode/gumo_normal_mode.h"
#include "src/game/mode/mode_context.h"

namespace Gumo::GameMode::Party {
namespace {

PartyRuleSettings& Rules() { return ModeContext::Current().partyRules; }

constexpr int32_t kContextShortGameA = 2;
constexpr int32_t kContextShortGameB = 6;
constexpr uint32_t kShortGameFrames = 3600;
constexpr std::array<uint32_t, 3> kGameFrames = {7200, 10800, 18000};
constexpr std::array<uint32_t, 2> kItemsPerGrant = {1, 2};

constexpr uint32_t kTemplateFlags = 0x00029D97;
constexpr uint16_t kTemplateTargetPoints = 130;
constexpr uint16_t kAttackRateWithSettings = 1;

constexpr std::array<HandicapEntry, 5> kHandicaps = {{
    {3, 1, 100, 0, 1, 0, 5, 2, 0},
    {3, 3, 100, 0, 2, 0, 4, 2, 0},
    {4, 5, 100, 0, 3, 0, 3, 2, 0},
    {5, 7, 100, 0, 5, 0, 2, 2, 0},
    {5, 9, 100, 0, 7, 0, 1, 1, 0},
}};

constexpr uint32_t kMinSides = 2;
using RankRow = std::array<uint32_t, kMaxSides>;
// By sides 2..4, then rank 1..4.
constexpr std::array<RankRow, 3> kKnockoutBonus = {{{3000, 1000, 0, 0}, {4000, 2000, 1000, 0}, {5000, 3000, 1500, 500}}};
constexpr std::array<RankRow, 3> kStealAmount = {{{1500, 1000, 0, 0}, {1500, 1000, 500, 0}, {2000, 1500, 1000, 500}}};
constexpr std::array<uint32_t, 5> kKnockoutHandicapFactor = {150, 125, 100, 75, 50};

using WeightRow = std::array<int32_t, kItemKindsDrawn>;
// Per mille by sides 2..4 and rank; the rows of one side count follow each other.
constexpr std::array<WeightRow, 9> kRankWeights = {{
    {200, 160, 70, 180, 180, 70, 0, 70, 70},
    {170, 70, 130, 120, 70, 120, 100, 110, 110},
    {200, 170, 60, 180, 170, 60, 0, 80, 80},
    {185, 125, 85, 160, 120, 85, 50, 95, 95},
    {170, 65, 115, 135, 80, 115, 100, 110, 110},
    {210, 170, 60, 200, 160, 60, 0, 70, 70},
    {195, 130, 80, 175, 120, 80, 40, 90, 90},
    {180, 80, 110, 150, 80, 100, 80, 110, 110},
    {170, 30, 130, 130, 60, 120, 120, 120, 120},
}};
constexpr std::array<uint32_t, 3> kFirstRankRow = {0, 2, 5};
constexpr std::array<WeightRow, kCharacterClasses> kClassWeights = {{
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
    {75, 60, 70, -40, -40, -25, 0, -40, -60},
    {-40, -30, -35, 75, 60, 70, 0, -60, -40},
    {-40, -5, -30, -25, -25, -25, 0, 90, 60},
}};

constexpr uint32_t kDrawRange = 1001;
constexpr uint32_t kMaxRedraws = 32;
constexpr uint32_t kItemNeedsGarbage = 1;
constexpr uint32_t kItemOwnRuleSet = 7;
constexpr uint32_t kItemBlobOwnRuleSet = 9;
constexpr uint32_t kItemAimedAtBlob = 8;
constexpr uint32_t kItemAimedAtKlotan = 10;

constexpr size_t kExChainThreshold = 2;
constexpr size_t kExTimeIndex = 3;
constexpr size_t kExDropOption = 4;
constexpr size_t kExItemCount = 5;
constexpr size_t kExTargetPoints = 16;
constexpr size_t kExMarginTime = 18;

template <typename Table>
const auto& Clamped(const Table& table, size_t index) {
    return table[std::min(index, table.size() - 1)];
}

size_t ClampedIndex(int32_t value, size_t size) {
    return static_cast<size_t>(std::clamp<int32_t>(value, 0, static_cast<int32_t>(size) - 1));
}

uint32_t SideRankLookup(const std::array<RankRow, 3>& table, uint32_t sides, uint32_t rank) {
    const uint32_t clampedSides = std::clamp(sides, kMinSides, kMaxSides);
    if (rank < 1 || rank > clampedSides) return 0;
    return table[clampedSides - kMinSides][rank - 1];
}

// The kind the walk over the weights lands on for r, or the walk's last kind.
uint32_t WalkWeights(const WeightRow& rankRow, const WeightRow& classRow, uint32_t r, bool skipGarbageItem) {
    int32_t sum = 0;
    uint32_t last = 0;
    for (uint32_t kind = 0; kind < kItemKindsDrawn; ++kind) {
        if (skipGarbageItem && kind == kItemNeedsGarbage) continue;
        const int32_t weight = rankRow[kind] + classRow[kind];
        if (weight <= 0) continue;
        sum += weight;
        last = kind;
        if (static_cast<int32_t>(r) <= sum) return kind;
    }
    return last;
}

uint32_t ToRuleSetItem(uint32_t kind, const ItemDrawer& drawer) {
    if (kind == kItemOwnRuleSet) return drawer.isBlobPlayer ? kItemBlobOwnRuleSet : kItemOwnRuleSet;
    if (kind == kItemAimedAtBlob) {
        if (drawer.isBlobPlayer) return drawer.opponentPlaysKlotan ? kItemAimedAtKlotan : kItemAimedAtBlob;
        return drawer.opponentPlaysBlob ? kItemAimedAtBlob : kItemAimedAtKlotan;
    }
    return kind;
}

}  // namespace

PartyRuleSettings* GetRuleSettings() { return &Rules(); }
void SetRuleSettings(const PartyRuleSettings& settings) { Rules() = settings; }
void ResetRuleSettings() { Rules() = kPartyRuleDefaults; }

uint32_t GetTimeLimit(int32_t playContext, int32_t timeIndex) {
    if (playContext == kContextShortGameA || playContext == kContextShortGameB) return kShortGameFrames;
    return kGameFrames[ClampedIndex(timeIndex, kGameFrames.size())];
}

uint32_t GetItemsPerGrant(int32_t itemCount) { return kItemsPerGrant[ClampedIndex(itemCount, kItemsPerGrant.size())]; }

const HandicapEntry& GetHandicapEntry(uint32_t handicap) { return Clamped(kHandicaps, handicap); }

uint32_t GetKnockoutBonusBase(uint32_t sides, uint32_t rank) { return SideRankLookup(kKnockoutBonus, sides, rank); }
uint32_t GetStealAmount(uint32_t sides, uint32_t rank) { return SideRankLookup(kStealAmount, sides, rank); }

uint32_t GetKnockoutHandicapFactor(uint32_t handicap) {
    return handicap < kKnockoutHandicapFactor.size() ? kKnockoutHandicapFactor[handicap] : 0;
}

void SetupRuleBlock(RuleBlock* block, bool useSettings) {
    *block = NormalRuleTemplate();
    block->flags = kTemplateFlags;
    block->targetPoints = kTemplateTargetPoints;
    if (useSettings) {
        block->chainThreshold = Rules().chainThreshold;
        block->targetPoints = Rules().targetPoints;
        block->marginTime = static_cast<int16_t>(Rules().marginTime);
        block->klotanAttackFactor = kAttackRateWithSettings;
    } else {
        ResetRuleSettings();
    }
    if (Rules().dropOption == 1) {
        block->flags = (block->flags | kRuleQuickDrop) & ~kRuleNoKlotanHardDrop;
    } else if (Rules().dropOption == 0) {
        block->flags = (block->flags & ~kRuleQuickDrop) | kRuleNoKlotanHardDrop;
    }
}

void ExportRuleSettings(RuleExchangeRecord* record) {
    record->SetU8(kExChainThreshold, Rules().chainThreshold);
    record->SetU8(kExTimeIndex, static_cast<uint8_t>(Rules().timeIndex));
    record->SetU8(kExDropOption, static_cast<uint8_t>(Rules().dropOption));
    record->SetU8(kExItemCount, static_cast<uint8_t>(Rules().itemCount));
    record->SetU16(kExTargetPoints, Rules().targetPoints);
    record->SetU16(kExMarginTime, Rules().marginTime);
}

void ImportRuleSettings(const RuleExchangeRecord& record) {
    PartyRuleSettings& rules = Rules();
    rules.chainThreshold = record.GetU8(kExChainThreshold);
    rules.timeIndex = static_cast<int8_t>(
        ClampedIndex(static_cast<int8_t>(record.GetU8(kExTimeIndex)), kGameFrames.size()));
    rules.dropOption = static_cast<int8_t>(record.GetU8(kExDropOption));
    rules.itemCount = static_cast<int8_t>(
        ClampedIndex(static_cast<int8_t>(record.GetU8(kExItemCount)), kItemsPerGrant.size()));
    rules.targetPoints = record.GetU16(kExTargetPoints);
    rules.marginTime = record.GetU16(kExMarginTime);
}

uint32_t DrawItem(const ItemDrawer& drawer, ItemRandom& random) {
    const uint32_t sides = std::clamp(drawer.sides, kMinSides, kMaxSides);
    const uint32_t rank = std::clamp(drawer.rank, 1u, sides);
    const WeightRow& rankRow = kRankWeights[kFirstRankRow[sides - kMinSides] + rank - 1];
    const WeightRow& classRow = Clamped(kClassWeights, drawer.characterClass);
    for (uint32_t draw = 0;; ++draw) {
        const bool skipGarbageItem = !drawer.hasGarbagePending && draw >= kMaxRedraws;
        const uint32_t kind = WalkWeights(rankRow, classRow, random.Random(kDrawRange), skipGarbageItem);
        if (kind == kItemNeedsGarbage && !drawer.hasGarbagePending) continue;
        return ToRuleSetItem(kind, drawer);
    }
}

bool IsCountdownTick(int32_t oldRemaining, int32_t remaining) {
    constexpr int32_t kFramesPerSecond = 60;
    constexpr int32_t kEveryTickFrom = 300;
    constexpr std::array<int32_t, 2> kCrossings = {20, 10};
    const int32_t oldSeconds = oldRemaining / kFramesPerSecond;
    const int32_t seconds = remaining / kFramesPerSecond;
    if (remaining <= kEveryTickFrom && seconds < oldSeconds) return true;
    return std::any_of(kCrossings.begin(), kCrossings.end(),
                       [&](int32_t mark) { return oldSeconds >= mark && seconds < mark; });
}

uint32_t Standing::TeamIndexOf(uint32_t player) const {
    constexpr uint32_t kTeamIndexBase = 3;
    if (player >= kMaxPlayers || !present[player]) return 0;
    return team[player] == 0 ? player : team[player] + kTeamIndexBase;
}

uint32_t Standing::TeamScore(uint32_t teamIndex) const {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < std::min(playerCount, kMaxPlayers); ++i) {
        if (present[i] && TeamIndexOf(i) == teamIndex) sum += score[i];
    }
    return sum;
}

uint32_t Standing::RankOf(uint32_t player) const {
    constexpr uint32_t kTeamIndices = 8;
    const uint32_t own = TeamIndexOf(player);
    const uint32_t ownScore = TeamScore(own);
    std::array<bool, kTeamIndices> seen{};
    uint32_t rank = 1;
    for (uint32_t i = 0; i < std::min(playerCount, kMaxPlayers); ++i) {
        if (!present[i]) continue;
        const uint32_t other = TeamIndexOf(i);
        if (other == own || seen[other]) continue;
        seen[other] = true;
        if (TeamScore(other) > ownScore) ++rank;
    }
    return rank;
}

uint32_t Standing::TeamCount() const {
    const uint32_t count = std::min(playerCount, kMaxPlayers);
    uint32_t sides = 0;
    for (uint32_t i = 0; i < count; ++i) {
        bool laterSameTeam = false;
        for (uint32_t j = i + 1; j < count && team[i] != 0; ++j) laterSameTeam = laterSameTeam || team[j] == team[i];
        if (!laterSameTeam) ++sides;
    }
    return sides;
}

bool ItemQueue::Push(uint32_t item) {
    if (count_ >= kCapacity) return false;
    items_[(head_ + count_) % kCapacity] = item;
    ++count_;
    return true;
}

bool ItemQueue::Pop(uint32_t* item) {
    if (count_ == 0) return false;
    *item = items_[head_];
    head_ = static_cast<uint8_t>((head_ + 1) % kCapacity);
    --count_;
    return true;
}

}  // namespace Gumo::GameMode::Party
