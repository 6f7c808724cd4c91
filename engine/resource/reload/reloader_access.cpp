#include "engine/resource/reload/reloader_access.h"

#include <cstring>

#include "engine/core/config/config_store.h"

namespace rk::fnd {

namespace {

constexpr uint32_t kIpv4Length = 4;
constexpr uint32_t kIpv6Length = 16;
constexpr uint8_t kIpv4Loopback = 127;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

ReloaderAccess ReloaderAccess::FromConfig() {
    ReloaderAccess access;
    const ConfigStore* config = ConfigStore::GetInstance();
    access.enabled = config != nullptr && config->GetBool(kConfigSection, kConfigKey, false);
    return access;
}

bool ConfinePath(const std::string& path, const std::string& root, std::string* confined) {
    if (path.empty() || IsSeparator(path[0]) || path.find(':') != std::string::npos) {
        return false;
    }
    std::string::size_type start = 0;
    while (start <= path.size()) {
        std::string::size_type end = start;
        while (end < path.size() && !IsSeparator(path[end])) {
            if (static_cast<unsigned char>(path[end]) < 0x20) {
                return false;
            }
            ++end;
        }
        const std::string segment = path.substr(start, end - start);
        if (segment == ".." || (segment.empty() && end < path.size())) {
            return false;
        }
        start = end + 1;
    }
    *confined = root + path;
    return true;
}

bool IsLoopbackPeer(const uint8_t* address, uint32_t length) {
    if (address == nullptr) {
        return false;
    }
    if (length == kIpv4Length) {
        return address[0] == kIpv4Loopback;
    }
    if (length != kIpv6Length) {
        return false;
    }
    static const uint8_t kLoopback6[kIpv6Length] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    static const uint8_t kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    if (std::memcmp(address, kLoopback6, kIpv6Length) == 0) {
        return true;
    }
    return std::memcmp(address, kMappedPrefix, sizeof(kMappedPrefix)) == 0 && address[12] == kIpv4Loopback;
}

}  // namespace rk::fnd
