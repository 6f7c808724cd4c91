#include "src/app/online_services.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/temp_directory.h"

namespace app {
namespace {

TEST(OnlineServicesTest, SettingsTurnServicesOnOnlyWhenTheyAreGivenAndRefuseMalformedValues) {
    OnlineServiceSettings settings;
    std::string error;
    ASSERT_TRUE(ParseOnlineServiceSettings("# services\n\n telemetry_endpoint = http://127.0.0.1:9/event\r\n"
                                           "telemetry_game_code=4242\ncrash_reports=1\n"
                                           "crash_upload_address=https://reports.invalid/x\nunknown=5\n"
                                           "hub_address=127.0.0.1:27960\nhub_user_id=31\nhub_user_name=host\n"
                                           "score_check_key=0011223344556677\nhub_timeout_seconds=3\n",
                                           &settings, &error))
        << error;
    EXPECT_EQ(settings.telemetryEndpoint, "http://127.0.0.1:9/event");
    EXPECT_EQ(settings.gameCode, 4242u);
    EXPECT_TRUE(settings.crashReports);
    EXPECT_EQ(settings.crashUploadAddress, "https://reports.invalid/x");
    EXPECT_EQ(settings.hubAddress, "127.0.0.1:27960");
    EXPECT_EQ(settings.hubUserId, 31u);
    EXPECT_EQ(settings.hubUserName, "host");
    EXPECT_EQ(settings.scoreCheckKey, "0011223344556677");
    EXPECT_EQ(settings.hubTimeoutSeconds, 3u);

    const struct {
        const char* text;
        const char* message;
    } bad[] = {{"crash_reports=yes\n", "line 1: crash_reports is 0 or 1"},
               {"\ntelemetry_game_code=12x\n", "line 2: telemetry_game_code is a number"},
               {"telemetry_endpoint\n", "line 1: expected key=value"},
               {"hub_user_id=0\n", "line 1: hub_user_id is a number above 0"},
               {"hub_user_id=-4\n", "line 1: hub_user_id is a number above 0"},
               {"score_check_key=12345\n", "line 1: score_check_key is 16 hexadecimal digits"},
               {"hub_timeout_seconds=0\n", "line 1: hub_timeout_seconds is 1 to 600"},
               {"hub_timeout_seconds=601\n", "line 1: hub_timeout_seconds is 1 to 600"}};
    for (const auto& c : bad) {
        OnlineServiceSettings untouched;
        untouched.gameCode = 7;
        EXPECT_FALSE(ParseOnlineServiceSettings(c.text, &untouched, &error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(untouched.gameCode, 7u) << "nothing taken from a bad file";
    }

    test_support::TempDirectory folder;
    OnlineServiceSettings defaults;
    ASSERT_TRUE(ReadOnlineServiceSettings(folder / kOnlineServicesFileName, &defaults, &error));
    EXPECT_FALSE(defaults.crashReports);
    EXPECT_TRUE(defaults.telemetryEndpoint.empty()) << "a missing file keeps everything off";
}

TEST(OnlineServicesTest, StartsTheCrashHandlerAndTheTelemetrySessionAndStopsBoth) {
    test_support::TempDirectory folder;
    OnlineServices services;
    services.Start(OnlineServiceSettings{}, folder.Path(), APP_CRASH_HANDLER_DIR, false);
    EXPECT_FALSE(services.IsCrashReporterRunning());
    EXPECT_FALSE(services.IsTelemetryOpen());

    OnlineServiceSettings settings;
    settings.crashReports = true;
    // Nothing listens there: the open event fails quietly and the session stays open.
    settings.telemetryEndpoint = "http://127.0.0.1:9/event";
    services.Start(settings, folder.Path(), APP_CRASH_HANDLER_DIR, false);
    EXPECT_TRUE(services.IsCrashReporterRunning());
    EXPECT_TRUE(services.IsTelemetryOpen());
    EXPECT_TRUE(folder.Exists("db/pending"));
    services.Stop();
    EXPECT_FALSE(services.IsCrashReporterRunning());
    EXPECT_FALSE(services.IsTelemetryOpen());
}

}  // namespace
}  // namespace app
