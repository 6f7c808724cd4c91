#include "src/system/user_entry_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

uint32_t g_connectedPads = 0;
uint32_t ConnectedPads() { return g_connectedPads; }

struct Recorder : UserInfoEventListener {
    std::vector<std::pair<uint64_t, UserEventCode>> events;
    void OnUserEvent(const UserEvent& event, void*) override { events.emplace_back(event.user->userId, event.code); }
};

class LocalUsersTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_connectedPads = 0;
        manager_.AddListener(&recorder_);
        platform_.Refresh();
        manager_.SetPlatformUsers(&platform_);
    }
    void Step() {
        recorder_.events.clear();
        platform_.Refresh();
        manager_.Update();
    }

    UserIdManagerWin platform_{ConnectedPads};
    UserEntryManager manager_;
    Recorder recorder_;
};

TEST_F(LocalUsersTest, WithoutControllersOnlyTheFirstUserIsThereOnPadZero) {
    const uint64_t first = UserIdManagerWin::UserIdOf(0);
    const std::vector<std::pair<uint64_t, UserEventCode>> started = {
        {first, UserEventCode::kAdded}, {first, UserEventCode::kPadChanged}, {first, UserEventCode::kGotPad}};
    EXPECT_EQ(recorder_.events, started);
    UserInformation info;
    ASSERT_TRUE(manager_.GetUserInfo(&first, &info));
    EXPECT_EQ(info.pad, 0);
    EXPECT_EQ(std::u16string(info.name), u"VUSK 1P");
    const uint8_t pad = 0;
    EXPECT_EQ(manager_.FindUserByPad(&pad), first);
    const uint8_t none = kNoPad;
    EXPECT_EQ(manager_.FindUserByPad(&none), 0u);
}

TEST_F(LocalUsersTest, PluggingAndUnpluggingAPadRaisesTheUserEvents) {
    const uint64_t second = UserIdManagerWin::UserIdOf(1);
    g_connectedPads = 1;
    Step();
    const std::vector<std::pair<uint64_t, UserEventCode>> plugged = {
        {second, UserEventCode::kAdded}, {second, UserEventCode::kPadChanged}, {second, UserEventCode::kGotPad}};
    EXPECT_EQ(recorder_.events, plugged);
    EXPECT_EQ(manager_.GetPadOfUser(&second), 1);
    UserInformation pads[kMaxLocalUsers];
    manager_.GetPadUsers(pads);
    EXPECT_EQ(pads[1].userId, second);
    EXPECT_EQ(pads[2].userId, 0u);

    g_connectedPads = 0;
    Step();
    const std::vector<std::pair<uint64_t, UserEventCode>> unplugged = {{second, UserEventCode::kLostPad},
                                                                        {second, UserEventCode::kRemoved}};
    EXPECT_EQ(recorder_.events, unplugged);
    EXPECT_EQ(manager_.GetPadOfUser(&second), kNoPad);
    UserInformation info;
    EXPECT_FALSE(manager_.GetUserInfo(&second, &info));

    Step();  // nothing changed
    EXPECT_TRUE(recorder_.events.empty());
}

TEST_F(LocalUsersTest, ListenersComeAndGo) {
    Recorder other;
    EXPECT_EQ(manager_.RemoveListener(&other), -1);
    EXPECT_EQ(manager_.AddListener(&other), 0);
    EXPECT_TRUE(manager_.HasListener(&other));
    g_connectedPads = 4;  // at most four users
    Step();
    EXPECT_EQ(other.events.size(), 9u);  // three users added, each with two pad events
    EXPECT_EQ(manager_.RemoveListener(&other), 0);
    EXPECT_FALSE(manager_.HasListener(&other));
    uint64_t ids[kMaxLocalUsers];
    platform_.GetUserIds(ids);
    for (uint64_t id : ids) EXPECT_NE(id, 0u);
}

TEST(UserIdManagerTest, UnknownUsersAreNotFound) {
    UserIdManagerWin platform(nullptr);
    platform.Refresh();
    char16_t name[18];
    uint8_t pad = 0;
    uint64_t networkId = 0;
    EXPECT_EQ(platform.GetUserName(12345, name, 18), UserIdManagerWin::kNotFound);
    EXPECT_EQ(platform.GetPadOfUser(12345, &pad), UserIdManagerWin::kOk);
    EXPECT_EQ(pad, kNoPad);
    EXPECT_EQ(platform.GetNetworkId(UserIdManagerWin::UserIdOf(1), &networkId), UserIdManagerWin::kNotFound);
    EXPECT_EQ(platform.GetPrimaryUserId(nullptr), UserIdManagerWin::kNoOutput);
}

}  // namespace
