#include "engine/render/vadrel/scene/sc_atmosphere.h"

#include <algorithm>

namespace rk::vadrel {

SCAtmosphere::~SCAtmosphere() {
    for (IRenderResource* object : slots_) {
        if (object != nullptr) object->Release();
    }
}

void SCAtmosphere::Initialize(const SceneComponentContext& context) {
    (void)context;
    RegisterViewHook(*this);
    listeners_.reserve(kListenerReserve);
}

void SCAtmosphere::SetTexture(Slot slot, IRenderResource* object) {
    if (slot >= kSlotCount) return;
    if (object != nullptr) object->AddRef();
    if (slots_[slot] != nullptr) slots_[slot]->Release();
    slots_[slot] = object;
}

IRenderResource* SCAtmosphere::GetWeatherTexture(uint32_t i) const {
    IRenderResource* weather = i < kWeatherSlots ? slots_[kWeather0 + i] : nullptr;
    return weather != nullptr ? weather : slots_[kDefaultWeather];
}

void SCAtmosphere::GetDirectionA(Float4* out) const { *out = {directionA_.x, directionA_.y, directionA_.z, 0.0f}; }

void SCAtmosphere::GetDirectionB(Float4* out) const { *out = {directionB_.x, directionB_.y, directionB_.z, 0.0f}; }

void SCAtmosphere::GetSkyCoefficients(Float4* out) const {
    std::copy(skyCoefficients_, skyCoefficients_ + kSkyCoefficientCount, out);
}

void SCAtmosphere::SetSkyCoefficients(const Float4* coefficients) {
    std::copy(coefficients, coefficients + kSkyCoefficientCount, skyCoefficients_);
}

void SCAtmosphere::RemoveListener(void* listener) {
    auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found == listeners_.end()) return;
    *found = listeners_.back();
    listeners_.pop_back();
}

}  // namespace rk::vadrel
