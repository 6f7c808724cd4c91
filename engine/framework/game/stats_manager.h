#pragma once
#include <cstdint>
#include <vector>

#include "engine/framework/game/class_node.h"
#include "engine/framework/game/game_service.h"
#include "engine/framework/game/tagged_value.h"

namespace rk::game {

class GameServiceClass;

enum class StatRule : uint32_t { kMinimum = 0, kMaximum = 1, kSet = 2, kAdd = 3 };

struct StatDefinition {
    const char* name;
    uint32_t firstIndex;
    uint32_t lastIndex;
    uint8_t indexed;
    uint32_t kind;  // a TaggedValue kind: 1 unsigned 64-bit, 2 u32, 3 i32, 4 f32
    StatRule rule;
    uint32_t id;  // handed out by the tables, consecutively
};

struct StatCondition {
    int32_t statId;  // -1 ends the list
    uint32_t index;
    uint32_t comparison;  // 0: value >= target, 1: value <= target
    TaggedValue target;
};

// A progress rule or an achievement: it holds when all its conditions hold.
struct StatRecord {
    static constexpr uint32_t kMaxConditions = 32;
    StatCondition conditions[kMaxConditions];
};

struct StatsTables {
    StatDefinition* stats = nullptr;
    int32_t statCount = 0;
    const StatRecord* rules = nullptr;
    int32_t ruleCount = 0;
    const StatRecord* achievements = nullptr;
    int32_t achievementCount = 0;
};

class StatsListener {
public:
    struct Change {
        uint32_t userId;
        uint32_t statId;
        uint32_t index;
        bool indexed;
        TaggedValue value;
    };
    virtual ~StatsListener() = default;
    virtual void OnStatChanged(const Change& /*change*/) {}
    virtual void OnAchievementUnlocked(uint32_t /*achievement*/) {}
    virtual void OnAchievementUnlockedForUser(const uint32_t* /*userId*/, uint32_t /*achievement*/) {}
};

// Statistics of up to four users with their update rules, and the progress rules and
// achievements each change completes.
class StatsManager final : public GameService {
public:
    static const ClassNode kClassNode;
    [[nodiscard]] static const GameServiceClass* GetStaticClass();
    static constexpr uint32_t kUserCount = 4;
    static constexpr uint32_t kFreeUser = 0xFFFFFFFFu;

    enum class UserMode : uint32_t { kNone = 0, kPrimaryOnly = 1, kIndexBelowLimit = 2 };
    enum class UserEvent : uint32_t { kAppeared = 0, kGone = 1, kChanged = 2 };

    explicit StatsManager(qel::fnd::IAllocator* allocator);
    [[nodiscard]] const void* GetClass() const override;

    // Hands out the statistics' ids, in table order, and keeps the tables.
    void SetTables(const StatsTables& tables);
    bool AddUser(const uint32_t* userId);
    bool RemoveUser(const uint32_t* userId);
    [[nodiscard]] bool HasUser(const uint32_t* userId) const { return FindUser(*userId) >= 0; }
    [[nodiscard]] int32_t FindUser(uint32_t userId) const;
    void SetStat(const uint32_t* userId, uint32_t statId, uint32_t index, const TaggedValue* value);
    [[nodiscard]] bool GetStat(uint32_t userId, uint32_t statId, uint32_t index, TaggedValue* value) const;
    [[nodiscard]] bool IsRuleDone(uint32_t userId, uint32_t rule) const;
    void MarkRuleDone(uint32_t userId, uint32_t rule);
    [[nodiscard]] bool IsAchievementDone(uint32_t userId, uint32_t achievement) const;
    // A user-information event; isPrimary and userIndex describe the user.
    void OnUserInfoEvent(UserEvent kind, uint32_t userId, bool isPrimary, int32_t userIndex);
    void SetUserMode(UserMode mode, int32_t limit) {
        userMode_ = mode;
        userLimit_ = limit;
    }
    void AddListener(StatsListener* listener) { listeners_.push_back(listener); }

private:
    struct UserStats {
        uint32_t userId = kFreeUser;
        std::vector<TaggedValue> values;
        uint64_t achievements = 0;
        uint64_t rules = 0;
    };

    [[nodiscard]] const StatDefinition* FindDefinition(uint32_t statId) const;
    [[nodiscard]] bool Holds(const UserStats& user, const StatRecord& record) const;
    [[nodiscard]] static bool Names(const StatRecord& record, uint32_t statId, bool indexed, uint32_t index);
    void CheckRecords(UserStats& user, uint32_t statId, bool indexed, uint32_t index);
    [[nodiscard]] bool Qualifies(bool isPrimary, int32_t userIndex) const;

    UserStats users_[kUserCount];
    UserMode userMode_ = UserMode::kNone;
    int32_t userLimit_ = 1;
    StatsTables tables_;
    uint32_t slotCount_ = 0;
    std::vector<StatsListener*> listeners_;
};

// Applies a statistic's update rule to a stored value.
[[nodiscard]] TaggedValue ApplyStatRule(StatRule rule, uint32_t kind, const TaggedValue& old, const TaggedValue& value);

}  // namespace rk::game
