#include "engine/resource/service/resource_loader_manager.h"

#include <algorithm>

#include "engine/framework/game/game_manager.h"
#include "engine/resource/loader/resource_loader.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/uri/uri.h"

namespace rk::game {

namespace {

constexpr uint32_t kHighPriority = 1;
constexpr uint32_t kNormalPriority = 256;
constexpr uint32_t kLoadPriority = 1;
constexpr uint32_t kUriBufferSize = 256;

GameService* CreateResourceLoaderManager(qel::fnd::IAllocator* allocator) {
    return new (allocator) ResourceLoaderManager(allocator);
}

}  // namespace

const GameServiceClass ResourceLoaderManager::kClass{"ResourceLoaderManager", &CreateResourceLoaderManager};

bool ResourceLoaderTarget::IsIdle() const { return loader_->GetRequestCount() == 0; }

void ResourceLoaderTarget::PreloadPack(const char* name, uint32_t priority, uint32_t loadFlags) {
    fnd::InplaceTempUri<kUriBufferSize> uri(name);
    fnd::ResourcePreloadOptions options;
    options.cacheTag = 0;
    options.cachePriority = priority;
    options.loadPriority = loadFlags;
    loader_->PreloadResource(uri, fnd::Packfile::GetTypeInfo(), options);
}

void ResourceLoaderTarget::LoadPack(const char* name, uint32_t priority, uint32_t loadFlags) {
    fnd::InplaceTempUri<kUriBufferSize> uri(name);
    loader_->LoadResource(uri, fnd::Packfile::GetTypeInfo(), priority, static_cast<int32_t>(loadFlags),
                          fnd::ResourceLoadOptions{});
}

void ResourceLoaderFeed::Drain() {
    if ((flags & kFlagStopped) != 0 || target == nullptr) {
        return;
    }
    const int32_t budget = std::max(static_cast<int32_t>(allowed) - static_cast<int32_t>(issued), 0);
    if (!target->IsIdle() && budget <= 0) {
        return;
    }
    for (int32_t n = std::max(budget, 1); n > 0 && !queue.empty(); --n) {
        ++issued;
        const Request request = std::move(queue.front());
        queue.pop_front();
        if ((request.kind & kKindPreload) != 0) {
            const uint32_t priority = (request.kind & kKindHighPriority) != 0 ? kHighPriority : kNormalPriority;
            target->PreloadPack(request.name.c_str(), priority, loadFlags);
        } else {
            target->LoadPack(request.name.c_str(), kLoadPriority, loadFlags);
        }
    }
}

ResourceLoaderManager::ResourceLoaderManager(qel::fnd::IAllocator* allocator) : GameService(allocator) {
    feeds_.reserve(kInitialFeedCapacity);
}

ResourceLoaderManager::~ResourceLoaderManager() = default;

void ResourceLoaderManager::OnAddedToGame() { GetManager()->AddUpdateListener(this); }

void ResourceLoaderManager::OnRemovedFromGame() { GetManager()->RemoveUpdateListener(this); }

void ResourceLoaderManager::PostUpdate(GameManager* manager, const StepTiming& timing) {
    (void)manager;
    (void)timing;
    for (ResourceLoaderFeed* feed : feeds_) {
        feed->Drain();
    }
}

void ResourceLoaderManager::RemoveFeed(ResourceLoaderFeed* feed) {
    feeds_.erase(std::remove(feeds_.begin(), feeds_.end(), feed), feeds_.end());
}

}  // namespace rk::game
