#pragma once
#include <cstdint>
#include <vector>

#include "engine/framework/game/class_node.h"
#include "engine/framework/game/game_listeners.h"
#include "engine/framework/game/game_service.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/sound/sound_types.h"

namespace rk::snd {

class GOCSound;
class ResCueSheet;
class ResSoundSettings;
class SoundManager;

// Watches a sound manager (the developer sound viewers are such observers). Every
// operation does nothing by default.
class SoundManagerObserver {
public:
    static const game::ClassNode kClassNode;
    // The observers that also hear of the kit's cue sheets and settings.
    static const game::ClassNode kKitClassNode;

    virtual ~SoundManagerObserver() = default;
    [[nodiscard]] virtual const game::ClassNode* GetClass() const { return &kClassNode; }
    virtual void OnComponentAdded(SoundManager* /*manager*/, GOCSound* /*component*/) {}
    virtual void OnComponentRemoved(SoundManager* /*manager*/, GOCSound* /*component*/) {}
    virtual void OnHandleAdded(SoundManager* /*manager*/, SoundHandle /*handle*/) {}
    virtual void OnHandlesDropped(SoundManager* /*manager*/) {}
    virtual void OnSettingsLoaded(SoundManager* /*manager*/, ResSoundSettings* /*settings*/) {}
    virtual void OnSettingsUnloaded(SoundManager* /*manager*/, ResSoundSettings* /*settings*/) {}
    virtual void OnCueSheetLoaded(SoundManager* /*manager*/, ResCueSheet* /*sheet*/) {}
    virtual void OnCueSheetUnloaded(SoundManager* /*manager*/, ResCueSheet* /*sheet*/) {}
};

// The game service through which game code plays sounds by category and cue name. It keeps
// the handles of the sounds it started until they end, the sound components of the world,
// and its observers.
class SoundManager : public game::GameService, public game::GameStepListener {
public:
    static constexpr uint32_t kComponentRoom = 100;
    static constexpr uint32_t kHandleRoom = 50;

    static const game::ClassNode kClassNode;

    explicit SoundManager(qel::fnd::IAllocator* allocator);
    ~SoundManager() override;

    [[nodiscard]] static const game::GameServiceClass* GetStaticClass();
    [[nodiscard]] static game::GameService* Create(qel::fnd::IAllocator* allocator);

    void OnAddedToGame() override;
    void OnRemovedFromGame() override;
    void PostGameStep(game::GameManager* manager, const game::GameStepContext& context) override;

    // The null handle when nothing started.
    SoundHandle Play(uint32_t category, const char* cueName, const SoundPlayParam* param);
    void PauseCategory(uint32_t category, bool pause);
    void SetCategoryVolume(uint32_t category, float volume);

    void AddComponent(GOCSound* component);
    void RemoveComponent(GOCSound* component);
    void AddHandle(SoundHandle handle);
    void AddObserver(SoundManagerObserver* observer);
    void RemoveObserver(SoundManagerObserver* observer);

    // The step's work: the set-up's update with the time, then the ended handles dropped.
    void Step(float seconds);

    [[nodiscard]] const std::vector<SoundHandle>& GetHandles() const { return handles_; }
    [[nodiscard]] const std::vector<GOCSound*>& GetComponents() const { return components_; }

protected:
    std::vector<GOCSound*> components_;
    std::vector<SoundHandle> handles_;
    std::vector<SoundManagerObserver*> observers_;
};

// The program's sound manager: it also follows the kit's cue sheets and settings as they
// load and unload, and stops the sounds of a cue sheet before its data goes.
class SoundManagerKit final : public SoundManager, public fnd::ResourceManager::ResourceListener {
public:
    explicit SoundManagerKit(qel::fnd::IAllocator* allocator);
    ~SoundManagerKit() override;

    [[nodiscard]] static const game::GameServiceClass* GetStaticClass();
    [[nodiscard]] static game::GameService* Create(qel::fnd::IAllocator* allocator);

    void OnResourceAdded(fnd::ManagedResource* resource) override;
    void OnResourceRemoved(fnd::ManagedResource* resource) override;

    [[nodiscard]] ResSoundSettings* GetSettings() const { return settings_; }
    [[nodiscard]] const std::vector<ResCueSheet*>& GetCueSheets() const { return cueSheets_; }

private:
    template <class Call>
    void TellKitObservers(Call&& call);

    ResSoundSettings* settings_ = nullptr;
    std::vector<ResCueSheet*> cueSheets_;
    qel::fnd::IAllocator* allocator_;
};

}  // namespace rk::snd
