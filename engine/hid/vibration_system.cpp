#include "engine/hid/vibration_system.h"

#include <string_view>

namespace rk::hid {

void VibrationSystem::AddVibration(const VibrationRecord* record) {
    if (record == nullptr || record->name == nullptr) return;
    vibrations_.try_emplace(record->name, record);
}

void VibrationSystem::RemoveVibration(const VibrationRecord* record) {
    if (record == nullptr || record->name == nullptr) return;
    auto found = vibrations_.find(std::string_view(record->name));
    if (found != vibrations_.end()) vibrations_.erase(found);
}

const VibrationRecord* VibrationSystem::FindVibration(const char* name) const {
    if (name == nullptr) return nullptr;
    auto found = vibrations_.find(std::string_view(name));
    return found != vibrations_.end() ? found->second : nullptr;
}

void VibrationSystem::OnVibrationsLoaded(const VibrationResourceRoot& root) {
    for (int32_t i = 0; i < root.count; ++i) AddVibration(root.records[i]);
}

void VibrationSystem::OnVibrationsUnloaded(const VibrationResourceRoot& root) {
    for (int32_t i = root.count - 1; i >= 0; --i) RemoveVibration(root.records[i]);
}

void VibrationSystem::OnHdVibrationLoaded(const char* name, const void* data, uint64_t size) {
    if (name == nullptr) return;
    hdVibrations_.try_emplace(name, HdRecord{name, data, size});
}

void VibrationSystem::OnHdVibrationUnloaded(const char* name) {
    if (name == nullptr) return;
    auto found = hdVibrations_.find(std::string_view(name));
    if (found != hdVibrations_.end()) hdVibrations_.erase(found);
}

const VibrationSystem::HdRecord* VibrationSystem::FindHdVibration(const char* name) const {
    if (name == nullptr) return nullptr;
    auto found = hdVibrations_.find(std::string_view(name));
    return found != hdVibrations_.end() ? &found->second : nullptr;
}

}  // namespace rk::hid
