#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rk::fnd {

// Who may change resources through the reloader and where it may read. The reloader opens
// files another machine names, so it is off unless a developer turns it on, the developer
// link accepts only peers on this machine, and a named path must stay inside a root.
struct ReloaderAccess {
    // Section and key of the configuration switch.
    static constexpr const char* kConfigSection = "developer";
    static constexpr const char* kConfigKey = "resource_reloader";

    bool enabled = false;
    // Where named paths are looked up, in order ("native:" reads below the native roots).
    std::vector<std::string> roots = {"native:"};

    // The switch from the configuration store (off when there is none).
    [[nodiscard]] static ReloaderAccess FromConfig();
};

// The path inside the first root: `path` must be relative (no scheme, drive, leading
// separator), name no parent folder ("..") and hold no control character. False, with
// nothing written, for any other path.
[[nodiscard]] bool ConfinePath(const std::string& path, const std::string& root, std::string* confined);

// True for loopback peers only: 127.0.0.0/8 (4 bytes), ::1 and ::ffff:127.x.y.z (16 bytes).
[[nodiscard]] bool IsLoopbackPeer(const uint8_t* address, uint32_t length);

}  // namespace rk::fnd
