#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/crash/crash_reporter.h"
#include "tests/fuzz/scratch_folder.h"

namespace {

struct Posted {
    uint32_t count = 0;
    std::string bytes;
};

bool KeepReport(const std::string&, const std::string& report, void* context) {
    auto* posted = static_cast<Posted*>(context);
    ++posted->count;
    posted->bytes = report;
    return true;
}

}  // namespace

// A pending report, posted as it lies to an address the settings allow: the bytes posted are
// the file's, and a posted report leaves the pending folder.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::ScratchFolder& folder = fuzz::Scratch();
    const std::filesystem::path database = folder.File("");
    Platform::Crash::CrashReporterSettings settings;
    settings.databaseFolder = database;
    settings.uploadAddress = "https://reports.invalid/submit";
    if (!Platform::Crash::InitializeDatabase(settings)) __builtin_trap();
    const std::string pending = std::string(Platform::Crash::kPendingFolderName) + "/0001.report";
    folder.Write(pending.c_str(), data, size);
    Posted posted;
    const uint32_t count = Platform::Crash::UploadPendingReports(database, &KeepReport, &posted);
    if (count != posted.count || count > 1) __builtin_trap();
    if (count == 1 && posted.bytes != std::string(reinterpret_cast<const char*>(data), size)) __builtin_trap();
    if (count == 1 && std::filesystem::exists(folder.File(pending.c_str()))) __builtin_trap();
    folder.Empty();
    return 0;
}
