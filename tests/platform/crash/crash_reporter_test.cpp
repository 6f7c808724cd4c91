#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/crash/crash_reporter.h"
#include "tests/support/temp_directory.h"

namespace Platform::Crash {
namespace {

std::string CrashTestReports(const test_support::TempDirectory& folder) {
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "db/pending")) {
        names += entry.path().filename().string() + "\n";
    }
    return names;
}

// Takes reports for the test: records what it was sent and refuses those naming "refuse".
struct CrashTestReceiver {
    std::vector<std::string> addresses;
    std::vector<std::string> reports;
    static bool Post(const std::string& address, const std::string& report, void* context) {
        auto* self = static_cast<CrashTestReceiver*>(context);
        if (report.find("refuse") != std::string::npos) return false;
        self->addresses.push_back(address);
        self->reports.push_back(report);
        return true;
    }
};

void WriteCrashTestReport(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

TEST(CrashReporterTest, PendingReportsGoOnlyToTheConfiguredAddressAndOnlyOnce) {
    test_support::TempDirectory folder;
    CrashReporterSettings settings{folder / "db", ""};
    ASSERT_TRUE(InitializeDatabase(settings));
    WriteCrashTestReport(folder / "db/pending/crash-1-11.report", "signal 11\n");
    WriteCrashTestReport(folder / "db/pending/crash-2-6.report", "signal 6 refuse\n");
    WriteCrashTestReport(folder / "db/pending/notes.txt", "not a report");
    CrashTestReceiver receiver;
    EXPECT_EQ(UploadPendingReports(settings.databaseFolder, &CrashTestReceiver::Post, &receiver), 0u)
        << "uploads are off without an address";
    EXPECT_TRUE(receiver.reports.empty());

    settings.uploadAddress = "file:///etc/passwd";
    ASSERT_TRUE(InitializeDatabase(settings));
    EXPECT_EQ(UploadPendingReports(settings.databaseFolder, &CrashTestReceiver::Post, &receiver), 0u)
        << "only web addresses";

    settings.uploadAddress = "https://reports.invalid/submit";
    ASSERT_TRUE(InitializeDatabase(settings));
    EXPECT_EQ(UploadPendingReports(settings.databaseFolder, &CrashTestReceiver::Post, &receiver), 1u);
    EXPECT_EQ(receiver.addresses, (std::vector<std::string>{"https://reports.invalid/submit"}));
    EXPECT_EQ(receiver.reports, (std::vector<std::string>{"signal 11\n"}));
    EXPECT_TRUE(folder.Exists("db/uploaded/crash-1-11.report"));
    EXPECT_TRUE(folder.Exists("db/pending/crash-2-6.report")) << "a refused report stays pending";
    EXPECT_EQ(UploadPendingReports(settings.databaseFolder, &CrashTestReceiver::Post, &receiver), 0u)
        << "nothing is sent twice";
}

TEST(CrashReporterTest, DatabaseKeepsTheUploadAddressPrivateAndUploadsOffWithoutIt) {
    test_support::TempDirectory folder;
    CrashReporterSettings settings{folder / "db", ""};
    ASSERT_TRUE(InitializeDatabase(settings));
    EXPECT_FALSE(UploadsEnabled(settings.databaseFolder));
    EXPECT_TRUE(folder.Exists("db/pending"));

    settings.uploadAddress = "https://reports.invalid/account/0123456789abcdef/minidump";
    ASSERT_TRUE(InitializeDatabase(settings));
    EXPECT_TRUE(UploadsEnabled(settings.databaseFolder));
    struct stat info{};
    ASSERT_EQ(::stat((folder / "db/settings").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "the address may carry a token";

    const CrashReporterSettings blocked{folder / "db/settings/inside", ""};
    EXPECT_FALSE(InitializeDatabase(blocked)) << "a file where the folder should be";
}

TEST(CrashReporterTest, HandlerStartsFromTheProgramFolderAndAnswers) {
    test_support::TempDirectory folder;
    CrashReporter reporter;
    const CrashReporterSettings settings{folder / "db", ""};
    ASSERT_TRUE(reporter.Start(settings, CRASH_HANDLER_DIR));
    EXPECT_GT(reporter.HandlerPid(), 0);
    EXPECT_FALSE(reporter.Start(settings, CRASH_HANDLER_DIR)) << "one handler per reporter";
    reporter.Stop();
    EXPECT_EQ(reporter.HandlerPid(), -1);

    CrashReporter missing;
    EXPECT_FALSE(missing.Start(settings, folder.Path())) << "no handler next to this program";
    EXPECT_EQ(missing.HandlerPid(), -1);
}

TEST(CrashReporterTest, CrashingProcessLeavesAReportBehind) {
    test_support::TempDirectory folder;
    const CrashReporterSettings settings{folder / "db", ""};
    ASSERT_TRUE(InitializeDatabase(settings));
    EXPECT_EXIT(
        {
            if (!InstallCrashSignalHandlers(settings.databaseFolder)) std::_Exit(7);
            ::raise(SIGSEGV);
        },
        testing::KilledBySignal(SIGSEGV), "");
    const std::string reports = CrashTestReports(folder);
    ASSERT_NE(reports.find("-11.report"), std::string::npos) << reports;
    const std::string name = reports.substr(0, reports.find('\n'));
    EXPECT_EQ(folder.Read("db/pending/" + name).rfind("signal 11\n", 0), 0u);
}

}  // namespace
}  // namespace Platform::Crash
