#pragma once

#include "src/graphic/tarvenol/window_config.h"

namespace Platform {

class ConfigIni;

// The settings file's graphics record as the legacy layer's window settings: what the
// window callbacks store is written to the file at once. The description is kept as it is.
class ConfigWindowStore final : public Tarvenol::WindowConfigStore {
public:
    // `config` must outlive the store.
    explicit ConfigWindowStore(ConfigIni& config) : config_(config) {}
    [[nodiscard]] Tarvenol::WindowConfig Get() const override;
    void Set(const Tarvenol::WindowConfig& window) override;

private:
    ConfigIni& config_;
};

}  // namespace Platform
