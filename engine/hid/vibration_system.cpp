#include "engine/hid/vibration_system.h"

#include <string>
#include <string_view>

#include "engine/resource/resource/managed_resource.h"
#include "engine/resource/resource/res_optical_kerning.h"
#include "engine/resource/resource/res_raw_data.h"
#include "platform/os/debug.h"

namespace rk::hid {

VibrationSystem::~VibrationSystem() {
    if (listenedTo_ == nullptr || fnd::ResourceManager::GetInstance() != listenedTo_) return;
    listenedTo_->RemoveListener(this, fnd::ResVibration::GetTypeInfo());
    listenedTo_->RemoveListener(this, fnd::ResVibrationHD::GetTypeInfo());
}

void VibrationSystem::Initialize() {
    fnd::ResourceManager* manager = fnd::ResourceManager::GetInstance();
    if (manager == nullptr || listenedTo_ != nullptr) return;
    manager->AddListener(this, fnd::ResVibration::GetTypeInfo());
    manager->AddListener(this, fnd::ResVibrationHD::GetTypeInfo());
    listenedTo_ = manager;
}

void VibrationSystem::OnResourceAdded(fnd::ManagedResource* resource) {
    if (resource == nullptr) return;
    if (resource->GetTypeInfo() == fnd::ResVibration::GetTypeInfo()) {
        const void* data = static_cast<fnd::ResOpticalKerning*>(resource)->GetLoadedData();
        if (!IsVibrationDataValid(data, resource->GetSize())) {
            const std::string message = std::string("vibration: ") + (resource->GetName() != nullptr ? resource->GetName() : "?") +
                                        ": records point outside the data; its vibrations are left out\n";
            platform::os::OutputDebugString(message.c_str());
            return;
        }
        OnVibrationsLoaded(*static_cast<const VibrationResourceRoot*>(data));
    } else if (resource->GetTypeInfo() == fnd::ResVibrationHD::GetTypeInfo()) {
        OnHdVibrationLoaded(resource->GetName(), resource->GetData(), resource->GetSize());
    }
}

void VibrationSystem::OnResourceRemoved(fnd::ManagedResource* resource) {
    if (resource == nullptr) return;
    if (resource->GetTypeInfo() == fnd::ResVibration::GetTypeInfo()) {
        const void* data = static_cast<fnd::ResOpticalKerning*>(resource)->GetLoadedData();
        if (IsVibrationDataValid(data, resource->GetSize())) {
            OnVibrationsUnloaded(*static_cast<const VibrationResourceRoot*>(data));
        }
    } else if (resource->GetTypeInfo() == fnd::ResVibrationHD::GetTypeInfo()) {
        OnHdVibrationUnloaded(resource->GetName());
    }
}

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
