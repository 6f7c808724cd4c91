#include <gtest/gtest.h>

#include <string>

#include "engine/core/config/config_store.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/hid/local_user_info_manager.h"
#include "tests/engine/core/config/counting_allocator.h"

namespace {

using rk::fnd::user::LocalUserInfoManager;

TEST(LocalUserInfoManagerTest, RecordsNameUsersAndQueueTheirEvents) {
    LocalUserInfoManager users;
    users.SetUserInfoText("Alice:signed_in, Bob:guest");
    users.Initialize();
    EXPECT_EQ(users.GetUserName(4096), "Alice");
    EXPECT_EQ(users.GetEntries()[0].state, LocalUserInfoManager::kSignedIn);
    EXPECT_EQ(users.GetUserName(8192), "Bob");
    EXPECT_EQ(users.GetEntries()[1].state, LocalUserInfoManager::kGuest);
    EXPECT_EQ(users.GetUserName(12288), "user2");
    EXPECT_EQ(users.GetEntries()[3].state, LocalUserInfoManager::kUnknown);
    EXPECT_EQ(users.GetUserName(5), "");
    EXPECT_EQ(users.GetUserName(0xFFFFFFFFu), "");
    const auto events = users.TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].id, 4096u);
    EXPECT_EQ(events[1].id, 8192u);
    EXPECT_EQ(events[1].state, LocalUserInfoManager::kGuest);
}

struct UserTextCase {
    const char* text;
    const char* name0;
    uint32_t state0;
    size_t events;
};
class UserTextTest : public ::testing::TestWithParam<UserTextCase> {};

TEST_P(UserTextTest, ParsesAsData) {
    const UserTextCase& c = GetParam();
    LocalUserInfoManager users;
    users.SetUserInfoText(c.text);
    users.Initialize();
    EXPECT_EQ(users.GetUserName(4096), c.name0);
    EXPECT_EQ(users.GetEntries()[0].state, c.state0);
    EXPECT_EQ(users.TakeEvents().size(), c.events);
    EXPECT_EQ(users.GetEntries().size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UserTextTest,
    ::testing::Values(UserTextCase{" ,\t\n ", "user0", 2, 1},
                      UserTextCase{"Carol:local:extra", "Carol", 3, 1},
                      UserTextCase{"Dave:Signed_In", "Dave", 2, 1},
                      UserTextCase{"Erin", "Erin", 2, 1},
                      UserTextCase{"0123456789012345678901234567890123456789:guest", "01234567890123456789012345678901",
                                   1, 1},
                      UserTextCase{"%s%n%x:guest", "%s%n%x", 1, 1},
                      UserTextCase{"a b c d e f", "a", 2, 4}));

TEST(LocalUserInfoManagerTest, WithoutAnyTextOneEventForTheFirstUser) {
    LocalUserInfoManager users;
    users.SetUserInfoText("");
    users.Initialize();
    const auto events = users.TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, 4096u);
    EXPECT_EQ(events[0].state, LocalUserInfoManager::kUnknown);
}

}  // namespace

namespace {

TEST(LocalUserInfoManagerTest, AnEmptyOptionFallsBackToTheConfiguration) {
    test::CountingAllocator allocator;
    rk::fnd::ConfigStore store(&allocator);
    qel::fnd::SingletonNode& node = rk::fnd::ConfigStore::GetSingletonNode();
    void* previous = node.instance;
    node.instance = &store;
    ASSERT_TRUE(store.SetValue(store.FindOrAddSection("account"), "user_info", "Zed:local"));

    LocalUserInfoManager fromConfig;
    fromConfig.SetUserInfoText("");
    fromConfig.Initialize();
    EXPECT_EQ(fromConfig.GetUserName(4096), "Zed");
    EXPECT_EQ(fromConfig.GetEntries()[0].state, LocalUserInfoManager::kLocal);

    LocalUserInfoManager fromOption;
    fromOption.SetUserInfoText("Amy");
    fromOption.Initialize();
    EXPECT_EQ(fromOption.GetUserName(4096), "Amy");
    node.instance = previous;
}

}  // namespace
