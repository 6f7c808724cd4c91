#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/asm/asm_instance.h"
#include "engine/framework/dev/object_world_object.h"
#include "engine/framework/game/game_listeners.h"

namespace rk::fnd {
class EventLogger;
}

namespace rk::anim {

// The states of one name across the logged animators: how often they were entered and the
// clips the first of them played.
struct AnimatorLoggingCategory {
    std::string name;
    std::vector<std::string> clipNames;
    int32_t count = 0;
};

// One line for the event log.
struct AnimatorLogEntry {
    std::string categoryName;
    std::string stateName;
    std::string resourceName;
    int32_t motionCount = 0;
    float stateWeight = 0.0f;
};

// Answers an object's named values (31-bit name hash -> value); the game fills it.
using ObjectNamedValueLookup = std::function<bool(const game::GameObject* object, uint32_t nameHash, int32_t* value)>;

// Counts, per state name, how often the animators of objects that ask for it ("anim_logging"
// non-zero among their named values) enter their states while a logging text is set. Each
// counted entry queues a log line under that text; one queued line goes to the engine's
// event log every sixth update.
class AnimatorLogging final : public game::ObjectWorldObject,
                              public game::GOComponentListener,
                              public AsmStateListener {
public:
    static constexpr uint32_t kEventType = 19;
    static constexpr int32_t kSendInterval = 5;

    AnimatorLogging(qel::fnd::IAllocator* allocator, fnd::EventLogger* logger, ObjectNamedValueLookup namedValues);
    ~AnimatorLogging() override;

    // Borrowed; counting stops while it is null or empty.
    void SetActiveText(const char* text) { activeText_ = text; }
    void QueueEntry(AnimatorLogEntry entry) { queue_.push_back(std::move(entry)); }
    void SetEventLogger(fnd::EventLogger* logger) { logger_ = logger; }
    void SetNamedValueLookup(ObjectNamedValueLookup lookup) { namedValues_ = std::move(lookup); }
    void Update();

    void OnGameManagerAdded(game::GameManager* manager) override;
    void OnGameManagerRemoved(game::GameManager* manager) override;
    void OnComponentAdded(game::GOComponent* component) override;
    void OnComponentRemoved(game::GOComponent* component) override;
    void OnStateChangeStarted(AsmInstance* instance, int32_t layer) override;
    void OnStateChangeEnded(AsmInstance* instance, int32_t layer) override {
        (void)instance;
        (void)layer;
    }

    [[nodiscard]] static uint32_t LoggingNameHash();
    [[nodiscard]] const AnimatorLoggingCategory* FindCategory(const std::string& name) const;
    [[nodiscard]] const std::vector<std::string>& GetCategoryOrder() const { return order_; }
    [[nodiscard]] const std::vector<std::string>& GetResourceNames() const { return resourceNames_; }
    [[nodiscard]] uint64_t GetQueuedCount() const { return queue_.size(); }

private:
    [[nodiscard]] bool IsLogged(game::GOComponent* component) const;
    void AddCategories(AsmInstance* instance);

    const char* activeText_ = nullptr;
    fnd::EventLogger* logger_;
    ObjectNamedValueLookup namedValues_;
    std::map<std::string, AnimatorLoggingCategory> categories_;
    std::vector<std::string> order_;
    std::vector<std::string> resourceNames_;
    int32_t countdown_ = 0;
    std::deque<AnimatorLogEntry> queue_;
    std::vector<game::GameManager*> managers_;
};

}  // namespace rk::anim
