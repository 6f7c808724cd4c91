#include "engine/ui/text/deco_manager.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace rk::ui {

static_assert(std::endian::native == std::endian::little, "the preset records are read in place");

void DecoManager::SetTechParams(const uint8_t* data, size_t size) {
    names_.clear();
    records_ = nullptr;
    recordCount_ = 0;
    if (data == nullptr || reinterpret_cast<uintptr_t>(data) % alignof(DecoTechParam) != 0) {
        return;
    }
    records_ = reinterpret_cast<const DecoTechParam*>(data);
    recordCount_ = static_cast<uint32_t>(std::min<size_t>(size / sizeof(DecoTechParam), kTechCount));
    for (uint32_t i = 0; i < recordCount_; ++i) {
        const char* name = records_[i].name;
        const size_t length = strnlen(name, sizeof(records_[i].name));
        if (length > 0) {
            names_[std::string(name, length)] = static_cast<int32_t>(i);
        }
    }
}

const DecoTechParam* DecoManager::GetTechParam(int32_t index) const {
    if (records_ == nullptr || index < 0 || static_cast<uint32_t>(index) >= recordCount_) {
        return nullptr;
    }
    return &records_[index];
}

int32_t DecoManager::FindTechIndex(const std::string& name) const {
    const auto found = names_.find(name);
    return found != names_.end() ? found->second : -1;
}

DecoRect DecoManager::GetDecoratedRect(const DecoTechParam& record, const DecoRect& rect) {
    int32_t left = rect.x;
    int32_t top = rect.y;
    int32_t right = rect.x + rect.width;
    int32_t bottom = rect.y + rect.height;
    const int32_t passes = std::clamp(record.numPasses, 0, static_cast<int32_t>(DecoTechParam::kMaxPasses));
    for (int32_t i = 0; i < passes; ++i) {
        const DecoRimParam& rim = record.passParams[i].rim;
        if (rim.thickness < 1) {
            continue;
        }
        left = std::min(left, rect.x + rim.offsetX - rim.thickness);
        top = std::min(top, rect.y + rim.offsetY - rim.thickness);
        right = std::max(right, rect.x + rim.offsetX + rect.width + rim.thickness);
        bottom = std::max(bottom, rect.y + rim.offsetY + rect.height + rim.thickness);
    }
    return {left, top, right - left, bottom - top};
}

}  // namespace rk::ui
