#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "engine/hid/vibration_data.h"
#include "engine/resource/resource/resource_manager.h"

namespace rk::hid {

// The vibrations of every loaded vibration resource, by name. The first resource that
// brings a name keeps it.
class VibrationSystem final : private fnd::ResourceManager::ResourceListener {
public:
    VibrationSystem() = default;
    ~VibrationSystem() override;
    VibrationSystem(const VibrationSystem&) = delete;
    VibrationSystem& operator=(const VibrationSystem&) = delete;

    // Listens for vibration resources of the process's resource manager, when there is one.
    void Initialize();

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

    // The resource listener's work, for a loaded vibration or high-definition vibration.
    void OnResourceAdded(fnd::ManagedResource* resource) override;
    void OnResourceRemoved(fnd::ManagedResource* resource) override;

private:
    fnd::ResourceManager* listenedTo_ = nullptr;
    std::map<std::string, const VibrationRecord*, std::less<>> vibrations_;
    std::map<std::string, HdRecord, std::less<>> hdVibrations_;
    uint8_t enabled_ = 1;
};

}  // namespace rk::hid
