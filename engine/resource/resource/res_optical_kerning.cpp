#include "engine/resource/resource/res_optical_kerning.h"

#include <cstring>

namespace rk::fnd {
namespace {

const ResourceTypeInfo kResOpticalKerningTypeInfo{"ResOpticalKerning", "ResOpticalKerning", sizeof(ResOpticalKerning), ResourceTypeInfo::kFlagBina,
                                 &CreateResourceObject<ResOpticalKerning>};

const ResourceTypeInfo kVibrationTypeInfo{"ResVibration", "ResVibration", sizeof(ResOpticalKerning),
                                          ResourceTypeInfo::kFlagBina,
                                          &CreateResourceObject<ResOpticalKerning>};

// Whether `count` records of `size` bytes at `address` lie inside [data, data + total).
bool Holds(const void* data, uint64_t total, uint64_t address, uint64_t count, uint64_t size,
           uint64_t alignment = 1) {
    const auto begin = reinterpret_cast<uintptr_t>(data);
    if (data == nullptr || address < begin || address % alignment != 0 ||
        (count != 0 && size > UINT64_MAX / count)) {
        return false;
    }
    const uint64_t offset = address - begin;
    return offset <= total && count * size <= total - offset;
}

template <class T>
const T* ResOpticalKerningAt(uint64_t address) {
    return reinterpret_cast<const T*>(static_cast<uintptr_t>(address));
}

}  // namespace

const OpticalKerningPair* ResOpticalKerning::FindPair(const void* data, uint64_t size, uint16_t first,
                                                      uint16_t second) {
    const auto* header = static_cast<const OpticalKerningHeader*>(data);
    if (!Holds(data, size, reinterpret_cast<uintptr_t>(data), 1, sizeof(OpticalKerningHeader), 8) ||
        !Holds(data, size, header->records, header->recordCount, sizeof(OpticalKerningFirst), 8)) {
        return nullptr;
    }
    const OpticalKerningFirst* records = ResOpticalKerningAt<OpticalKerningFirst>(header->records);
    uint32_t low = 0;
    uint32_t high = header->recordCount;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        if (records[middle].first < first) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low >= header->recordCount || records[low].first != first ||
        !Holds(data, size, records[low].pairs, records[low].pairCount, sizeof(OpticalKerningPair), 2)) {
        return nullptr;
    }
    const OpticalKerningPair* pairs = ResOpticalKerningAt<OpticalKerningPair>(records[low].pairs);
    uint32_t pairLow = 0;
    uint32_t pairHigh = records[low].pairCount;
    while (pairLow < pairHigh) {
        const uint32_t middle = pairLow + (pairHigh - pairLow) / 2;
        if (pairs[middle].second < second) {
            pairLow = middle + 1;
        } else {
            pairHigh = middle;
        }
    }
    return pairLow < records[low].pairCount && pairs[pairLow].second == second ? pairs + pairLow : nullptr;
}

const char* ResOpticalKerning::GetSetName() const {
    const auto* header = static_cast<const OpticalKerningHeader*>(loaded_);
    if (!Holds(loaded_, GetSize(), reinterpret_cast<uintptr_t>(loaded_), 1, sizeof(OpticalKerningHeader), 8) ||
        !Holds(loaded_, GetSize(), header->setName, 1, 1)) {
        return nullptr;
    }
    const uint64_t end = reinterpret_cast<uintptr_t>(loaded_) + GetSize();
    const char* name = ResOpticalKerningAt<char>(header->setName);
    return std::memchr(name, 0, end - header->setName) != nullptr ? name : nullptr;
}

const ResourceTypeInfo* ResVibration::GetTypeInfo() { return &kVibrationTypeInfo; }

const ResourceTypeInfo* ResOpticalKerning::GetTypeInfo() { return &kResOpticalKerningTypeInfo; }

void ResOpticalKerning::OnLoad(void* data, uint64_t size, void* context) {
    (void)size;
    (void)context;
    loaded_ = data;
}

void ResOpticalKerning::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
    loaded_ = nullptr;
}

}  // namespace rk::fnd
