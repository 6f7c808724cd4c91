#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "engine/framework/game/input_mode_manager.h"
#include "engine/framework/game/stats_manager.h"
#include "engine/framework/game/step_timing.h"
#include "engine/framework/game/vibration_manager.h"
#include "engine/framework/input/input_source.h"
#include "engine/framework/run/framework_services.h"
#include "tests/engine/core/config/counting_allocator.h"

namespace {

using rk::game::StatRule;
using rk::game::TaggedValue;

TaggedValue Unsigned(uint32_t value) {
    TaggedValue tagged;
    tagged.SetUnsigned(value);
    return tagged;
}
TaggedValue Int(int32_t value) {
    TaggedValue tagged;
    tagged.SetInt(value);
    return tagged;
}
TaggedValue Float(float value) {
    TaggedValue tagged;
    tagged.SetFloat(value);
    return tagged;
}

TEST(StatRuleTest, RulesAndSaturatingAdds) {
    const TaggedValue none;
    EXPECT_EQ(rk::game::ApplyStatRule(StatRule::kMinimum, 2, none, Unsigned(9)).GetValue(), 9u);
    EXPECT_EQ(rk::game::ApplyStatRule(StatRule::kMinimum, 2, Unsigned(9), Unsigned(12)).GetValue(), 9u);
    EXPECT_EQ(rk::game::ApplyStatRule(StatRule::kMinimum, 2, Unsigned(9), Unsigned(3)).GetValue(), 3u);
    EXPECT_EQ(rk::game::ApplyStatRule(StatRule::kMaximum, 3, Int(-5), Int(-7)).GetValue(), Int(-5).GetValue());
    EXPECT_EQ(rk::game::ApplyStatRule(StatRule::kAdd, 2, Unsigned(0xFFFFFFFD), Unsigned(5)).GetValue(), 0xFFFFFFFFu);
    EXPECT_EQ(rk::game::ApplyStatRule(StatRule::kAdd, 2, Unsigned(1), Unsigned(5)).GetValue(), 6u);
    EXPECT_EQ(rk::game::ApplyStatRule(StatRule::kAdd, 3, Int(0x7FFFFFF0), Int(0x20)).GetValue(), 0x7FFFFFFFu);
    EXPECT_EQ(rk::game::ApplyStatRule(StatRule::kAdd, 3, Int(-10), Int(4)).GetValue(), Int(-6).GetValue());
    EXPECT_EQ(rk::game::ApplyStatRule(StatRule::kAdd, 4, Float(FLT_MAX), Float(1.0f)).GetFloat(), FLT_MAX);
    EXPECT_EQ(rk::game::ApplyStatRule(static_cast<StatRule>(7), 2, Unsigned(4), Unsigned(1)).GetValue(), 4u);
}

class RecordingStats final : public rk::game::StatsListener {
public:
    void OnStatChanged(const Change& change) override { changes.push_back(change.value.GetValue()); }
    void OnAchievementUnlocked(uint32_t achievement) override { unlocked.push_back(achievement); }
    std::vector<uint64_t> changes;
    std::vector<uint32_t> unlocked;
};

TEST(StatsManagerTest, AchievementUnlocksOnceWhenAllConditionsHold) {
    test::CountingAllocator allocator;
    rk::game::StatDefinition stats[] = {
        {"DAMAGE_COUNT", 0, 0, 0, 2, StatRule::kAdd, 0},
        {"MISS_COUNT", 0, 0, 0, 2, StatRule::kAdd, 0},
        {"PER_LEVEL", 1, 3, 1, 2, StatRule::kMaximum, 0},
    };
    rk::game::StatRecord achievement{};
    for (auto& condition : achievement.conditions) condition.statId = -1;
    achievement.conditions[0] = {0, 0, 0, Unsigned(10)};
    achievement.conditions[1] = {1, 0, 1, Unsigned(2)};
    rk::game::StatsTables tables;
    tables.stats = stats;
    tables.statCount = 3;
    tables.achievements = &achievement;
    tables.achievementCount = 1;

    auto* manager = new (&allocator) rk::game::StatsManager(&allocator);
    manager->AddRef();
    manager->SetTables(tables);
    EXPECT_EQ(stats[2].id, 2u);
    RecordingStats listener;
    manager->AddListener(&listener);
    const uint32_t users[] = {10, 11, 12, 13, 14};
    for (uint32_t i = 0; i < 4; ++i) EXPECT_TRUE(manager->AddUser(&users[i]));
    EXPECT_FALSE(manager->AddUser(&users[4]));
    EXPECT_FALSE(manager->AddUser(&users[0]));

    const TaggedValue six = Unsigned(6);
    manager->SetStat(&users[0], 0, 0, &six);
    EXPECT_TRUE(listener.unlocked.empty());
    manager->SetStat(&users[0], 0, 0, &six);
    EXPECT_EQ(listener.unlocked, std::vector<uint32_t>{0});
    manager->SetStat(&users[0], 0, 0, &six);
    EXPECT_EQ(listener.unlocked.size(), 1u);
    EXPECT_EQ(listener.changes, (std::vector<uint64_t>{6, 12, 18}));
    manager->SetStat(&users[4], 0, 0, &six);  // no record: ignored
    EXPECT_EQ(listener.changes.size(), 3u);

    const TaggedValue level = Unsigned(7);
    manager->SetStat(&users[1], 2, 3, &level);
    TaggedValue read;
    EXPECT_TRUE(manager->GetStat(11, 2, 3, &read));
    EXPECT_EQ(read.GetValue(), 7u);
    manager->SetStat(&users[1], 2, 9, &level);  // beyond the statistic's indexes
    EXPECT_FALSE(manager->GetStat(11, 2, 1, &read));
    manager->Release();
}

TEST(StatsManagerTest, UserEventsFollowTheUserMode) {
    test::CountingAllocator allocator;
    auto* manager = new (&allocator) rk::game::StatsManager(&allocator);
    manager->AddRef();
    const uint32_t primary = 4096;
    manager->OnUserInfoEvent(rk::game::StatsManager::UserEvent::kAppeared, primary, true, 0);
    EXPECT_FALSE(manager->HasUser(&primary));
    manager->SetUserMode(rk::game::StatsManager::UserMode::kPrimaryOnly, 1);
    manager->OnUserInfoEvent(rk::game::StatsManager::UserEvent::kAppeared, 8192, false, 1);
    manager->OnUserInfoEvent(rk::game::StatsManager::UserEvent::kAppeared, primary, true, 0);
    EXPECT_TRUE(manager->HasUser(&primary));
    EXPECT_EQ(manager->FindUser(8192), -1);
    manager->OnUserInfoEvent(rk::game::StatsManager::UserEvent::kChanged, primary, false, 0);
    EXPECT_FALSE(manager->HasUser(&primary));
    manager->Release();
}

class FakeUser final : public rk::game::VibrationUser {
public:
    bool HasDevice(uint32_t id) const override { return id != gone; }
    uint32_t gone = 0;
};

TEST(VibrationManagerTest, PruningKeepsTheLiveTargetsInOrder) {
    test::CountingAllocator allocator;
    auto* manager = new (&allocator) rk::game::VibrationManager(&allocator);
    manager->AddRef();
    FakeUser user;
    user.gone = 2;
    manager->AddTarget({&user, 1});
    manager->AddTarget({&user, 2});
    manager->AddTarget({nullptr, 5});
    manager->AddTarget({&user, 3});
    manager->PruneTargets();
    ASSERT_EQ(manager->GetTargets().size(), 2u);
    EXPECT_EQ(manager->GetTargets()[0].deviceId, 1u);
    EXPECT_EQ(manager->GetTargets()[1].deviceId, 3u);
    manager->Release();
}

class FakeSource final : public rk::fw::InputSource {
public:
    uint32_t GetKindMask() const override { return 1; }
    float GetControlValue(uint32_t) const override { return 0.0f; }
    bool WasUsedThisFrame() const override { return used; }
    bool used = false;
};

class FakeDevices final : public rk::fw::InputDeviceService {
public:
    void Initialize() override {}
    void Update(float) override {}
    int32_t GetPortCount() const override { return 4; }
    void SetPortUser(int32_t, int32_t) override {}
    void RequestRescan() override {}
    rk::fw::InputSource* GetSourceByPort(uint32_t port) const override { return port == 0 ? pad : nullptr; }
    rk::fw::InputSource* GetKeyboardSource() const override { return keyboard; }
    FakeSource* pad = nullptr;
    FakeSource* keyboard = nullptr;
};

class ModeListener final : public rk::game::InputModeListener {
public:
    void OnInputModeChanged(rk::game::InputMode mode) override { modes.push_back(mode); }
    std::vector<rk::game::InputMode> modes;
};

TEST(InputModeManagerTest, SwitchesToTheUsedDeviceAndHoldsHalfASecond) {
    test::CountingAllocator allocator;
    FakeSource pad;
    FakeSource keyboard;
    FakeDevices devices;
    devices.keyboard = &keyboard;
    rk::fw::GetFrameworkServices().input = &devices;
    auto* manager = new (&allocator) rk::game::InputModeManager(&allocator);
    manager->AddRef();
    manager->OnAddedToGame();
    EXPECT_EQ(rk::game::InputModeManager::GetCurrentMode(), rk::game::InputMode::kKeyboard);
    devices.pad = &pad;
    manager->OnAddedToGame();
    EXPECT_EQ(rk::game::InputModeManager::GetCurrentMode(), rk::game::InputMode::kGamepad);

    ModeListener listener;
    manager->AddListener(&listener);
    rk::game::StepTiming step;
    step.deltaTime = 0.1f;
    keyboard.used = true;
    manager->UpdateService(step);
    keyboard.used = false;
    EXPECT_EQ(listener.modes, std::vector<rk::game::InputMode>{rk::game::InputMode::kKeyboard});
    pad.used = true;
    for (int i = 0; i < 3; ++i) manager->UpdateService(step);  // 0.3 s: still held
    EXPECT_EQ(listener.modes.size(), 1u);
    for (int i = 0; i < 4; ++i) manager->UpdateService(step);  // the hold has run out
    EXPECT_EQ(listener.modes.back(), rk::game::InputMode::kGamepad);
    EXPECT_FALSE(manager->IsCursorShown());
    manager->Release();
    rk::fw::GetFrameworkServices().input = nullptr;
}

}  // namespace
