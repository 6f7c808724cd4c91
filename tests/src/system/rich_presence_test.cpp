#include "src/system/rich_presence.h"

#include <gtest/gtest.h>

#include <string>

#include "src/system/platform_wrapper.h"
#include "src/system/user_entry_manager.h"

namespace {

uint32_t NoPads() { return 0; }

TEST(RichPresenceTest, PublishesOncePerActivityForTheSignedInPadZeroUser) {
    PlatformWrapper::StartPlatformServices();
    UserIdManagerWin platform(NoPads);
    platform.Refresh();
    UserEntryManager users;
    users.SetPlatformUsers(&platform);
    RichPresence presence;
    presence.SetUsers(&users);
    presence.SetActivity(2);
    presence.Publish();
    EXPECT_TRUE(presence.IsPublished());
    EXPECT_EQ(std::string(PlatformWrapper::GetRichPresence()), "PRESENCE_solo_vs");
    presence.SetActivity(2);  // the same activity keeps the published flag
    EXPECT_TRUE(presence.IsPublished());
    presence.SetDetails(1, 2, 3);
    EXPECT_FALSE(presence.IsPublished());
    presence.SetActivity(48);
    presence.Publish();
    EXPECT_EQ(std::string(PlatformWrapper::GetRichPresence()), "PRESENCE_club_spectate");
    presence.SetActivity(49);  // no key
    presence.Publish();
    EXPECT_FALSE(presence.IsPublished());
    EXPECT_TRUE(presence.IsSoloActivity() == false);
    PlatformWrapper::Shutdown();
}

TEST(RichPresenceTest, KeysWithoutTextAreNotPublished) {
    RichPresence presence;
    presence.SetTextLookup([](const char*) { return false; });
    presence.SetActivity(5);
    presence.Publish();
    EXPECT_FALSE(presence.IsPublished());
    EXPECT_TRUE(presence.IsSoloVersusActivity(2));
    EXPECT_FALSE(presence.IsSoloVersusActivity(1));
}

}  // namespace
