#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/dev/viewer_base.h"
#include "engine/framework/dev/viewer_contexts.h"
#include "engine/framework/game/game_listeners.h"

namespace rk::game {

class GameServiceClass;

// What a followed game manager reported to a viewer.
enum class GameManagerNotification : uint32_t { kObjectAdded, kObjectRemoved, kServiceAdded, kServiceRemoved };

// A viewer that follows the game manager selected in the object viewer and every game
// manager the game viewer lists. It changes nothing in the game: it only listens and calls
// its own hooks.
class ViewerContextBase : public dev::ViewerBase,
                          public GameViewerContextListener,
                          public ObjectViewerContextListener,
                          public GameManagerListener {
public:
    static const uint8_t ClassRecord;

    explicit ViewerContextBase(qel::fnd::IAllocator* allocator = nullptr) noexcept;
    ~ViewerContextBase() override;

    [[nodiscard]] const void* GetClass() const override { return &ClassRecord; }
    virtual void Attach();
    virtual void Detach();
    virtual void OnGameManagerNotification(GameManager* manager, GameManagerNotification notification,
                                           void* subject) {
        (void)manager;
        (void)notification;
        (void)subject;
    }
    virtual void OnGameManagerSelected(GameManager* manager) { (void)manager; }
    virtual void OnGameManagerDeselected(GameManager* manager) { (void)manager; }

    // Tells the hooks when the selection changes; the same manager again tells nothing.
    void SetSelectedGameManager(GameManager* manager);
    [[nodiscard]] GameManager* GetSelectedGameManager() const { return selected_; }

    // Derived viewers turn the forwarding of manager notifications on.
    void SetFollowingNotifications(bool on);

    void OnGameManagerAdded(GameManager* manager) override;
    void OnGameManagerRemoved(GameManager* manager) override;
    void OnGameManagerSelectionChanged(GameManager* manager) override { SetSelectedGameManager(manager); }
    void OnGameObjectAdded(GameManager* manager, GameObject* object) override;
    void OnGameObjectRemoved(GameManager* manager, GameObject* object) override;
    void OnServiceAdded(GameService* service) override;
    void OnServiceRemoved(GameService* service) override;

private:
    void Forward(GameManager* manager, GameManagerNotification notification, void* subject);

    ObjectViewerContext* objectContext_ = nullptr;
    GameManager* selected_ = nullptr;
    GameViewerContext* gameContext_ = nullptr;
    std::vector<GameManager*> followed_;
};

// Follows one service class through every game manager the game viewer lists: reports the
// services of that class (or a derived one) as they come and go.
class GameServiceWatcher : public fnd::ReferencedObject,
                           public GameViewerContextListener,
                           public GameManagerListener {
public:
    GameServiceWatcher(const GameServiceClass* watched, qel::fnd::IAllocator* allocator = nullptr) noexcept;
    ~GameServiceWatcher() override;

    // Holds the game viewer context found among `contexts`, replacing an earlier one.
    virtual void Attach(dev::ViewerContext* const* contexts, uint64_t count);
    virtual void Start();
    virtual void Stop();
    virtual void OnServiceFound(GameService* service) { (void)service; }
    virtual void OnServiceLost(GameService* service) { (void)service; }

    void OnGameManagerAdded(GameManager* manager) override;
    void OnGameManagerRemoved(GameManager* manager) override;
    void OnServiceAdded(GameService* service) override;
    void OnServiceRemoved(GameService* service) override;

    [[nodiscard]] bool IsWatched(const GameService* service) const;

private:
    const GameServiceClass* watched_;
    GameViewerContext* gameContext_ = nullptr;
    bool started_ = false;
};

// A list of viewers; one may exist process-wide. It holds the context it listens to.
class ViewerRegistry : public fnd::BaseObject, public GameViewerContextListener {
public:
    explicit ViewerRegistry(GameViewerContext* listened, qel::fnd::IAllocator* allocator = nullptr) noexcept;
    ~ViewerRegistry() override;

    [[nodiscard]] static ViewerRegistry* GetInstance();
    static void SetInstance(ViewerRegistry* registry);

    // Adds to the process-wide registry; nothing when there is none.
    static void RegisterViewer(dev::ViewerBase* viewer);
    static void AddEntry(ViewerRegistry* registry, dev::ViewerBase* viewer);
    [[nodiscard]] const std::vector<dev::ViewerBase*>& GetViewers() const { return viewers_; }

private:
    GameViewerContext* listened_;
    std::vector<dev::ViewerBase*> viewers_;
};

}  // namespace rk::game
