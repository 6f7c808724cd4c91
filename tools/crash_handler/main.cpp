// The crash handler process: started by the game with its report database, it answers on its
// start-up pipe and then keeps watch until the game ends. Pending reports are posted to the
// upload address of the database settings when there is one (uploads are off otherwise):
// at start, for reports an earlier run left, and once the game has ended. The address is
// never printed: it may carry a submission token.
#include <curl/curl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/crash/crash_reporter.h"

namespace {

constexpr long kPostTimeoutSeconds = 20;

size_t DiscardAnswer(char*, size_t size, size_t count, void*) { return size * count; }

bool PostReport(const std::string& address, const std::string& report, void*) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return false;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: text/plain");
    bool ok = curl_easy_setopt(curl, CURLOPT_URL, address.c_str()) == CURLE_OK &&
              curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
              curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers) == CURLE_OK &&
              curl_easy_setopt(curl, CURLOPT_POSTFIELDS, report.data()) == CURLE_OK &&
              curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(report.size())) == CURLE_OK &&
              curl_easy_setopt(curl, CURLOPT_TIMEOUT, kPostTimeoutSeconds) == CURLE_OK &&
              curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &DiscardAnswer) == CURLE_OK &&
              curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L) == CURLE_OK;
    ok = ok && curl_easy_perform(curl) == CURLE_OK;
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    namespace crash = Platform::Crash;
    std::filesystem::path database;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(crash::kDatabaseArgument)) database = argument.substr(std::strlen(crash::kDatabaseArgument));
    }
    std::error_code error;
    if (database.empty() || !std::filesystem::is_directory(database / crash::kPendingFolderName, error)) return 2;
    const pid_t game = ::getppid();
    const char ready = crash::kHandlerReady;
    if (::write(crash::kHandlerReadyFd, &ready, 1) != 1) return 3;
    ::close(crash::kHandlerReadyFd);
    const bool uploads = !crash::ReadUploadAddress(database).empty();
    if (uploads && curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return 4;
    if (uploads) (void)crash::UploadPendingReports(database, &PostReport, nullptr);
    while (::getppid() == game) ::sleep(1);
    if (uploads) {
        (void)crash::UploadPendingReports(database, &PostReport, nullptr);
        curl_global_cleanup();
    }
    return 0;
}
