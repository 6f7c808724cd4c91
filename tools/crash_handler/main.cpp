// The crash handler process: started by the game with its report database, it answers on its
// start-up pipe and then keeps watch until the game ends. Reports stay in the database's
// pending folder; uploading them is left off.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/crash/crash_reporter.h"

int main(int argc, char** argv) {
    using namespace Platform::Crash;
    std::filesystem::path database;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(kDatabaseArgument)) database = argument.substr(std::strlen(kDatabaseArgument));
    }
    std::error_code error;
    if (database.empty() || !std::filesystem::is_directory(database / kPendingFolderName, error)) return 2;
    const pid_t game = ::getppid();
    const char ready = kHandlerReady;
    if (::write(kHandlerReadyFd, &ready, 1) != 1) return 3;
    ::close(kHandlerReadyFd);
    while (::getppid() == game) ::sleep(1);
    return 0;
}
