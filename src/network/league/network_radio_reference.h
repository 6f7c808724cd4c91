#pragma once

#include <cstdint>

#include "src/network/league/network_radio_manager.h"

namespace app::net {

// One reference on the shared broadcast manager, tied to the manager it was taken on. The
// online layer may let every reference go at once (`NetworkRadioManager::ReleaseAll`); the
// reference then went with that manager, so dropping it later gives back nothing of a later
// manager's users, and the manager is no longer reached through it.
class NetworkRadioReference {
public:
    NetworkRadioReference() = default;
    NetworkRadioReference(const NetworkRadioReference&) = delete;
    NetworkRadioReference& operator=(const NetworkRadioReference&) = delete;
    ~NetworkRadioReference() { Drop(); }

    // Takes a reference (dropping one held before) and returns the shared manager.
    NetworkRadioManager* Take() {
        Drop();
        NetworkRadioManager* manager = NetworkRadioManager::Acquire();
        generation_ = NetworkRadioManager::GetSharedGeneration();
        taken_ = true;
        return manager;
    }
    // Gives the reference back when it is still on the manager shared now.
    void Drop() {
        if (Holds()) NetworkRadioManager::Release();
        generation_ = 0;
        taken_ = false;
    }
    [[nodiscard]] bool Holds() const {
        return taken_ && generation_ != 0 && generation_ == NetworkRadioManager::GetSharedGeneration();
    }
    // Taken and not dropped, whether or not its manager still lives.
    [[nodiscard]] bool WasTaken() const { return taken_; }
    // The manager the reference was taken on, or null once it was let go.
    [[nodiscard]] NetworkRadioManager* Manager() const { return Holds() ? NetworkRadioManager::GetShared() : nullptr; }

private:
    uint32_t generation_ = 0;
    bool taken_ = false;
};

}  // namespace app::net
