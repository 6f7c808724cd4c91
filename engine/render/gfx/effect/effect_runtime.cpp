#include "engine/render/gfx/effect/effect_runtime.h"

#include <string>

#include "engine/render/gfx/effect/res_effect.h"

namespace rk::eff {
namespace {

// Generations stay clear of the null handle's two values.
constexpr uint32_t kLastSlotGeneration = EffectHandle::kNullGeneration - 1;

uint32_t NextSlotGeneration(uint32_t generation) { return generation >= kLastSlotGeneration ? 0 : generation + 1; }

}  // namespace

EffectRuntime::~EffectRuntime() { Shutdown(0); }

EffectRuntime::Entry* EffectRuntime::TakeEntry() {
    for (const std::unique_ptr<Entry>& entry : entries_) {
        if (entry->instance == nullptr || entry->instance->IsStopped()) return entry.get();
    }
    entries_.push_back(std::make_unique<Entry>());
    entries_.back()->slot.systemEnabled = &enabled_;
    return entries_.back().get();
}

void EffectRuntime::CreateInstance(EffectHandle* out, const void* effectData, const EffectCreateInfo& info,
                                   uint32_t /*reserved0*/, uint32_t userValue, uint32_t /*reserved1*/) {
    if (out == nullptr) return;
    if (enabled_ == 0 || effectData == nullptr) {
        out->MakeNull();
        return;
    }
    Entry* entry = TakeEntry();
    const char* name = info.resource != nullptr ? info.resource->GetName() : nullptr;
    entry->instance = std::make_unique<EffectInstance>(name != nullptr ? std::string(name) : std::string());
    entry->slot.generation = NextSlotGeneration(entry->slot.generation);
    entry->slot.instance = entry->instance.get();
    ++createdCount_;
    lastUserValue_ = userValue;
    *out = EffectHandle(entry->slot.generation, &entry->slot);
}

void EffectRuntime::Shutdown(uint32_t /*mode*/) {
    enabled_ = 0;
    for (const std::unique_ptr<Entry>& entry : entries_) {
        entry->slot.instance = nullptr;
        entry->instance.reset();
    }
}

uint32_t EffectRuntime::GetRunningCount() const {
    uint32_t count = 0;
    for (const std::unique_ptr<Entry>& entry : entries_) {
        if (entry->instance != nullptr && !entry->instance->IsStopped()) ++count;
    }
    return count;
}

}  // namespace rk::eff
