#pragma once

#include <cstdint>

#include "src/graphic/tarvenol/window_config.h"

namespace Platform {

class ConfigIni;

// The settings file's graphics record as the legacy layer's window settings: what the
// window callbacks store is written to the file at once, and only when it differs from what
// the file holds. The description is kept as it is.
class ConfigWindowStore final : public Tarvenol::WindowConfigStore {
public:
    // `config` must outlive the store.
    explicit ConfigWindowStore(ConfigIni& config) : config_(config) {}
    [[nodiscard]] Tarvenol::WindowConfig Get() const override;
    void Set(const Tarvenol::WindowConfig& window) override;

    // The window size the command line asked for: it wins over the stored size for this run
    // and is never written to the file, which keeps the player's own size. Both must be above
    // 0 to take effect.
    void SetRunWindowSize(int32_t width, int32_t height);

private:
    ConfigIni& config_;
    bool runSizeGiven_ = false;
    int32_t runWidth_ = 0;
    int32_t runHeight_ = 0;
};

}  // namespace Platform
