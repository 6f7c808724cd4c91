#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/framework/game/game_listeners.h"
#include "engine/framework/game/game_service.h"
#include "engine/framework/game/game_service_class.h"

namespace rk::fnd {
class ResourceLoader;
}

namespace rk::game {

// Where a feed's pack loads go: a resource loader (ResourceLoaderTarget) or a test's double.
class PackLoadTarget {
public:
    virtual ~PackLoadTarget() = default;
    // No request in flight.
    [[nodiscard]] virtual bool IsIdle() const = 0;
    // Queues a pack load of `name` through the loader's preload request.
    virtual void PreloadPack(const char* name, uint32_t priority, uint32_t loadFlags) = 0;
    // Queues a pack load of `name` through the loader's LoadResource.
    virtual void LoadPack(const char* name, uint32_t priority, uint32_t loadFlags) = 0;
};

// A resource loader as a feed's target.
class ResourceLoaderTarget final : public PackLoadTarget {
public:
    explicit ResourceLoaderTarget(fnd::ResourceLoader* loader) : loader_(loader) {}
    [[nodiscard]] bool IsIdle() const override;
    void PreloadPack(const char* name, uint32_t priority, uint32_t loadFlags) override;
    void LoadPack(const char* name, uint32_t priority, uint32_t loadFlags) override;

private:
    fnd::ResourceLoader* loader_;
};

// A queue of pack loads the resource loader manager feeds to one loader a few at a time.
struct ResourceLoaderFeed {
    static constexpr uint8_t kFlagStopped = 0x1;
    // Request kinds.
    static constexpr uint8_t kKindPreload = 0x1;        // through the preload request
    static constexpr uint8_t kKindHighPriority = 0x2;  // priority 1 instead of 256

    struct Request {
        uint8_t kind = 0;
        std::string name;
    };

    uint8_t flags = 0;
    uint32_t loadFlags = 0;
    uint8_t issued = 0;
    uint8_t allowed = 0;
    PackLoadTarget* target = nullptr;
    std::deque<Request> queue;

    // One step of feeding: with room left under `allowed` (or an idle loader) issues up to
    // that many requests, at least one.
    void Drain();
};

// Feeds queued pack loads to resource loaders once per game update. Tools create it
// through its service class; the game does not.
class ResourceLoaderManager final : public GameService, public GameUpdateListener {
public:
    static const GameServiceClass kClass;

    explicit ResourceLoaderManager(qel::fnd::IAllocator* allocator);
    ~ResourceLoaderManager() override;

    void OnAddedToGame() override;
    void OnRemovedFromGame() override;
    void PostUpdate(GameManager* manager, const StepTiming& timing) override;

    // Not owned; the owner removes its feed before it goes.
    void AddFeed(ResourceLoaderFeed* feed) { feeds_.push_back(feed); }
    void RemoveFeed(ResourceLoaderFeed* feed);
    [[nodiscard]] uint64_t GetFeedCount() const { return feeds_.size(); }

private:
    static constexpr uint64_t kInitialFeedCapacity = 8;
    std::vector<ResourceLoaderFeed*> feeds_;
};

}  // namespace rk::game
