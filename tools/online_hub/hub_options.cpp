#include "tools/online_hub/hub_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace online_hub {
namespace {

constexpr uint32_t kMaxPort = 65535;
constexpr uint32_t kMaxLossPercent = 100;
constexpr uint32_t kMaxSeed = 0xFFFFFFFFu;

// A decimal number from 0 to `maximum`, written out whole.
bool ParseHubNumber(const char* text, uint32_t maximum, uint32_t* out) {
    if (text[0] < '0' || text[0] > '9') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (*end != '\0' || errno == ERANGE || value > maximum) return false;
    *out = static_cast<uint32_t>(value);
    return true;
}

// The value of `--name=value`, or null when the argument is another one.
const char* ValueOf(const std::string& arg, const char* name) {
    const size_t length = std::strlen(name);
    return arg.compare(0, length, name) == 0 ? arg.c_str() + length : nullptr;
}

}  // namespace

bool ParseHubOptions(const std::vector<std::string>& args, HubOptions* out, std::string* problem) {
    for (const std::string& arg : args) {
        uint32_t number = 0;
        if (const char* port = ValueOf(arg, "--port=")) {
            if (!ParseHubNumber(port, kMaxPort, &number)) return *problem = "--port needs a number up to 65535", false;
            out->port = static_cast<uint16_t>(number);
        } else if (const char* loss = ValueOf(arg, "--loss=")) {
            if (!ParseHubNumber(loss, kMaxLossPercent, &out->lossPercent)) return *problem = "--loss needs a percentage", false;
        } else if (const char* seed = ValueOf(arg, "--seed=")) {
            if (!ParseHubNumber(seed, kMaxSeed, &out->seed)) return *problem = "--seed needs a number", false;
        } else if (const char* timeout = ValueOf(arg, "--session-timeout=")) {
            if (!ParseHubNumber(timeout, HubOptions::kMaxSessionTimeoutSeconds, &number) || number == 0) {
                return *problem = "--session-timeout needs 1 to 3600 seconds", false;
            }
            out->sessionTimeoutSeconds = number;
        } else if (const char* database = ValueOf(arg, "--db=")) {
            if (*database == '\0') return *problem = "--db needs a path", false;
            out->database = database;
        } else if (const char* board = ValueOf(arg, "--board=")) {
            if (*board == '\0') return *problem = "--board needs a name", false;
            out->boards.emplace_back(board);
        } else if (arg == "--bind=any") {
            out->ip = 0;
        } else if (arg == "--bind=loopback") {
            out->ip = platform::online::kLoopbackIp;
        } else {
            *problem = "unknown argument: " + arg;
            return false;
        }
    }
    return true;
}

}  // namespace online_hub
