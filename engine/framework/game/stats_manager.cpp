#include "engine/framework/game/stats_manager.h"

#include <bit>
#include <cfloat>

#include "engine/framework/game/game_service_class.h"

namespace rk::game {
namespace {

GameService* MakeStatsManager(qel::fnd::IAllocator* allocator) { return new (allocator) StatsManager(allocator); }
const GameServiceClass kStatsManagerClass{"StatsManager", &MakeStatsManager};

constexpr uint64_t kMaxUnsigned64 = 0xFFFFFFFFFFFFFull;  // 2^52 - 1
constexpr int64_t kMaxInt = 0x7FFFFFFF;

TaggedValue Make(uint32_t kind, uint64_t bits) {
    TaggedValue value;
    switch (kind) {
        case TaggedValue::kPointer: value.SetPointer(bits); break;
        case TaggedValue::kUnsigned: value.SetUnsigned(static_cast<uint32_t>(bits)); break;
        case TaggedValue::kInt: value.SetInt(static_cast<int32_t>(static_cast<uint32_t>(bits))); break;
        case TaggedValue::kFloat: value.SetFloat(std::bit_cast<float>(static_cast<uint32_t>(bits))); break;
        default: break;
    }
    return value;
}

int32_t AsInt(const TaggedValue& value) { return static_cast<int32_t>(static_cast<uint32_t>(value.GetValue())); }

// -1, 0 or 1 as a is below, equal to or above b, compared as the kind says.
int32_t Compare(uint32_t kind, const TaggedValue& a, const TaggedValue& b) {
    switch (kind) {
        case TaggedValue::kInt: return AsInt(a) < AsInt(b) ? -1 : AsInt(a) > AsInt(b) ? 1 : 0;
        case TaggedValue::kFloat: return a.GetFloat() < b.GetFloat() ? -1 : a.GetFloat() > b.GetFloat() ? 1 : 0;
        case TaggedValue::kUnsigned: {
            const auto x = static_cast<uint32_t>(a.GetValue());
            const auto y = static_cast<uint32_t>(b.GetValue());
            return x < y ? -1 : x > y ? 1 : 0;
        }
        default: return a.GetValue() < b.GetValue() ? -1 : a.GetValue() > b.GetValue() ? 1 : 0;
    }
}

TaggedValue Add(uint32_t kind, const TaggedValue& old, const TaggedValue& value) {
    switch (kind) {
        case TaggedValue::kPointer: {
            const uint64_t a = old.GetValue();
            const uint64_t b = value.GetValue();
            return Make(kind, a >= kMaxUnsigned64 || b >= kMaxUnsigned64 - a ? kMaxUnsigned64 : a + b);
        }
        case TaggedValue::kUnsigned: {
            const auto a = static_cast<uint32_t>(old.GetValue());
            const auto b = static_cast<uint32_t>(value.GetValue());
            return Make(kind, b >= ~a ? 0xFFFFFFFFu : a + b);
        }
        case TaggedValue::kInt: {
            const int64_t a = AsInt(old);
            const int64_t b = AsInt(value);
            return Make(kind, static_cast<uint32_t>(static_cast<int32_t>(b < kMaxInt - a ? a + b : kMaxInt)));
        }
        case TaggedValue::kFloat: {
            const float a = old.GetFloat();
            const float b = value.GetFloat();
            TaggedValue result;
            result.SetFloat(b >= FLT_MAX - a ? FLT_MAX : a + b);
            return result;
        }
        default: return old;
    }
}

}  // namespace

TaggedValue ApplyStatRule(StatRule rule, uint32_t kind, const TaggedValue& old, const TaggedValue& value) {
    if (old.GetKind() == TaggedValue::kNone) return value;
    switch (rule) {
        case StatRule::kMinimum: return Compare(kind, value, old) < 0 ? value : old;
        case StatRule::kMaximum: return Compare(kind, value, old) > 0 ? value : old;
        case StatRule::kSet: return value;
        case StatRule::kAdd: return Add(kind, old, value);
    }
    return old;
}

const ClassNode StatsManager::kClassNode{&GameService::kClassNode};
const GameServiceClass* StatsManager::GetStaticClass() { return &kStatsManagerClass; }
const void* StatsManager::GetClass() const { return &kClassNode; }

StatsManager::StatsManager(qel::fnd::IAllocator* allocator) : GameService(allocator) {}

void StatsManager::SetTables(const StatsTables& tables) {
    tables_ = tables;
    slotCount_ = 0;
    for (int32_t i = 0; i < tables.statCount; ++i) {
        StatDefinition& stat = tables.stats[i];
        stat.id = slotCount_;
        const uint32_t span = stat.indexed != 0 && stat.lastIndex >= stat.firstIndex ? stat.lastIndex - stat.firstIndex + 1 : 1;
        slotCount_ += span;
    }
    for (UserStats& user : users_) user.values.assign(slotCount_, TaggedValue{});
}

int32_t StatsManager::FindUser(uint32_t userId) const {
    if (userId == kFreeUser) return -1;
    for (uint32_t i = 0; i < kUserCount; ++i) {
        if (users_[i].userId == userId) return static_cast<int32_t>(i);
    }
    return -1;
}

bool StatsManager::AddUser(const uint32_t* userId) {
    if (*userId == kFreeUser || FindUser(*userId) >= 0) return false;
    for (UserStats& user : users_) {
        if (user.userId != kFreeUser) continue;
        user.userId = *userId;
        user.values.assign(slotCount_, TaggedValue{});
        user.achievements = 0;
        user.rules = 0;
        return true;
    }
    return false;
}

bool StatsManager::RemoveUser(const uint32_t* userId) {
    const int32_t index = FindUser(*userId);
    if (index < 0) return false;
    users_[index].userId = kFreeUser;
    return true;
}

const StatDefinition* StatsManager::FindDefinition(uint32_t statId) const {
    for (int32_t i = 0; i < tables_.statCount; ++i) {
        if (tables_.stats[i].id == statId) return &tables_.stats[i];
    }
    return nullptr;
}

bool StatsManager::GetStat(uint32_t userId, uint32_t statId, uint32_t index, TaggedValue* value) const {
    const int32_t user = FindUser(userId);
    const StatDefinition* stat = FindDefinition(statId);
    if (user < 0 || stat == nullptr) return false;
    if (stat->indexed != 0 && (index < stat->firstIndex || index > stat->lastIndex)) return false;
    const uint32_t slot = stat->id + (stat->indexed != 0 ? index - stat->firstIndex : 0);
    *value = users_[user].values[slot];
    return value->GetKind() != TaggedValue::kNone;
}

void StatsManager::SetStat(const uint32_t* userId, uint32_t statId, uint32_t index, const TaggedValue* value) {
    const int32_t userIndex = FindUser(*userId);
    const StatDefinition* stat = FindDefinition(statId);
    if (userIndex < 0 || stat == nullptr) return;
    const bool indexed = stat->indexed != 0;
    if (indexed && (index < stat->firstIndex || index > stat->lastIndex)) return;
    UserStats& user = users_[userIndex];
    TaggedValue& slot = user.values[stat->id + (indexed ? index - stat->firstIndex : 0)];
    slot = ApplyStatRule(stat->rule, stat->kind, slot, *value);
    CheckRecords(user, statId, indexed, index);
    const StatsListener::Change change{user.userId, statId, index, indexed, slot};
    for (StatsListener* listener : listeners_) listener->OnStatChanged(change);
}

bool StatsManager::Names(const StatRecord& record, uint32_t statId, bool indexed, uint32_t index) {
    for (const StatCondition& condition : record.conditions) {
        if (condition.statId < 0) break;
        if (static_cast<uint32_t>(condition.statId) == statId && (!indexed || condition.index == index)) return true;
    }
    return false;
}

bool StatsManager::Holds(const UserStats& user, const StatRecord& record) const {
    for (const StatCondition& condition : record.conditions) {
        if (condition.statId < 0) break;
        const StatDefinition* stat = FindDefinition(static_cast<uint32_t>(condition.statId));
        if (stat == nullptr) return false;
        uint32_t slot = stat->id;
        if (stat->indexed != 0) {
            if (condition.index < stat->firstIndex || condition.index > stat->lastIndex) return false;
            slot += condition.index - stat->firstIndex;
        }
        const TaggedValue current = user.values[slot].GetKind() != TaggedValue::kNone ? user.values[slot] : Make(stat->kind, 0);
        const int32_t order = Compare(stat->kind, current, condition.target);
        if (condition.comparison == 0 && order < 0) return false;
        if (condition.comparison == 1 && order > 0) return false;
        if (condition.comparison > 1) return false;
    }
    return true;
}

void StatsManager::CheckRecords(UserStats& user, uint32_t statId, bool indexed, uint32_t index) {
    for (int32_t r = 0; r < tables_.ruleCount && r < 64; ++r) {
        const auto rule = static_cast<uint32_t>(r);
        if (Names(tables_.rules[r], statId, indexed, index) && !IsRuleDone(user.userId, rule) &&
            Holds(user, tables_.rules[r])) {
            MarkRuleDone(user.userId, rule);
        }
    }
    for (int32_t a = 0; a < tables_.achievementCount && a < 64; ++a) {
        const uint64_t bit = 1ull << a;
        if (!Names(tables_.achievements[a], statId, indexed, index) || (user.achievements & bit) != 0 ||
            !Holds(user, tables_.achievements[a])) {
            continue;
        }
        user.achievements |= bit;
        for (StatsListener* listener : listeners_) {
            listener->OnAchievementUnlocked(static_cast<uint32_t>(a));
            listener->OnAchievementUnlockedForUser(&user.userId, static_cast<uint32_t>(a));
        }
    }
}

bool StatsManager::IsRuleDone(uint32_t userId, uint32_t rule) const {
    const int32_t user = FindUser(userId);
    return user >= 0 && rule < 64 && (users_[user].rules & (1ull << rule)) != 0;
}

void StatsManager::MarkRuleDone(uint32_t userId, uint32_t rule) {
    const int32_t user = FindUser(userId);
    if (user >= 0 && rule < 64) users_[user].rules |= 1ull << rule;
}

bool StatsManager::IsAchievementDone(uint32_t userId, uint32_t achievement) const {
    const int32_t user = FindUser(userId);
    return user >= 0 && achievement < 64 && (users_[user].achievements & (1ull << achievement)) != 0;
}

bool StatsManager::Qualifies(bool isPrimary, int32_t userIndex) const {
    if (userMode_ == UserMode::kPrimaryOnly) return isPrimary;
    if (userMode_ == UserMode::kIndexBelowLimit) return userIndex >= 0 && userIndex < userLimit_;
    return false;
}

void StatsManager::OnUserInfoEvent(UserEvent kind, uint32_t userId, bool isPrimary, int32_t userIndex) {
    if (userMode_ == UserMode::kNone) return;
    const bool qualifies = Qualifies(isPrimary, userIndex);
    if (kind == UserEvent::kGone || (kind == UserEvent::kChanged && !qualifies)) {
        RemoveUser(&userId);
    } else if (qualifies) {
        AddUser(&userId);
    }
}

}  // namespace rk::game
