#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/crash/crash_reporter.h"
#include "tests/fuzz/scratch_folder.h"

// The crash database's settings file: whatever it holds, uploads go only to an address it
// names while it says uploads are on, and only to a plain web address.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::ScratchFolder& folder = fuzz::Scratch();
    folder.Write(Platform::Crash::kSettingsFileName, data, size);
    const std::filesystem::path database = folder.File("");
    const bool enabled = Platform::Crash::UploadsEnabled(database);
    const std::string address = Platform::Crash::ReadUploadAddress(database);
    if (!enabled && !address.empty()) __builtin_trap();
    if (address.find('\n') != std::string::npos) __builtin_trap();
    const auto poster = [](const std::string&, const std::string&, void*) { return true; };
    if (!Platform::Crash::IsUploadAddressAllowed(address) && Platform::Crash::UploadPendingReports(database, poster, nullptr) != 0) {
        __builtin_trap();
    }
    folder.Empty();
    return 0;
}
