#include "engine/sound/sound_source_manager.h"

namespace rk::snd {
namespace {

SoundSourceManager* g_manager = nullptr;

}  // namespace

SoundSourceManager::SoundSourceManager(qel::fnd::IAllocator* allocator,
                                       const SoundSourceDescription& description)
    : description_(description), name_(nullptr, allocator) {}

SoundSourceManager::~SoundSourceManager() {
    if (g_manager == this) {
        g_manager = nullptr;
    }
}

SoundSourceManager* SoundSourceManager::Create(qel::fnd::IAllocator* allocator,
                                               const SoundSourceDescription& description) {
    if (allocator == nullptr) {
        return nullptr;
    }
    auto* manager = new (allocator) SoundSourceManager(allocator, description);
    if (manager == nullptr) {
        return nullptr;
    }
    DestroyInstance();
    g_manager = manager;
    return manager;
}

void SoundSourceManager::DestroyInstance() {
    if (g_manager != nullptr) {
        SoundSourceManager* old = g_manager;
        g_manager = nullptr;
        delete old;
    }
}

SoundSourceManager* SoundSourceManager::GetInstance() { return g_manager; }

const char* SoundSourceManager::GetCategoryName(uint32_t index) const {
    for (uint32_t i = 0; i < description_.categoryCount; ++i) {
        if (description_.categories[i].index == index) {
            return description_.categories[i].name;
        }
    }
    return nullptr;
}

}  // namespace rk::snd
