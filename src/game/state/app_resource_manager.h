#pragma once
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/framework/game/game_listeners.h"
#include "engine/framework/game/game_service.h"
#include "src/game/state/app_resident_lists.h"
#include "src/system/game/resident_group_loader.h"

namespace rk::fnd {
struct ResourceTypeInfo;
}
namespace rk::game {
class GameServiceClass;
}

namespace app::fnd {

class ResidentLoader;

// Told when a resident group has been loaded or is about to be unloaded.
class AppResourceManagerListener {
public:
    virtual ~AppResourceManagerListener() = default;
    virtual void OnResidentGroupUnloaded(uint32_t group) = 0;
    virtual void OnResidentGroupLoaded(uint32_t group) = 0;
};

// Chooses the data language and loads the six resident resource groups, each through a
// loader of its own, telling its listeners when a group is ready.
class AppResourceManager final : public rk::game::GameService,
                                 public rk::game::GameStepListener,
                                 public app::game::ResidentGroupLoader {
public:
    struct ResidentResource {
        const rk::fnd::ResourceTypeInfo* type;  // null when the type is not in the program
        const char* name;
    };
    static constexpr uint32_t kMaxFallbacks = 5;

    [[nodiscard]] static const rk::game::GameServiceClass* GetClassRecordStatic();
    [[nodiscard]] static rk::game::GameService* Create(qel::fnd::IAllocator* allocator);

    explicit AppResourceManager(qel::fnd::IAllocator* allocator);
    ~AppResourceManager() override;

    void OnAddedToGame() override;
    void OnRemovedFromGame() override;
    void PreGameStep(rk::game::GameManager* manager, const rk::game::GameStepContext& context) override;

    // Queues the loads of a group unless a load of it is already pending.
    void LoadResidentGroup(uint32_t group) override;
    // Cancels the group's pending loads, unloads what it loaded (telling the listeners) and
    // loads it again.
    void ReloadResidentGroup(uint32_t group) override;
    [[nodiscard]] bool IsResidentReady() const override { return pending_ == 0; }
    void AddListener(AppResourceManagerListener* listener);
    void RemoveListener(AppResourceManagerListener* listener);
    // Tells the listeners about every group whose loader became idle.
    void Step();

    [[nodiscard]] const char* GetLanguageCode() const { return languageCode_; }
    [[nodiscard]] int32_t GetDataLanguage() const { return dataLanguage_; }
    [[nodiscard]] uint32_t GetFallbackCount() const { return fallbackCount_; }
    [[nodiscard]] int32_t GetFallback(uint32_t entry) const { return fallbacks_[entry]; }
    [[nodiscard]] const qel::ut::Array<ResidentResource>& GetResidentList(uint32_t group) const {
        return lists_[group];
    }
    [[nodiscard]] uint8_t GetPendingGroups() const { return pending_; }

private:
    void ChooseLanguages();
    void AppendResidentList(uint32_t group, std::span<const ResidentEntry> entries);

    ResidentLoader* loaders_[kResidentGroupCount] = {};
    qel::ut::Array<ResidentResource> lists_[kResidentGroupCount];
    qel::ut::Array<AppResourceManagerListener*> listeners_;
    uint8_t pending_ = 0;
    const char* languageCode_ = "en";
    int32_t dataLanguage_ = 1;
    int32_t fallbacks_[kMaxFallbacks] = {};
    uint32_t fallbackCount_ = 0;
};

}  // namespace app::fnd
