#pragma once

// The runtime's global mode (its system utility manager). While it is up, the runtime's tick
// thread runs.
namespace rk::wolm {

class CWolmSystemGlobalMode {
public:
    static void StartSystemUtilManager();
    static void EndSystemUtilManager();
    [[nodiscard]] static bool IsSystemUtilManagerRunning();
};

}  // namespace rk::wolm
