#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "engine/hid/vibration_data.h"

namespace rk::hid {

// The vibrations of every loaded vibration resource, by name. The first resource that
// brings a name keeps it.
class VibrationSystem {
public:
    struct HdRecord {
        std::string name;
        const void* data = nullptr;
        uint64_t size = 0;
    };

    void AddVibration(const VibrationRecord* record);
    void RemoveVibration(const VibrationRecord* record);
    [[nodiscard]] const VibrationRecord* FindVibration(const char* name) const;

    // What the resource listener does when a vibration resource is loaded or unloaded.
    void OnVibrationsLoaded(const VibrationResourceRoot& root);
    void OnVibrationsUnloaded(const VibrationResourceRoot& root);
    void OnHdVibrationLoaded(const char* name, const void* data, uint64_t size);
    void OnHdVibrationUnloaded(const char* name);
    [[nodiscard]] const HdRecord* FindHdVibration(const char* name) const;

    [[nodiscard]] bool IsEnabled() const { return enabled_ != 0; }
    void SetEnabled(bool enabled) { enabled_ = enabled ? 1 : 0; }

private:
    std::map<std::string, const VibrationRecord*, std::less<>> vibrations_;
    std::map<std::string, HdRecord, std::less<>> hdVibrations_;
    uint8_t enabled_ = 1;
};

}  // namespace rk::hid
