#include "engine/render/device/variant_binding_table.h"

#include <algorithm>
#include <functional>

#include "platform/gpu/gpu_types.h"

namespace rk::vadrel::ImplGpu {

VariantBindingTable::VariantBindingTable(std::vector<GroupedEntry> entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const GroupedEntry& a, const GroupedEntry& b) {
        return a.group != b.group ? a.group < b.group : std::less<>()(a.entry.key, b.entry.key);
    });
    uint32_t counts[kBindingGroupCount] = {};
    for (size_t i = 0; i < entries.size(); ++i) {
        const GroupedEntry& e = entries[i];
        const bool repeated = i > 0 && entries[i - 1].group == e.group && entries[i - 1].entry.key == e.entry.key;
        if (e.group >= kBindingGroupCount || repeated || e.entry.key == nullptr) {
            if (e.entry.key != nullptr) e.entry.key->Release();
            continue;
        }
        ++counts[e.group];
        entries_.push_back(e.entry);
        if (e.group == kBindingBuffers && e.entry.value.reg < platform::gpu::kConstantBufferSlots) {
            bufferMask_ = static_cast<uint16_t>(bufferMask_ | (1u << e.entry.value.reg));
        }
    }
    for (uint32_t g = 0; g < kBindingGroupCount; ++g) {
        groupStart_[g + 1] = static_cast<uint16_t>(groupStart_[g] + counts[g]);
    }
}

VariantBindingTable::VariantBindingTable(VariantBindingTable&& other) noexcept { *this = std::move(other); }

VariantBindingTable& VariantBindingTable::operator=(VariantBindingTable&& other) noexcept {
    if (this != &other) {
        Release();
        entries_ = std::move(other.entries_);
        std::copy(std::begin(other.groupStart_), std::end(other.groupStart_), groupStart_);
        bufferMask_ = other.bufferMask_;
        other.entries_.clear();
        std::fill(std::begin(other.groupStart_), std::end(other.groupStart_), uint16_t{0});
        other.bufferMask_ = 0;
    }
    return *this;
}

VariantBindingTable::~VariantBindingTable() { Release(); }

void VariantBindingTable::Release() {
    for (Entry& entry : entries_) entry.key->Release();
    entries_.clear();
}

const VariantBindingTable::Entry* VariantBindingTable::GroupBegin(uint32_t group) const {
    return group < kBindingGroupCount ? entries_.data() + groupStart_[group] : nullptr;
}

uint32_t VariantBindingTable::GroupSize(uint32_t group) const {
    return group < kBindingGroupCount ? uint32_t{groupStart_[group + 1]} - groupStart_[group] : 0;
}

const BindingValue* VariantBindingTable::Find(uint32_t group, const NameSymbolEntry* key) const {
    if (group >= kBindingGroupCount) return nullptr;
    const Entry* begin = GroupBegin(group);
    const Entry* end = begin + GroupSize(group);
    const Entry* found = std::lower_bound(begin, end, key, [](const Entry& entry, const NameSymbolEntry* k) {
        return std::less<>()(static_cast<const NameSymbolEntry*>(entry.key), k);
    });
    return found != end && found->key == key ? &found->value : nullptr;
}

}  // namespace rk::vadrel::ImplGpu
