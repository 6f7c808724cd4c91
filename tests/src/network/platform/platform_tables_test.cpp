#include <gtest/gtest.h>

#include <string>

#include "src/network/network_manager.h"
#include "src/network/platform/connection_check.h"
#include "src/network/platform/platform_tables.h"

namespace {

TEST(PlatformTablesTest, CountriesAreFoundByCodeWithTheFirstOfTwinEntries) {
    EXPECT_EQ(Platform::FindCountryIndex("CC"), 0u);
    EXPECT_EQ(Platform::FindCountryIndex("RU"), 37u);
    EXPECT_EQ(Platform::FindCountryIndex("DE"), 54u) << "DE stands twice; the first counts";
    EXPECT_EQ(Platform::FindCountryIndex("US"), 236u);
    EXPECT_EQ(Platform::FindCountryIndex("HN"), 114u);
    EXPECT_EQ(Platform::FindCountryIndex("SJ"), 248u);
    EXPECT_EQ(Platform::FindCountryIndex("ZZ"), 0u) << "absent";
    EXPECT_EQ(Platform::FindCountryIndex(""), 0u) << "empty";
    EXPECT_EQ(Platform::GetCountryEntry(249).code, std::string("CC")) << "past the table";
    EXPECT_EQ(Platform::GetCountryEntry(148).group, 10);
    EXPECT_TRUE(Platform::IsSameRegion(Platform::FindCountryIndex("JP"), Platform::FindCountryIndex("KR")));
    EXPECT_FALSE(Platform::IsSameRegion(Platform::FindCountryIndex("JP"), Platform::FindCountryIndex("US")));
}

TEST(PlatformTablesTest, LanguagesBranchesAndShownNames) {
    EXPECT_STREQ(Platform::GetLanguageCode("schinese"), "zhs");
    EXPECT_STREQ(Platform::GetLanguageCode("koreana"), "ko");
    EXPECT_STREQ(Platform::GetLanguageCode("klingon"), "en");
    EXPECT_STREQ(Platform::GetBranchName("beta-2"), "beta");
    EXPECT_STREQ(Platform::GetBranchName("reldbg"), "reldbg");
    EXPECT_STREQ(Platform::GetBranchName(""), "public");
    EXPECT_STREQ(Platform::GetBranchName("nightly"), "public");

    const std::u16string sixteen(16, u'a');
    EXPECT_EQ(Platform::MakeShownName(sixteen), sixteen);
    EXPECT_EQ(Platform::MakeShownName(sixteen + u"b"), sixteen + u"\u2026");
    EXPECT_FLOAT_EQ(Platform::NormalizeWindowX(960.0f), 0.5f);
    EXPECT_FLOAT_EQ(Platform::NormalizeWindowY(1080.0f), 1.0f);
}

TEST(PlatformTablesTest, TenFailedChecksMakeTheUserOfflineAndReconnectingLeavesTheLobbyOnce) {
    Platform::Connectivity link;
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(link.Check(false, false));
    EXPECT_TRUE(link.IsOnline());
    EXPECT_FALSE(link.Check(false, false));
    EXPECT_FALSE(link.IsOnline());
    for (int i = 0; i < 5; ++i) (void)link.Check(false, false);
    EXPECT_EQ(link.GetOfflineChecks(), 10) << "counts stop at ten";
    EXPECT_TRUE(link.Check(true, true)) << "back: the lobby is left";
    EXPECT_FALSE(link.IsOnline()) << "a board is still being looked for";
    EXPECT_FALSE(link.Check(true, false)) << "left once only";
    EXPECT_TRUE(link.IsOnline());
}

TEST(ConnectionCheckTest, AnOfflinePlatformDuringAnInternetConnectionIsReportedAsALostConnection) {
    Platform::Connectivity link;
    app::net::NetworkManager manager(nullptr, nullptr);
    for (int i = 0; i < Platform::Connectivity::kOfflineChecks; ++i) (void)link.Check(false, false);
    EXPECT_TRUE(app::net::CheckInternetConnection(&manager, &link)) << "no connection running";
    app::net::PostConnectionLost(&manager);  // no queue: nothing happens

    manager.Start(app::net::NetworkManager::kModeInternet);
    EXPECT_FALSE(app::net::CheckInternetConnection(&manager, &link));
    ASSERT_NE(manager.GetResult(), nullptr);
    EXPECT_EQ(manager.GetResult()->GetShownEntry().code, -1);
    EXPECT_EQ(manager.GetResult()->GetShownEntry().level, app::net::level::kRoomFailed);
    (void)link.Check(true, false);
    EXPECT_TRUE(app::net::CheckInternetConnection(&manager, &link));
    manager.StopAndWait();
}

}  // namespace
